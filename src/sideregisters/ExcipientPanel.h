#pragma once

#include "SidePanel.h"

#include <array>

class DBComboBox;
class QPushButton;

// PainelExcipienteUsado: the excipient the current material is made up
// with, one for each dosage band (EXCIPIENTE up to 50 mg, EXCIPIENTE2 from
// 51 to 100 mg, EXCIPIENTE3 from 101 to 1000 mg). The boxes offer the names
// of the materials classified as excipients, read anew at each opening, and
// take any typed name too. The first change puts the material into edit
// state; closing the panel leaves the change pending in the record, to be
// saved or cancelled with the rest of it on the registry screen.
class ExcipientPanel : public SidePanel {
    Q_OBJECT
public:
    ExcipientPanel(SidePanelHost& host, QWidget* parent);

protected:
    void opened() override;

private:
    std::array<DBComboBox*, 3> m_boxes{};
    QPushButton* m_close;
};
