#pragma once

#include "Columns.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <vector>

class FbResultSet;
struct FbColumn;
class SqlConnection;
struct VersionedSelect;

// A re-read of a select that fetches in full only what changed: it reads
// the keys and record versions of the select's rows, in the select's order,
// keeps every cached row whose key comes back with the version it was read
// with, and fetches by key, a run of keys at a time, the rows that are new
// or were written since. Rows whose keys do not come back are gone. Run it
// inside one snapshot, so the two reads agree. A blob a kept row had
// fetched is left to be fetched again, as a full read leaves it.
class DeltaRefresh {
public:
    DeltaRefresh(SqlConnection& connection, const RowLayout& layout, const VersionedSelect& select,
                 const QStringList& keyColumns);

    // rows and versions: the cached rows in their order, with the versions
    // they were read with (0: not known, read again); replaced by the
    // select's rows as they are now. Returns false, changing nothing, when
    // so many rows changed that a full read costs less.
    bool run(const QVariantList& params, std::vector<Row>& rows, std::vector<qint64>& versions);

    // Rows fetched by key in the last run.
    int fetched() const { return m_fetched; }

private:
    struct KeyColumn {
        int column;        // in the layout
        bool text = false; // read from the key read as UTF-8 bytes
    };
    enum class Outcome {
        Done,    // the rows are read
        Moved,   // a row is new or moved in the order: the ordered read tells where
        TooMany, // so many changed that a full read costs less
    };
    // The re-read that keeps the order held: the keys in the table's own
    // order, the changed rows fetched by key and left where they were.
    Outcome inTableOrder(const QVariantList& params, std::vector<Row>& rows, std::vector<qint64>& versions);
    // Which key columns of a key read come as texts.
    void learnKeyKinds(const std::vector<FbColumn>& described);
    // A kept row's blobs read on demand go back to deferred, as a full read leaves them.
    void forgetSheets(Row& row) const;
    bool sameKey(const Row& row, const FbResultSet& keys) const;
    QByteArray keyOf(const Row& row) const;
    QByteArray keyOf(const FbResultSet& keys) const;
    // Rows fetched by key, with their versions.
    struct Fetched {
        std::vector<Row> rows;
        std::vector<qint64> versions;
        QHash<QByteArray, size_t> byKey; // the index of each row by its key
    };
    // Fetches the rows with these keys, a run of keys at a time.
    Fetched fetch(const std::vector<QVariantList>& keys);

    SqlConnection& m_connection;
    const RowLayout& m_layout;
    const VersionedSelect& m_select;
    std::vector<KeyColumn> m_keys;
    std::vector<int> m_order;    // the layout's columns of the ORDER BY; empty: not all carried
    std::vector<int> m_deferred; // blobs a read leaves to be fetched when needed
    int m_fetched = 0;
};
