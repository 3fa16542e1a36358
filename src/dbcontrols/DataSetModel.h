#pragma once

#include "DBGridColumn.h"
#include "DataLink.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

// The rows of a cached dataset as a table, read on demand: nothing is copied,
// so a list of any size opens at once. Row n of the model is record n + 1 of
// the dataset. The model follows its data source by itself and owns the
// editing policy every grid shares, as Qt's SQL models own their edit
// strategy: a cell's text goes into the record when the cell is left (an
// implicit Edit), moving to another row posts the record, a new row left
// untouched is dropped when it is left, one blank row is appended at a
// time, and deleting a record being edited deletes the record. The record
// operations need an open dataset and throw what it throws; the view
// reports it.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    ClientDataSet* dataSet() const { return m_link.dataSet(); }
    // The binding the view shares with the other bound controls.
    DataLink& link() { return m_link; }
    bool active() const;

    // The columns to show; with none, every column of the open dataset is
    // shown under its display label.
    void setColumns(std::vector<DBGridColumn> columns);
    int addColumn(const DBGridColumn& column);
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

    // The dataset's current record as a row; -1 when there is none.
    int currentRow() const;
    // True while the model passes a change of the dataset on to its views:
    // a view follows it and moves nothing itself.
    bool followingDataSet() const { return m_following; }

    // Writes text into a column of the current record, starting an edit
    // when the record is browsed; a text the column refuses throws.
    void setCurrentText(int column, const QString& text);
    // Makes a row current: the record being edited is posted first (a
    // refused post throws and nothing moves), an untouched new row is
    // dropped. Returns the row that became current.
    int moveToRow(int row);
    // A blank row at the end, unless the untouched new row already is one.
    void appendRecord();
    void insertRecord();
    // Deletes the current record; one being edited is deleted, not only
    // its pending change.
    void deleteRecord();
    void cancelEdit();
    // Drops the current record when it is a new one left untouched.
    void dropUntouchedRecord();

    // A post asks the view for the text of the cell being edited first;
    // the view writes it with setCurrentText.
    void setPendingTextWriter(std::function<void()> writer) { m_pendingTextWriter = std::move(writer); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The current record moved to another row or was re-read.
    void currentRecordChanged();
    // The current record entered or left editing.
    void editingChanged();
    // A value of the current record shown in the column changed: typed, or
    // set by a record rule.
    void currentValueChanged(int column);

private:
    void reload();
    void onRecordChanged(int field);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void contentsChanged();
    bool untouchedNewRecord() const;

    DataLink m_link;
    std::vector<DBGridColumn> m_configured;
    std::vector<DBGridColumn> m_columns;
    std::vector<int> m_fields;
    std::function<void()> m_pendingTextWriter;
    // The row count the views were last told; the dataset may already hold
    // more or fewer rows while it announces a change.
    int m_rows = 0;
    bool m_editable = true;
    bool m_following = false;
};
