#include "ClientDataSet.h"

#include "SelectText.h"
#include "platform/Numbers.h"
#include "platform/Win1252.h"

#include <QDateTime>

#include <algorithm>

#include <cmath>

namespace {

// A batch of updates: at most this many rows, and this much statement text.
constexpr size_t kBatchRows = 50;
constexpr size_t kBatchText = 40000;

QString trimmedDecimal(double value, int scale, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    if (scale < 0)
        return l.toString(value, 'f', QLocale::FloatingPointShortest);
    QString text = l.toString(value, 'f', scale);
    const QChar point = l.decimalPoint().at(0);
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Text order of the database's WIN1252 columns: by character code.
int compareText(const QString& a, const QString& b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        const int ca = Win1252::code(a.at(i));
        const int cb = Win1252::code(b.at(i));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// ---------------------------------------------------------------- Field

const ColumnInfo& Field::info() const
{
    return m_dataSet->layout()->column(m_index);
}

QVariant Field::value() const
{
    return m_dataSet->currentValue(m_index);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    return m_dataSet->formatValue(m_index, value(), false);
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (info().kind) {
    case ColumnKind::Integer:
        return v.toInt();
    case ColumnKind::Float:
        return int(std::llround(v.toDouble()));
    default: {
        const QString s = v.toString();
        bool ok = false;
        const int n = s.trimmed().toInt(&ok, 10);
        if (!ok || s.trimmed().isEmpty())
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(s));
        return n;
    }
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (info().kind == ColumnKind::Text || info().kind == ColumnKind::Blob) {
        double d = 0;
        if (!parseNumber(v.toString(), ClientDataSet::locale(), d))
            throw ConversionError(
                QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

QString Field::displayText() const
{
    return m_dataSet->formatValue(m_index, value(), true);
}

QString Field::text() const
{
    return m_dataSet->formatValue(m_index, value(), false);
}

QString Field::displayFormat() const
{
    return m_dataSet->displayFormat(fieldName());
}

void Field::setValue(const QVariant& value)
{
    m_dataSet->setCurrentValue(m_index, value);
}

void Field::setAsString(const QString& text)
{
    const ColumnInfo& c = info();
    switch (c.kind) {
    case ColumnKind::Text:
        setValue(c.size > 0 ? text.left(c.size) : text);
        return;
    case ColumnKind::Blob:
    case ColumnKind::Bytes:
        setValue(text);
        return;
    default:
        break;
    }
    if (text.trimmed().isEmpty()) {
        setValue(QVariant());
        return;
    }
    const QLocale locale = ClientDataSet::locale();
    switch (c.kind) {
    case ColumnKind::Integer: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        setValue(n);
        return;
    }
    case ColumnKind::Float: {
        double d = 0;
        if (!parseNumber(text, locale, d))
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        setValue(d);
        return;
    }
    case ColumnKind::DateTime:
    case ColumnKind::Date:
    case ColumnKind::Time: {
        QDateTime dt = locale.toDateTime(text.trimmed(), QLocale::ShortFormat);
        if (!dt.isValid())
            dt = QDateTime(locale.toDate(text.trimmed(), QLocale::ShortFormat), QTime(0, 0));
        if (!dt.isValid())
            throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        setValue(dt);
        return;
    }
    default:
        setValue(text);
    }
}

// ---------------------------------------------------------------- ClientDataSet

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
    if (active())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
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
    m_provider->fetch(layout, rows);
    const bool sameLayout = m_layout && layout == m_layout;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_rows.reserve(rows.size());
    for (Row& r : rows) {
        Entry e;
        e.id = m_nextId++;
        e.row = std::move(r);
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

void ClientDataSet::checkBrowseMode()
{
    requireActive();
    if (!isEditing())
        return;
    notifyUpdateData();
    if (m_modified)
        post();
    else
        cancel();
}

void ClientDataSet::scrollTo(int index)
{
    // A new row left untouched disappears here; a target below it moves
    // up with the rest of the rows.
    const int before = int(m_rows.size());
    const int placeholder = m_current;
    checkBrowseMode();
    if (int(m_rows.size()) < before && index > placeholder)
        --index;
    if (m_rows.empty()) {
        m_eof = m_bof = true;
        return;
    }
    index = std::clamp(index, 0, int(m_rows.size()) - 1);
    fire(beforeScroll);
    m_current = index;
    notifyRecord(-1);
    fire(afterScroll);
}

void ClientDataSet::first()
{
    requireActive();
    scrollTo(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void ClientDataSet::last()
{
    requireActive();
    scrollTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void ClientDataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_current + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    scrollTo(m_current + 1);
    m_bof = false;
    m_eof = false;
}

void ClientDataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    scrollTo(m_current - 1);
    m_bof = false;
    m_eof = false;
}

void ClientDataSet::moveTo(int recNo)
{
    requireActive();
    if (recNo - 1 == m_current && !isEditing())
        return;
    scrollTo(recNo - 1);
    m_bof = m_eof = false;
}

void ClientDataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_rows.empty()) {
        insert();
        return;
    }
    fire(beforeEdit);
    m_editRow = m_rows[size_t(m_current)].row;
    m_modified = false;
    setState(State::Edit);
    fire(afterEdit);
}

void ClientDataSet::insertRow(bool atEnd)
{
    checkBrowseMode();
    const int at = atEnd || m_rows.empty() ? int(m_rows.size()) : m_current;
    fire(beforeInsert);
    fire(beforeScroll);
    Entry e;
    e.id = m_nextId++;
    e.status = Entry::Inserted;
    e.row = Row::blank(*m_layout);
    m_rows.insert(m_rows.begin() + at, e);
    m_current = at;
    m_editRow = e.row;
    m_modified = false;
    m_eof = m_bof = false;
    notifyRowInserted(at);
    setState(State::Insert);
    notifyRecord(-1);
    fire(afterInsert);
    fire(afterScroll);
}

void ClientDataSet::insert()
{
    requireActive();
    insertRow(false);
}

void ClientDataSet::append()
{
    requireActive();
    insertRow(true);
}

bool ClientDataSet::post()
{
    requireActive();
    if (!isEditing())
        return true;
    notifyUpdateData();
    try {
        fire(beforePost);
    } catch (const AbortAction&) {
        return false;
    }
    if (!isEditing())
        return false; // the rule cancelled the change itself
    try {
        for (int i = 0; i < m_layout->count(); ++i) {
            const ColumnInfo& c = m_layout->column(i);
            if (c.required && m_editRow.isNull(*m_layout, i))
                throw DataSetError(QStringLiteral("Field '%1' must have a value").arg(c.name));
        }
    } catch (const std::exception& e) {
        if (onPostError)
            onPostError(*this, e);
        throw;
    }
    Entry& entry = m_rows[size_t(m_current)];
    if (m_state == State::Edit && entry.status == Entry::Unchanged) {
        entry.original = entry.row;
        entry.status = Entry::Modified;
        ++m_pending;
    } else if (m_state == State::Insert) {
        ++m_pending; // the new row becomes a change only now
    }
    entry.row = m_editRow;
    entry.sequence = ++m_sequence;
    m_editRow = Row();
    m_modified = false;
    setState(State::Browse);
    notifyRecord(-1);
    fire(afterPost);
    return true;
}

void ClientDataSet::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    fire(beforeCancel);
    const bool wasInsert = m_state == State::Insert;
    if (wasInsert) {
        const int at = m_current;
        m_rows.erase(m_rows.begin() + at);
        notifyRowRemoved(at);
        m_current = std::max(0, std::min(m_current, int(m_rows.size()) - 1));
    }
    m_editRow = Row();
    m_modified = false;
    m_eof = m_bof = m_rows.empty();
    setState(State::Browse);
    notifyRecord(-1);
    fire(afterCancel);
    if (wasInsert)
        fire(afterScroll);
}

void ClientDataSet::remove()
{
    requireActive();
    if (isEditing()) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    fire(beforeDelete);
    fire(beforeScroll);
    const int at = m_current;
    Entry& entry = m_rows[size_t(at)];
    if (entry.status != Entry::Inserted)
        m_deleted.push_back({entry.status == Entry::Modified ? entry.original : entry.row, ++m_sequence});
    if (entry.status != Entry::Unchanged)
        --m_pending;
    m_rows.erase(m_rows.begin() + at);
    notifyRowRemoved(at);
    m_current = std::max(0, std::min(at, int(m_rows.size()) - 1));
    m_eof = m_bof = m_rows.empty();
    notifyRecord(-1);
    fire(afterDelete);
    fire(afterScroll);
}

int ClientDataSet::applyUpdates(int maxErrors, bool stopAtFirstFailure)
{
    requireActive();
    checkBrowseMode();
    m_applyErrors.clear();

    struct Pending {
        quint64 sequence;
        int row;     // index in m_rows, or -1
        int deleted; // index in m_deleted, or -1
    };
    std::vector<Pending> pending;
    // Changed rows are usually near the current one: look outwards from it
    // and stop once every change is found, so applying after each post does
    // not cost a walk over the whole list.
    const int n = int(m_rows.size());
    int found = 0;
    const auto visit = [&](int i) {
        if (m_rows[size_t(i)].status != Entry::Unchanged) {
            pending.push_back({m_rows[size_t(i)].sequence, i, -1});
            ++found;
        }
    };
    if (n > 0 && m_pending > 0) {
        visit(m_current);
        for (int d = 1; found < m_pending && (m_current - d >= 0 || m_current + d < n); ++d) {
            if (m_current - d >= 0)
                visit(m_current - d);
            if (found < m_pending && m_current + d < n)
                visit(m_current + d);
        }
    }
    for (size_t i = 0; i < m_deleted.size(); ++i)
        pending.push_back({m_deleted[i].sequence, -1, int(i)});
    if (pending.empty())
        return 0;
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.sequence < b.sequence; });

    struct Stop {};
    std::vector<bool> failed(pending.size(), false);
    int errors = 0;
    SqlConnection* connection = query()->connection();
    std::vector<RowChange> changes(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        if (p.deleted >= 0) {
            changes[i] = {RowChange::Delete, Row(), m_deleted[size_t(p.deleted)].original};
        } else {
            const Entry& e = m_rows[size_t(p.row)];
            changes[i] = {e.status == Entry::Inserted ? RowChange::Insert : RowChange::Update, e.row,
                          e.original};
        }
    }
    const auto run = [connection](const char* sql) {
        SqlConnection::exec(connection->cachedPrepare(QString::fromLatin1(sql)));
    };
    // One change alone. A change with statements of its own succeeds or
    // fails with them.
    const auto applyOne = [&](size_t i) {
        const bool atomic = m_provider->atomic(changes[i]);
        try {
            if (atomic)
                run("SAVEPOINT TVX_CHANGE");
            m_provider->apply(*m_layout, changes[i]);
            if (atomic)
                run("RELEASE SAVEPOINT TVX_CHANGE");
            return true;
        } catch (const AppError& e) {
            if (atomic)
                run("ROLLBACK TO SAVEPOINT TVX_CHANGE");
            failed[i] = true;
            ++errors;
            m_applyErrors << e.message();
            if (maxErrors >= 0 && errors > maxErrors)
                throw Stop();
            return false;
        }
    };
    try {
        connection->inTransaction([&] {
            size_t i = 0;
            while (i < pending.size()) {
                // Updates of the same columns travel in batches: one round
                // trip for many rows. A batch the database refuses is tried
                // again change by change, to find the one it refuses.
                const DataSetProvider::Statement first = m_provider->statementFor(*m_layout, changes[i]);
                if (m_provider->canBatch(*m_layout, changes[i], first)) {
                    std::vector<DataSetProvider::Statement> batch{first};
                    size_t size = size_t(first.sql.size()) + 32;
                    size_t k = i + 1;
                    while (k < pending.size() && batch.size() < kBatchRows && size < kBatchText) {
                        DataSetProvider::Statement next = m_provider->statementFor(*m_layout, changes[k]);
                        if (next.sql != first.sql || !m_provider->canBatch(*m_layout, changes[k], next))
                            break;
                        size += size_t(next.sql.size()) + 32;
                        batch.push_back(std::move(next));
                        ++k;
                    }
                    if (batch.size() > 1) {
                        bool sent = false;
                        try {
                            run("SAVEPOINT TVX_BATCH");
                            m_provider->applyBatch(batch);
                            run("RELEASE SAVEPOINT TVX_BATCH");
                            sent = true;
                        } catch (const AppError&) {
                            run("ROLLBACK TO SAVEPOINT TVX_BATCH");
                        }
                        if (sent) {
                            i = k;
                            continue;
                        }
                    }
                }
                if (!applyOne(i) && stopAtFirstFailure) {
                    // The rest stays cached, not tried.
                    for (size_t rest = i + 1; rest < pending.size(); ++rest)
                        failed[rest] = true;
                    return;
                }
                ++i;
            }
        });
    } catch (const Stop&) {
        return errors; // rolled back: every change stays cached
    }

    // Merge what the database took.
    std::vector<int> keptDeleted;
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        if (failed[i]) {
            if (p.deleted >= 0)
                keptDeleted.push_back(p.deleted);
            continue;
        }
        if (p.row >= 0) {
            Entry& e = m_rows[size_t(p.row)];
            e.status = Entry::Unchanged;
            e.original = Row();
            --m_pending;
        }
    }
    std::vector<Deleted> remaining;
    for (int d : keptDeleted)
        remaining.push_back(m_deleted[size_t(d)]);
    m_deleted = std::move(remaining);
    return errors;
}

void ClientDataSet::cancelUpdates()
{
    requireActive();
    if (isEditing())
        cancel();
    for (size_t i = 0; i < m_rows.size();) {
        Entry& e = m_rows[i];
        if (e.status == Entry::Inserted) {
            m_rows.erase(m_rows.begin() + long(i));
            continue;
        }
        if (e.status == Entry::Modified) {
            e.row = e.original;
            e.original = Row();
            e.status = Entry::Unchanged;
        }
        ++i;
    }
    // Deleted rows come back at the end; the next re-read puts them in order.
    for (Deleted& d : m_deleted) {
        Entry e;
        e.id = m_nextId++;
        e.row = d.original;
        m_rows.push_back(std::move(e));
    }
    m_deleted.clear();
    m_pending = 0;
    m_current = m_rows.empty() ? 0 : std::min(m_current, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    notifyReset();
    notifyRecord(-1);
}

void ClientDataSet::refresh()
{
    requireActive();
    checkBrowseMode();
    if (changeCount() > 0)
        throw DataSetError(QStringLiteral("Must apply updates before refreshing data"));
    fire(beforeRefresh);
    const int ordinal = m_current;
    loadRows();
    m_current = m_rows.empty() ? 0 : std::min(ordinal, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    notifyReset();
    notifyRecord(-1);
    fire(afterRefresh);
}

int ClientDataSet::compareToColumn(int row, int column, const QVariant& value) const
{
    const QVariant v = this->value(row, column);
    const ColumnInfo& c = m_layout->column(column);
    const bool nullV = !v.isValid() || v.isNull();
    const bool nullK = !value.isValid() || value.isNull();
    if (nullV || nullK)
        return nullV == nullK ? 0 : (nullV ? -1 : 1);
    switch (c.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Float: {
        const double a = v.toDouble();
        const double b = value.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case ColumnKind::DateTime:
    case ColumnKind::Date:
    case ColumnKind::Time: {
        const QVariant k = toColumnValue(c, value);
        return QVariant::compare(v, k) == QPartialOrdering::Less      ? -1
               : QVariant::compare(v, k) == QPartialOrdering::Greater ? 1
                                                                      : 0;
    }
    default:
        return compareText(v.toString(), value.toString());
    }
}

bool ClientDataSet::locate(const QString& column, const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    const int c = m_layout->indexOf(column);
    if (c < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(column));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (compareToColumn(i, c, value) == 0) {
            scrollTo(i);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

bool ClientDataSet::findKey(const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    const QString order = SelectText::parse(commandText()).orderBy;
    const int c = m_layout->indexOf(order);
    if (c < 0)
        throw DataSetError(QStringLiteral("No index currently active"));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (compareToColumn(i, c, value) == 0) {
            scrollTo(i);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

void ClientDataSet::findNearest(const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    const QString order = SelectText::parse(commandText()).orderBy;
    const int c = m_layout->indexOf(order);
    if (c < 0)
        throw DataSetError(QStringLiteral("No index currently active"));
    int found = int(m_rows.size()) - 1;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (compareToColumn(i, c, value) >= 0) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        scrollTo(found);
        m_eof = m_bof = false;
    }
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const
{
    return m_rows.empty() ? 0 : m_rows[size_t(m_current)].id;
}

bool ClientDataSet::bookmarkValid(Bookmark b) const
{
    for (const Entry& e : m_rows)
        if (e.id == b)
            return true;
    return false;
}

void ClientDataSet::gotoBookmark(Bookmark b)
{
    requireActive();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[size_t(i)].id == b) {
            scrollTo(i);
            m_eof = m_bof = false;
            return;
        }
    }
    throw DataSetError(QStringLiteral("Record not found"));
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
            auto* self = const_cast<ClientDataSet*>(this);
            self->m_editRow.setValue(*m_layout, column, m_rows[size_t(row)].row.value(*m_layout, column));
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

void ClientDataSet::setCurrentValue(int column, const QVariant& value)
{
    requireActive();
    if (!isEditing())
        throw DataSetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const ColumnInfo& c = m_layout->column(column);
    const QVariant v = toColumnValue(c, value);
    m_editRow.setValue(*m_layout, column, v);
    m_modified = true;
    notifyRecord(column);
}

QString ClientDataSet::formatValue(int column, const QVariant& v, bool display) const
{
    if (!v.isValid() || v.isNull())
        return QString();
    const ColumnInfo& c = m_layout->column(column);
    const QLocale l = locale();
    switch (c.kind) {
    case ColumnKind::Float: {
        const QString format = display ? m_displayFormats.value(c.name) : QString();
        if (!format.isEmpty())
            return formatNumber(v.toDouble(), format, l);
        return trimmedDecimal(v.toDouble(), c.scale, l);
    }
    case ColumnKind::Integer: {
        const QString format = display ? m_displayFormats.value(c.name) : QString();
        if (!format.isEmpty())
            return formatNumber(v.toDouble(), format, l);
        return QString::number(v.toLongLong());
    }
    case ColumnKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? l.toString(dt.date(), QStringLiteral("dd/MM/yyyy"))
                                        : l.toString(dt, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case ColumnKind::Date:
        return l.toString(v.toDate(), QStringLiteral("dd/MM/yyyy"));
    case ColumnKind::Time:
        return l.toString(v.toTime(), QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

QString ClientDataSet::displayText(int row, int column) const
{
    return formatValue(column, value(row, column), true);
}

QString ClientDataSet::editText(int row, int column) const
{
    return formatValue(column, value(row, column), false);
}

// ---------------------------------------------------------------- DataSource

DataSource::DataSource(const QString& objectName, ClientDataSet* dataSet, QObject* parent) : QObject(parent)
{
    setObjectName(objectName);
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->detach(this);
}

void DataSource::setDataSet(ClientDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detach(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attach(this);
    emit dataSetChanged();
}

int DataSource::addUpdateHandler(std::function<void()> handler)
{
    const int id = m_nextHandler++;
    m_updateHandlers.emplace_back(id, std::move(handler));
    return id;
}

void DataSource::removeUpdateHandler(int id)
{
    m_updateHandlers.erase(std::remove_if(m_updateHandlers.begin(), m_updateHandlers.end(),
                                          [id](const auto& h) { return h.first == id; }),
                           m_updateHandlers.end());
}

void DataSource::runUpdateHandlers()
{
    const auto handlers = m_updateHandlers;
    for (const auto& h : handlers)
        h.second();
}
