#pragma once

#include "DBGridColumn.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

class ClientDataSet;
class DataSource;

// The rows of a cached dataset as a table, read on demand: nothing is copied,
// so a list of any size opens at once. Row n of the model is record n + 1 of
// the dataset. The dataset's notices reach the model through its grid, which
// forwards them in the order they came.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    ClientDataSet* dataSet() const;
    bool active() const;

    // The columns to show; with none, every column of the open dataset is
    // shown under its display label. Takes effect on the next reload().
    void setColumns(std::vector<DBGridColumn> columns) { m_configured = std::move(columns); }
    const std::vector<DBGridColumn>& configuredColumns() const { return m_configured; }
    // A shown column, with its title resolved.
    const DBGridColumn& column(int column) const { return m_columns[size_t(column)]; }
    // Index of the shown column's field in the dataset; -1 when it has none.
    int fieldIndex(int column) const;
    // Width of a column's values in characters, for a column given no width.
    int displayChars(int column) const;
    // Longest text the column takes; 0 when unlimited.
    int maxLength(int column) const;

    void setEditable(bool on);
    bool columnEditable(int column) const;

    // What the dataset announced.
    void reload();
    void rowInserted(int row);
    void rowRemoved(int row);
    void fieldChanged(int row, int field);
    void contentsChanged();

    // Writes text into a column of the current record, starting an edit
    // when the record is browsed; a text the column refuses throws.
    void setCurrentText(int column, const QString& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QPointer<DataSource> m_source;
    std::vector<DBGridColumn> m_configured;
    std::vector<DBGridColumn> m_columns;
    std::vector<int> m_fields;
    // The row count the views were last told; the dataset may already hold
    // more or fewer rows while it announces a change.
    int m_rows = 0;
    bool m_editable = true;
};
