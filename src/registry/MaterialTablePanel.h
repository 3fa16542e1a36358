#pragma once

#include "sideregisters/SidePanel.h"

class DBGrid;
class QPushButton;

// pnlTabelaComp: the table of every raw material of the register, a grid
// over the registry's own list (Componentes), so the row chosen in it is the
// registry's current material. It selects whole rows and edits no cell;
// Ctrl+Delete deletes the material through the record rules. While it is
// open the registry stays in browse mode with its navigator off.
class MaterialTablePanel : public SidePanel {
    Q_OBJECT
public:
    MaterialTablePanel(SidePanelHost& host, QWidget* parent);

    // The grid's columns, in order.
    static const QStringList& columns();

protected:
    void opened() override;
    void closing() override;

private:
    DBGrid* m_grid;
    QPushButton* m_close;
};
