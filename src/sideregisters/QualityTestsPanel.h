#pragma once

#include "SidePanel.h"

class DBGrid;
class QMenu;
class QPushButton;
class QTimer;

// PainelEspecificacoes: the quality-control tests of the material that was
// current when it opened, each with the result a received lot must meet.
// The list is read-only here: "Excluir" removes one test from the material,
// and "Adicionar" hands the adding to the quality-test tool, whose new rows
// the list picks up by re-reading itself every three seconds (Timer1).
class QualityTestsPanel : public SidePanel {
    Q_OBJECT
public:
    // The timers belong to the window: Timer1 re-reads the list while the
    // panel is open, Timer3 ends the flash of "Adicionar". `programFolder`
    // holds the quality-test tool.
    QualityTestsPanel(SidePanelHost& host, QTimer* timer1, QTimer* timer3, const QString& programFolder,
                      QWidget* parent);

    static constexpr const char* ToolName = "Vondrela.exe";
    // The list of the tests of one material; its code is the one value.
    static const QString Statement;

    // Opening ("Especificações para o C.Q.") reads the list of the current
    // material and starts the re-reading; opening the open panel reads the
    // list again, for the material current then.

    // Excluir1Click: removes the selected test from its material.
    void Excluir1Click();
    // BitBtn8Click: flashes the panel and starts the quality-test tool.
    void BitBtn8Click();

protected:
    void opened() override;
    void closing() override;

private:
    void reread();
    void setColour(qint32 windowsColour);

    QTimer* m_timer1;
    QTimer* m_timer3;
    QString m_programFolder;
    DBGrid* m_grid;
    QMenu* m_menu;
    QPushButton* m_add;
    QPushButton* m_back;
};
