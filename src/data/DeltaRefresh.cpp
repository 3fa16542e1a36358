#include "DeltaRefresh.h"

#include "RowFetcher.h"
#include "SqlConnection.h"
#include "VersionedSelect.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "platform/AppError.h"

#include <QHash>

#include <algorithm>

namespace {

// A row that moved in the order is looked for this many rows ahead of
// where the cached list stands before it counts as new.
constexpr size_t kLookAhead = 8;

// Keys sent together in one fetch: a run takes the smallest of these that
// holds it (the last keys repeated), so a few statements, each prepared
// once, serve every run. Measured at 45,545 materials: runs of 64 keys fetch
// a changed row for about 0.05 ms; runs of 16, 32 or 256 cost more.
constexpr int kRunSizes[] = {1, 8, 64};

// Fetching rows by key costs several times what streaming them in a full
// read does: beyond about a fifth of the rows changed (measured break-even
// near 10,000 of 45,545), and a few, a full read is cheaper.
constexpr size_t kMostChanged = 5; // a fifth
constexpr size_t kFewChanged = 64;

} // namespace

DeltaRefresh::DeltaRefresh(SqlConnection& connection, const RowLayout& layout, const VersionedSelect& select,
                           const QStringList& keyColumns)
    : m_connection(connection), m_layout(layout), m_select(select)
{
    for (const QString& key : keyColumns) {
        const int column = layout.indexOf(key);
        if (column < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(key));
        m_keys.push_back({column, false});
    }
    for (int i = 0; i < layout.count(); ++i)
        if (layout.column(i).deferred)
            m_deferred.push_back(i);
    for (const QString& column : select.orderColumns) {
        const int i = layout.indexOf(column);
        if (i < 0) {
            // Ordered by a column the rows do not carry: only the ordered read tells.
            m_order.clear();
            break;
        }
        m_order.push_back(i);
    }
}

bool DeltaRefresh::sameKey(const Row& row, const FbResultSet& keys) const
{
    for (size_t j = 0; j < m_keys.size(); ++j) {
        const KeyColumn& k = m_keys[j];
        const int i = int(j);
        if (keys.isNull(i)) {
            if (!row.isNull(m_layout, k.column))
                return false;
        } else if (k.text) {
            if (!row.textEquals(m_layout, k.column, keys.varcharView(i)))
                return false;
        } else if (row.value(m_layout, k.column) != toColumnValue(m_layout.column(k.column), keys.value(i))) {
            return false;
        }
    }
    return true;
}

// Both forms of a key give the same bytes for the same values.
QByteArray DeltaRefresh::keyOf(const Row& row) const
{
    QByteArray key;
    for (const KeyColumn& k : m_keys) {
        if (row.isNull(m_layout, k.column)) {
            key += '\1';
        } else if (k.text) {
            key += '\2';
            key += row.textView(m_layout, k.column);
        } else {
            key += '\3';
            key += row.value(m_layout, k.column).toString().toUtf8();
        }
        key += '\0';
    }
    return key;
}

QByteArray DeltaRefresh::keyOf(const FbResultSet& keys) const
{
    QByteArray key;
    for (size_t j = 0; j < m_keys.size(); ++j) {
        const KeyColumn& k = m_keys[j];
        const int i = int(j);
        if (keys.isNull(i)) {
            key += '\1';
        } else if (k.text) {
            key += '\2';
            key += keys.varcharView(i);
        } else {
            key += '\3';
            key += toColumnValue(m_layout.column(k.column), keys.value(i)).toString().toUtf8();
        }
        key += '\0';
    }
    return key;
}

void DeltaRefresh::learnKeyKinds(const std::vector<FbColumn>& described)
{
    for (size_t j = 0; j < m_keys.size(); ++j) {
        const FbColumn& f = described[j];
        m_keys[j].text = m_layout.column(m_keys[j].column).kind == ColumnKind::Text &&
                         f.type == FbType::Varchar && f.charSet != 1;
    }
}

void DeltaRefresh::forgetSheets(Row& row) const
{
    for (int column : m_deferred) {
        if (!row.isNull(m_layout, column) && !row.isDeferred(m_layout, column)) {
            row.setValue(m_layout, column, QVariant());
            row.setDeferred(m_layout, column);
        }
    }
}

DeltaRefresh::Outcome DeltaRefresh::inTableOrder(const QVariantList& params, std::vector<Row>& rows,
                                                 std::vector<qint64>& versions)
{
    QHash<QByteArray, qint64> read;
    read.reserve(qsizetype(rows.size()) + 16);
    try {
        FbResultSet r = m_connection.select(m_select.unorderedKeys, params);
        learnKeyKinds(r.columns());
        const int versionColumn = int(m_keys.size());
        while (r.next())
            read.insert(keyOf(r), r.toInt64(versionColumn));
    } catch (const FbError& e) {
        throw SqlConnection::translate(e);
    }
    std::vector<char> gone(rows.size(), 0);
    std::vector<size_t> changed;
    std::vector<QByteArray> wantedKeys;
    std::vector<QVariantList> wanted;
    qsizetype matched = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        QByteArray key = keyOf(rows[i]);
        const auto f = read.constFind(key);
        if (f == read.constEnd()) {
            gone[i] = 1;
            continue;
        }
        ++matched;
        if (f.value() == versions[i])
            continue;
        changed.push_back(i);
        QVariantList values;
        for (const KeyColumn& k : m_keys)
            values << rows[i].value(m_layout, k.column);
        wanted.push_back(std::move(values));
        wantedKeys.push_back(std::move(key));
    }
    // A new row's place in the order takes the ordered read.
    if (matched != read.size())
        return Outcome::Moved;
    if (wanted.size() > kFewChanged && wanted.size() > rows.size() / kMostChanged)
        return Outcome::TooMany;

    Fetched found = fetch(wanted);
    // A changed row keeps its place only while the columns it is ordered by
    // hold what they held.
    std::vector<size_t> freshOf(rows.size(), size_t(-1));
    for (size_t c = 0; c < changed.size(); ++c) {
        const auto f = found.byKey.constFind(wantedKeys[c]);
        if (f == found.byKey.constEnd())
            return Outcome::Moved;
        const Row& fresh = found.rows[f.value()];
        const Row& old = rows[changed[c]];
        for (int column : m_order)
            if (!fresh.sameValue(m_layout, column, old))
                return Outcome::Moved;
        freshOf[changed[c]] = f.value();
    }

    std::vector<Row> result;
    std::vector<qint64> resultVersions;
    result.reserve(rows.size());
    resultVersions.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (gone[i])
            continue;
        if (freshOf[i] != size_t(-1)) {
            result.push_back(std::move(found.rows[freshOf[i]]));
            resultVersions.push_back(found.versions[freshOf[i]]);
            continue;
        }
        forgetSheets(rows[i]);
        result.push_back(std::move(rows[i]));
        resultVersions.push_back(versions[i]);
    }
    rows = std::move(result);
    versions = std::move(resultVersions);
    return Outcome::Done;
}

bool DeltaRefresh::run(const QVariantList& params, std::vector<Row>& rows, std::vector<qint64>& versions)
{
    m_fetched = 0;
    // When no row moved in the order, the order is the one already held, and
    // the keys can come in the table's own order, which costs the server
    // about half of walking the index the ORDER BY follows.
    const bool placesKnown =
        std::find(versions.begin(), versions.end(), RowVersion::Unknown) == versions.end();
    if (placesKnown && !m_select.unorderedKeys.isEmpty() && !m_order.empty()) {
        switch (inTableOrder(params, rows, versions)) {
        case Outcome::Done:
            return true;
        case Outcome::TooMany:
            return false;
        case Outcome::Moved:
            m_fetched = 0;
            break;
        }
    }
    const size_t cached = rows.size();
    // Per row of the key read: the cached row it keeps, or -1 for one to fetch.
    std::vector<qint64> kept;
    std::vector<qint64> readVersions;
    std::vector<QByteArray> wantedKeys;
    std::vector<QVariantList> wanted;
    kept.reserve(cached + 16);
    readVersions.reserve(cached + 16);
    try {
        FbResultSet r = m_connection.select(m_select.keys, params);
        learnKeyKinds(r.columns());
        const int versionColumn = int(m_keys.size());
        // The cached rows are walked in step with the key read; rows passed
        // over (moved later in the order, or gone) wait in `skipped`.
        size_t p = 0;
        QHash<QByteArray, size_t> skipped;
        while (r.next()) {
            const qint64 version = r.toInt64(versionColumn);
            qint64 at = -1;
            if (p < cached && sameKey(rows[p], r)) {
                at = qint64(p++);
            } else {
                for (size_t d = 1; d <= kLookAhead && p + d < cached; ++d) {
                    if (sameKey(rows[p + d], r)) {
                        for (size_t q = p; q < p + d; ++q)
                            skipped.insert(keyOf(rows[q]), q);
                        at = qint64(p + d);
                        p += d + 1;
                        break;
                    }
                }
                if (at < 0 && !skipped.isEmpty()) {
                    auto found = skipped.find(keyOf(r));
                    if (found != skipped.end()) {
                        at = qint64(found.value());
                        skipped.erase(found);
                    }
                }
            }
            if (at >= 0 && version != 0 && versions[size_t(at)] == version) {
                kept.push_back(at);
            } else {
                kept.push_back(-1);
                wantedKeys.push_back(keyOf(r));
                QVariantList values;
                for (size_t j = 0; j < m_keys.size(); ++j)
                    values << r.value(int(j));
                wanted.push_back(std::move(values));
            }
            readVersions.push_back(version);
        }
    } catch (const FbError& e) {
        throw SqlConnection::translate(e);
    }
    if (wanted.size() > kFewChanged && wanted.size() > kept.size() / kMostChanged)
        return false;

    Fetched found = fetch(wanted);

    std::vector<Row> result;
    std::vector<qint64> resultVersions;
    result.reserve(kept.size());
    resultVersions.reserve(kept.size());
    size_t w = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] >= 0) {
            Row& row = rows[size_t(kept[i])];
            forgetSheets(row);
            result.push_back(std::move(row));
            resultVersions.push_back(versions[size_t(kept[i])]);
            continue;
        }
        // A row written between the two reads of a transaction that is not
        // a snapshot may be gone: it is left out, as a read a moment later
        // would.
        const auto f = found.byKey.constFind(wantedKeys[w++]);
        if (f == found.byKey.constEnd())
            continue;
        result.push_back(std::move(found.rows[f.value()]));
        resultVersions.push_back(found.versions[f.value()]);
    }
    rows = std::move(result);
    versions = std::move(resultVersions);
    return true;
}

DeltaRefresh::Fetched DeltaRefresh::fetch(const std::vector<QVariantList>& keys)
{
    Fetched found;
    const int versionColumn = m_layout.count();
    size_t next = 0;
    while (next < keys.size()) {
        const size_t remaining = keys.size() - next;
        int size = kRunSizes[std::size(kRunSizes) - 1];
        for (int s : kRunSizes) {
            if (size_t(s) >= remaining) {
                size = s;
                break;
            }
        }
        QVariantList values;
        for (int i = 0; i < size; ++i)
            values += keys[std::min(next + size_t(i), keys.size() - 1)];
        next += std::min(remaining, size_t(size));
        try {
            FbResultSet r = m_connection.select(m_select.byKeys(size), values);
            RowReader reader(m_layout, r.columns());
            while (r.next()) {
                Row row = reader.read(r);
                found.byKey.insert(keyOf(row), found.rows.size());
                found.rows.push_back(std::move(row));
                found.versions.push_back(r.toInt64(versionColumn));
                ++m_fetched;
            }
        } catch (const FbError& e) {
            throw SqlConnection::translate(e);
        }
    }
    return found;
}
