#pragma once

#include "MaterialLookup.h"
#include "SidePanel.h"

#include <optional>

class ClientDataSet;
class DBGrid;
class QPushButton;

// The frame the material's name lists share (synonyms, associated items,
// incompatibilities): a title, an editable grid over one of the material's
// dependent lists and a closing button. Opening it shows the list of the
// current material, with a blank row to type into when the material has
// none, and puts the focus in the grid.
class NameListPanel : public SidePanel {
    Q_OBJECT
public:
    struct Names {
        QString panel, title, titleText, grid, button, buttonText;
        QRect bounds;
    };

protected:
    // `list` is one of the material's dependent lists, whose `codeColumn`
    // holds the material's code.
    NameListPanel(SidePanelHost& host, const Names& names, ClientDataSet* list, const QString& codeColumn,
                  QWidget* parent);

    void opened() override;

    DBGrid* grid() const { return m_grid; }
    QPushButton* button() const { return m_button; }
    ClientDataSet* list() const { return m_list; }

    // A column of the list's current row.
    QString row(const char* column) const;
    // Sets a column of the list's current row.
    void setRow(const char* column, const QString& value);

    // Removes the list's current row: a new one is discarded, a stored one
    // deleted from the database.
    void removeRow();

    // What a name typed into the list stands for: the description it
    // resolves to in canonical form (a synonym's material's description),
    // and the material so described, when there is one.
    struct Resolved {
        QString description;
        std::optional<MaterialLookup::Material> found;
    };
    Resolved resolve(const QString& typed) const;

    // The grid gets the focus, on the given column.
    void focusGrid(const char* column);

private:
    DBGrid* m_grid;
    QPushButton* m_button;
    ClientDataSet* m_list;
    QString m_codeColumn;
};
