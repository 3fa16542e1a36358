#pragma once

#include "SidePanel.h"

#include <QList>
#include <QString>

#include <functional>

class ClientDataSet;
class DBGrid;
class QPushButton;

// The list of nearest raw materials: a read-only grid over the register's
// names (CompNome) positioned at the first name equal to or after the one
// sought, with an "Enter" button that chooses the highlighted material and
// an "Esc" button that abandons the list. Enter and Esc in the grid do the
// same. The panels that resolve a typed name (associated items,
// incompatibilities, the search) each keep one, named as they require. The
// search also offers the synonyms it found (SinoNome) in one.
//
// It opens over its caller, which keeps the side-register buttons locked;
// while open its "Esc" is the window's Esc button.
class MaterialChooser : public SidePanel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 0;
    };
    // How one use of the list is named and laid out.
    struct Layout {
        QString panel, title, grid, label, enter, esc; // object names
        QRect bounds;
        QString labelText;     // the hint beside the buttons
        QList<Column> columns; // none: every column under its name
        QString gridSubject;   // named by the mouse over the grid; empty: none
        bool f1 = false;       // F1 in the grid opens the manual
        QString titleText = QStringLiteral("Opções mais próximas");
        // The rows offered: the names (CompNome) or the synonyms (SinoNome).
        enum class List { Names, Synonyms } list = List::Names;
        // The rows stay open after the list closes; otherwise they are closed.
        bool keepsRows = false;
    };
    // The highlighted row when the user chose; a synonym has no
    // description nor unit.
    struct Material {
        QString codigo, componente, grupo, unid;
    };

    MaterialChooser(SidePanelHost& host, const Layout& layout, QWidget* parent);

    // Fills CompNome with `selection` ("select CODIGO, COMPONENTE, GRUPO,
    // UNID from COMPONEN where ... order by COMPONENTE"), positions it at
    // `name` (FindNearest) and opens the list with the grid focused. The
    // user's choice calls `chosen`, abandoning calls `abandoned`; either way
    // the list closes and CompNome is closed first, and the focus waits on
    // the panel below for the caller to place it.
    void choose(const QString& selection, const QString& name, std::function<void(const Material&)> chosen,
                std::function<void()> abandoned);
    // Opens the list on the rows the caller put into its dataset, the first
    // one highlighted and the grid focused; choosing and abandoning as above.
    void offer(std::function<void(const Material&)> chosen, std::function<void()> abandoned);
    ClientDataSet* rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept();
    void abandon();
    void finish();
    void openFocused();

    DBGrid* m_grid;
    QPushButton* m_enter;
    QPushButton* m_esc;
    std::function<void(const Material&)> m_chosen;
    std::function<void()> m_abandoned;
    Layout::List m_list;
    bool m_keepsRows;
};
