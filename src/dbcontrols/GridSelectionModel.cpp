#include "GridSelectionModel.h"

GridSelectionModel::GridSelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent)
{
}

void GridSelectionModel::setCurrentIndex(const QModelIndex& index,
                                         QItemSelectionModel::SelectionFlags command)
{
    if (!route || !index.isValid() || index == currentIndex()) {
        QItemSelectionModel::setCurrentIndex(index, command);
        return;
    }
    const QModelIndex target = route(index);
    if (target.isValid())
        QItemSelectionModel::setCurrentIndex(target, command);
}
