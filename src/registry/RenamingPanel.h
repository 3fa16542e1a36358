#pragma once

#include "sideregisters/SidePanel.h"

class DBEdit;
class Gauge;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

// PainelAlteraDescricao: renaming the current raw material. The closed
// padlock beside the description (BotCadFechado) asks and opens the panel,
// the open one (BotCadAberto) takes its place while the panel is open. The
// new description is typed into Edit1, which keeps its text between
// openings; "Confirmar alteração" rewrites the name in the eighteen tables
// that keep it as text and in the material's own row, in one transaction
// (MaterialRenaming), while the panel, grown to show them, reports each
// step and its gauge advances. Input to the window waits for the end.
//
// The panel does not lock the side-register buttons; "Cancelar" answers Esc.
class RenamingPanel : public SidePanel {
    Q_OBJECT
public:
    RenamingPanel(SidePanelHost& host, DBEdit& description, QAbstractButton& closedButton,
                  QAbstractButton& openButton, QWidget* parent);

    // The question "Confirmar alteração" is preceded by.
    static QString question();
    // Heights of the panel: waiting for the new description, and running.
    static constexpr int OpenHeight = 169;
    static constexpr int RunningHeight = 235;

    void BotCadFechadoClick();
    void BotCadAbertoClick();
    void BitBtn3Click();
    void BitBtn5Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPadlock(bool open);

    DBEdit& m_description;
    QAbstractButton& m_closedButton;
    QAbstractButton& m_openButton;
    QLineEdit* m_edit;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QLabel* m_progress;
    Gauge* m_gauge;
};
