#include "DataSetModel.h"

#include "data/ClientDataSet.h"
#include "data/ValueLimits.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

bool isNumber(ColumnKind kind)
{
    return kind == ColumnKind::Integer || kind == ColumnKind::Float || kind == ColumnKind::Decimal;
}

} // namespace

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent)
{
    connect(&m_link, &DataLink::dataSetChanged, this, &DataSetModel::reload);
    connect(&m_link, &DataLink::recordChanged, this, &DataSetModel::onRecordChanged);
    connect(&m_link, &DataLink::stateChanged, this, [this] {
        contentsChanged();
        emit editingChanged();
    });
    connect(&m_link, &DataLink::rowInserted, this, &DataSetModel::onRowInserted);
    connect(&m_link, &DataLink::rowRemoved, this, &DataSetModel::onRowRemoved);
    m_link.setUpdateHandler([this] {
        if (m_pendingTextWriter)
            m_pendingTextWriter();
    });
}

bool DataSetModel::active() const
{
    const ClientDataSet* ds = dataSet();
    return ds && ds->active() && ds->layout();
}

void DataSetModel::setColumns(std::vector<DBGridColumn> columns)
{
    m_configured = std::move(columns);
    reload();
}

int DataSetModel::addColumn(const DBGridColumn& column)
{
    m_configured.push_back(column);
    reload();
    return int(m_configured.size()) - 1;
}

int DataSetModel::fieldIndex(int column) const
{
    if (column < 0 || column >= int(m_fields.size()) || !active())
        return -1;
    return m_fields[size_t(column)];
}

int DataSetModel::displayChars(int column) const
{
    const int title = int(m_columns[size_t(column)].title.size());
    const int field = fieldIndex(column);
    if (field < 0)
        return std::max(title, 10);
    const ColumnInfo& c = dataSet()->layout()->column(field);
    int chars = 20;
    switch (c.kind) {
    case ColumnKind::Text:
        chars = c.size > 0 ? std::min(c.size, 40) : 20;
        break;
    case ColumnKind::Integer:
        chars = 10;
        break;
    case ColumnKind::Float:
    case ColumnKind::Decimal:
        chars = 12;
        break;
    case ColumnKind::Date:
    case ColumnKind::Time:
        chars = 10;
        break;
    case ColumnKind::DateTime:
        chars = 19;
        break;
    case ColumnKind::Blob:
    case ColumnKind::Bytes:
        chars = 30;
        break;
    }
    return std::max(chars, title);
}

int DataSetModel::maxLength(int column) const
{
    const int field = fieldIndex(column);
    if (field < 0)
        return 0;
    const ColumnInfo& c = dataSet()->layout()->column(field);
    return c.kind == ColumnKind::Text ? c.size : 0;
}

void DataSetModel::setEditable(bool on)
{
    if (m_editable == on)
        return;
    m_editable = on;
    contentsChanged();
}

bool DataSetModel::columnEditable(int column) const
{
    return m_editable && fieldIndex(column) >= 0 && !m_columns[size_t(column)].readOnly;
}

void DataSetModel::reload()
{
    QScopedValueRollback<bool> following(m_following, true);
    beginResetModel();
    m_columns.clear();
    m_fields.clear();
    ClientDataSet* ds = dataSet();
    const RowLayout* layout = active() ? ds->layout() : nullptr;
    if (!m_configured.empty()) {
        m_columns = m_configured;
    } else if (layout) {
        for (const ColumnInfo& c : layout->columns()) {
            DBGridColumn column;
            column.field = c.name;
            column.alignment = isNumber(c.kind) ? Qt::AlignRight : Qt::AlignLeft;
            m_columns.push_back(column);
        }
    }
    for (DBGridColumn& c : m_columns) {
        m_fields.push_back(layout ? layout->indexOf(c.field) : -1);
        if (c.title.isEmpty())
            c.title = ds ? ds->displayLabel(c.field) : c.field.toUpper();
    }
    m_rows = layout ? ds->recordCount() : 0;
    endResetModel();
}

void DataSetModel::onRowInserted(int row)
{
    QScopedValueRollback<bool> following(m_following, true);
    row = std::clamp(row, 0, m_rows);
    beginInsertRows(QModelIndex(), row, row);
    ++m_rows;
    endInsertRows();
}

void DataSetModel::onRowRemoved(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // The views pick a neighbour as current by themselves; the dataset's
    // own move follows.
    QScopedValueRollback<bool> following(m_following, true);
    beginRemoveRows(QModelIndex(), row, row);
    --m_rows;
    endRemoveRows();
}

void DataSetModel::onRecordChanged(int field)
{
    const ClientDataSet* ds = dataSet();
    if (!ds)
        return;
    if (field < 0) {
        contentsChanged();
        emit currentRecordChanged();
        return;
    }
    const int row = ds->currentIndex();
    for (int c = 0; c < int(m_fields.size()); ++c) {
        if (m_fields[size_t(c)] != field)
            continue;
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, c), index(row, c), {Qt::DisplayRole, Qt::EditRole});
        if (fieldIndex(c) == field)
            emit currentValueChanged(c);
    }
}

void DataSetModel::contentsChanged()
{
    // One notice for the whole table: a view repaints what it shows, it does
    // not visit the rows.
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

int DataSetModel::currentRow() const
{
    return active() ? dataSet()->currentIndex() : -1;
}

void DataSetModel::setCurrentText(int column, const QString& text)
{
    const int field = fieldIndex(column);
    if (field < 0)
        return;
    // A cell holds one line, as a bound editor does.
    const QString refused = ValueLimits::singleLineProblem(text);
    if (!refused.isEmpty())
        throw ConversionError(refused);
    ClientDataSet* ds = dataSet();
    if (!ds->isEditing())
        ds->edit();
    ds->field(field).setAsString(text);
}

bool DataSetModel::untouchedNewRecord() const
{
    // What the insert rules put into the row (its material's code) is no
    // touch of the user's.
    return dataSet()->insertUntouched();
}

int DataSetModel::moveToRow(int row)
{
    ClientDataSet* ds = dataSet();
    if (untouchedNewRecord()) {
        // The untouched new row goes away and the rows after it move up.
        const int dropped = ds->currentIndex();
        ds->cancel();
        if (row > dropped)
            --row;
    }
    ds->moveTo(row + 1);
    return ds->currentIndex();
}

void DataSetModel::appendRecord()
{
    ClientDataSet* ds = dataSet();
    if (untouchedNewRecord()) {
        if (ds->currentIndex() == ds->recordCount() - 1)
            return;
        ds->cancel();
    }
    ds->append();
}

void DataSetModel::insertRecord()
{
    dataSet()->insert();
}

void DataSetModel::deleteRecord()
{
    ClientDataSet* ds = dataSet();
    if (ds->state() == ClientDataSet::State::Edit)
        ds->cancel();
    ds->remove();
}

void DataSetModel::cancelEdit()
{
    dataSet()->cancel();
}

void DataSetModel::dropUntouchedRecord()
{
    if (active() && untouchedNewRecord())
        dataSet()->cancel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int field = fieldIndex(column);
        if (field < 0)
            return QVariant();
        const ClientDataSet* ds = dataSet();
        return role == Qt::DisplayRole ? ds->displayText(index.row(), field)
                                       : ds->editText(index.row(), field);
    }
    case Qt::TextAlignmentRole:
        return int(m_columns[size_t(column)].alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(m_columns.size()))
        return m_columns[size_t(section)].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (columnEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const ClientDataSet* ds = dataSet();
    if (role != Qt::EditRole || !index.isValid() || !columnEditable(index.column()) || !ds ||
        index.row() != ds->currentIndex())
        return false;
    // A value the column refuses is reported with its reason, never dropped
    // in silence; the caller keeps what was typed.
    return Guarded([&] { setCurrentText(index.column(), value.toString()); });
}
