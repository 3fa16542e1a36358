#include "ToolWidgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace ToolWidgets {

QTableWidget* list(const QString& name, const QStringList& titles, int firstWidth, QWidget* parent)
{
    auto* grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, firstWidth);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setWordWrap(false);
    return grid;
}

QLineEdit* searchBox(const QString& hint, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("EditPesquisa"));
    box->setPlaceholderText(hint);
    box->setClearButtonEnabled(true);
    return box;
}

} // namespace ToolWidgets
