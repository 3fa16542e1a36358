#pragma once

#include "sideregisters/SidePanel.h"

class QLineEdit;

// Panel9: the search box, where the name of the material sought is typed
// into NomeComponente. Like the fields it is switched by the browse and
// edit modes. The search itself opens it; until then it stays hidden.
class SearchBoxPanel : public SidePanel {
    Q_OBJECT
public:
    SearchBoxPanel(SidePanelHost& host, QWidget* parent);

    void modeChanged(bool editing) override;

private:
    QLineEdit* m_name;
};
