#include "ClientDataSet.h"

#include "FieldText.h"
#include "ValueLimits.h"
#include "platform/Numbers.h"

#include <algorithm>

// The dataset's life (opening, re-reading, closing), its columns and values,
// and what it tells the data sources bound to it.

ClientDataSet::ClientDataSet(const QString& objectName, DataSetProvider* provider, QObject* parent)
    : QObject(parent), m_provider(provider)
{
    setObjectName(objectName);
}

ClientDataSet::~ClientDataSet()
{
    for (DataSource* s : m_sources)
        s->m_dataSet = nullptr;
}

QLocale ClientDataSet::locale()
{
    return Numbers::locale();
}

void ClientDataSet::setLocale(const QLocale& locale)
{
    Numbers::setLocale(locale);
}

void ClientDataSet::setCommandText(const QString& text, const QVariantList& params)
{
    // The query refuses it while this dataset holds its rows.
    query()->setCommandText(text, params);
}

void ClientDataSet::setDisplayFormat(const QString& column, const QString& format)
{
    m_displayFormats.insert(column.toUpper(), format);
}

QString ClientDataSet::displayFormat(const QString& column) const
{
    return m_displayFormats.value(column.toUpper());
}

void ClientDataSet::setDisplayLabel(const QString& column, const QString& label)
{
    m_displayLabels.insert(column.toUpper(), label);
}

QString ClientDataSet::displayLabel(const QString& column) const
{
    return m_displayLabels.value(column.toUpper(), column.toUpper());
}

void ClientDataSet::requireActive() const
{
    if (!active())
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void ClientDataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    notifyState();
    emit stateChanged();
}

void ClientDataSet::attach(DataSource* source)
{
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void ClientDataSet::detach(DataSource* source)
{
    m_sources.removeAll(source);
}

void ClientDataSet::enableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        notifyReset();
        notifyState();
        notifyRecord(-1);
    }
}

void ClientDataSet::notifyReset()
{
    if (m_controlsDisabled)
        return;
    for (DataSource* s : QList<DataSource*>(m_sources))
        emit s->dataSetChanged();
}

void ClientDataSet::notifyRecord(int column)
{
    if (m_controlsDisabled)
        return;
    for (DataSource* s : QList<DataSource*>(m_sources))
        emit s->recordChanged(column);
}

void ClientDataSet::notifyState()
{
    if (m_controlsDisabled)
        return;
    for (DataSource* s : QList<DataSource*>(m_sources))
        emit s->stateChanged();
}

void ClientDataSet::notifyUpdateData()
{
    for (DataSource* s : QList<DataSource*>(m_sources))
        s->runUpdateHandlers();
}

void ClientDataSet::notifyRowInserted(int row)
{
    if (m_controlsDisabled)
        return;
    for (DataSource* s : QList<DataSource*>(m_sources))
        emit s->rowInserted(row);
}

void ClientDataSet::notifyRowRemoved(int row)
{
    if (m_controlsDisabled)
        return;
    for (DataSource* s : QList<DataSource*>(m_sources))
        emit s->rowRemoved(row);
}

void ClientDataSet::loadRows()
{
    std::shared_ptr<const RowLayout> layout;
    std::vector<Row> rows;
    std::vector<qint64> versions;
    m_provider->fetch(layout, rows, versions);
    takeRows(std::move(layout), rows, versions);
}

void ClientDataSet::takeRows(std::shared_ptr<const RowLayout> layout, std::vector<Row>& rows,
                             const std::vector<qint64>& versions)
{
    const bool sameLayout = m_layout && layout == m_layout;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_rows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Entry e;
        e.id = m_nextId++;
        e.row = std::move(rows[i]);
        e.version = i < versions.size() ? versions[i] : 0;
        m_rows.push_back(std::move(e));
    }
    m_deleted.clear();
    m_pending = 0;
    if (!sameLayout) {
        m_layout = layout;
        m_fields.clear();
    }
}

void ClientDataSet::open()
{
    if (active())
        return;
    fire(beforeOpen);
    loadRows();
    query()->setLocked(true);
    m_current = 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    setState(State::Browse);
    notifyReset();
    fire(afterOpen);
    if (!m_rows.empty())
        fire(afterScroll);
}

void ClientDataSet::close()
{
    if (!active())
        return;
    fire(beforeClose);
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_deleted.clear();
    m_pending = 0;
    m_editRow = Row();
    m_modified = false;
    m_current = 0;
    m_eof = m_bof = true;
    query()->setLocked(false);
    setState(State::Inactive);
    notifyReset();
    fire(afterClose);
}

void ClientDataSet::refresh()
{
    requireActive();
    checkBrowseMode();
    if (changeCount() > 0) {
        // The changes the database refused, and why, go with the message.
        QString message = QStringLiteral("Must apply updates before refreshing data");
        if (!m_applyErrors.isEmpty())
            message += QStringLiteral("\n\n") + m_applyErrors.join(QLatin1Char('\n'));
        throw DataSetError(message);
    }
    fire(beforeRefresh);
    const int ordinal = m_current;
    // The rows held and the versions they were read with: the provider
    // fetches again only what changed since.
    std::shared_ptr<const RowLayout> layout = m_layout;
    std::vector<Row> rows;
    std::vector<qint64> versions;
    rows.reserve(m_rows.size());
    versions.reserve(m_rows.size());
    for (const Entry& e : m_rows) {
        rows.push_back(e.row);
        versions.push_back(e.version);
    }
    m_provider->refresh(layout, rows, versions);
    takeRows(std::move(layout), rows, versions);
    m_current = m_rows.empty() ? 0 : std::min(ordinal, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    notifyReset();
    notifyRecord(-1);
    fire(afterRefresh);
}

bool ClientDataSet::hasField(const QString& name) const
{
    return m_layout && m_layout->indexOf(name) >= 0;
}

Field ClientDataSet::fieldByName(const QString& name)
{
    if (!m_layout)
        throw DataSetError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
    const int i = m_layout->indexOf(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return Field(this, i);
}

Field* ClientDataSet::findField(const QString& name)
{
    if (!m_layout)
        return nullptr;
    const int i = m_layout->indexOf(name);
    if (i < 0)
        return nullptr;
    if (m_fields.size() != size_t(m_layout->count()))
        m_fields.resize(size_t(m_layout->count()));
    if (!m_fields[size_t(i)])
        m_fields[size_t(i)] = std::make_unique<Field>(this, i);
    return m_fields[size_t(i)].get();
}

void ClientDataSet::ensureLoaded(int row, int column) const
{
    Entry& e = m_rows[size_t(row)];
    if (!e.row.isDeferred(*m_layout, column))
        return;
    const Row& source = e.status == Entry::Modified ? e.original : e.row;
    const QVariant v = m_provider->fetchBlob(*m_layout, source, column);
    const bool originalDeferred = e.original.isValid() && e.original.isDeferred(*m_layout, column);
    e.row.setValue(*m_layout, column, v);
    if (originalDeferred)
        e.original.setValue(*m_layout, column, v);
}

QVariant ClientDataSet::value(int row, int column) const
{
    if (!m_layout || row < 0 || row >= int(m_rows.size()))
        return {};
    if (row == m_current && isEditing()) {
        if (m_editRow.isDeferred(*m_layout, column)) {
            ensureLoaded(row, column);
            m_editRow.setValue(*m_layout, column, m_rows[size_t(row)].row.value(*m_layout, column));
        }
        return m_editRow.value(*m_layout, column);
    }
    ensureLoaded(row, column);
    return m_rows[size_t(row)].row.value(*m_layout, column);
}

QVariant ClientDataSet::currentValue(int column) const
{
    if (m_rows.empty() && !isEditing())
        return {};
    return value(m_current, column);
}

QVariant ClientDataSet::oldValue(int column) const
{
    if (m_rows.empty() || m_state == State::Insert)
        return {};
    ensureLoaded(m_current, column);
    const Entry& e = m_rows[size_t(m_current)];
    // A posted change not yet applied keeps what was read in original.
    const Row& read = e.status == Entry::Modified ? e.original : e.row;
    return read.value(*m_layout, column);
}

void ClientDataSet::setCurrentValue(int column, const QVariant& value)
{
    requireActive();
    if (!isEditing())
        throw DataSetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const ColumnInfo& c = m_layout->column(column);
    // A value the column cannot hold is refused here, before any row or
    // statement carries it.
    const QString refused = ValueLimits::problem(c, value, locale());
    if (!refused.isEmpty())
        throw ConversionError(refused);
    m_editRow.setValue(*m_layout, column, toColumnValue(c, value));
    m_modified = true;
    if (!m_inInsertRules)
        m_changedSinceInsert = true;
    notifyRecord(column);
}

QString ClientDataSet::formatValue(int column, const QVariant& v, bool display) const
{
    const ColumnInfo& c = m_layout->column(column);
    return FieldText::format(c, v, display ? m_displayFormats.value(c.name) : QString(), locale());
}

QString ClientDataSet::displayText(int row, int column) const
{
    return formatValue(column, value(row, column), true);
}

QString ClientDataSet::editText(int row, int column) const
{
    return formatValue(column, value(row, column), false);
}
