#pragma once

#include "SidePanel.h"

class DBMemo;
class QPushButton;

// PainelFichaTecnica: the material's technical sheet, a free text kept in
// FICHATECNICA. Opening it puts the material into edit state; "Salvar" (or
// Esc outside the text) saves the material and closes the panel. A save the
// database refuses keeps the panel open with the text and shows why.
class TechnicalSheetPanel : public SidePanel {
    Q_OBJECT
public:
    TechnicalSheetPanel(SidePanelHost& host, QWidget* parent);

protected:
    void opened() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void salva();

    DBMemo* m_sheet;
    QPushButton* m_save;
};
