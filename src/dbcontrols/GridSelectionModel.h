#pragma once

#include <QItemSelectionModel>

#include <functional>

// A selection model that lets its owner decide every change of the current
// cell before it happens: the owner can refuse the move or send it to
// another cell.
class GridSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit GridSelectionModel(QAbstractItemModel* model, QObject* parent = nullptr);

    // Given the cell asked for, returns the cell to make current; an invalid
    // index refuses the move.
    std::function<QModelIndex(const QModelIndex& requested)> route;

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
};
