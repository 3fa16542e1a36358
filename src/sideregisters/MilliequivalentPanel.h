#pragma once

#include "SidePanel.h"

class DBEdit;
class QPushButton;

// PainelMiliEquivalente: "1 mEq = " the quantity of the material, in its
// own unit, that makes one milliequivalent (MEQ). Entering the value puts
// the material into edit state; Enter in it saves the material, Esc in it
// cancels the change. While the focus is inside the panel the window's Esc
// button does not answer, so Esc reaches the value instead of closing the
// window. "OK" only closes the panel: a value typed without Enter stays
// pending in the record.
class MilliequivalentPanel : public SidePanel {
    Q_OBJECT
public:
    MilliequivalentPanel(SidePanelHost& host, QWidget* parent);

protected:
    void opened() override;
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DBEdit* m_value;
    QPushButton* m_ok;
};
