#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QTableWidget;
class QWidget;

// The widgets the sibling tools' windows share.
namespace ToolWidgets {

// A read-only list of two columns under the given titles: the first one
// `firstWidth` wide, the second filling the rest; one line a row, a row
// selected whole.
QTableWidget* list(const QString& name, const QStringList& titles, int firstWidth, QWidget* parent);

// The search box over a list (EditPesquisa): the hint shown while it is
// empty, a button that clears it.
QLineEdit* searchBox(const QString& hint, QWidget* parent);

} // namespace ToolWidgets
