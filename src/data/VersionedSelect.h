#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TableMetadata;

// The texts that read a dataset's select together with each row's record
// version (RDB$RECORD_VERSION, the number of the transaction that wrote the
// row as it stands), so that a re-read can fetch only the rows that are new
// or changed. Only a select of plain columns of one table, found by columns
// that identify its rows, allows it: no join, no expression, no aggregate,
// no DISTINCT, FIRST, UNION or GROUP BY.
struct VersionedSelect {
    // The select's rows with the version as one more, last column.
    QString rows;
    // The key columns and the version of the same rows, in the same order:
    // the same FROM, WHERE and ORDER BY, with the same parameters.
    QString keys;
    // The same key read without the ORDER BY: the rows in the table's own
    // order, cheaper for the server than walking an index. Empty when the
    // select has no ORDER BY (keys is then unordered already).
    QString unorderedKeys;
    // The columns of the ORDER BY, in order.
    QStringList orderColumns;
    // The select's columns and the version of the rows with the given keys:
    // "count" of them, each found by its key columns bound in order.
    QString byKeys(int count) const;

    // The texts for `select` (the dataset's command text) read as `read`
    // (the same select, perhaps with its blobs left out); nothing when the
    // select does not allow it.
    static std::optional<VersionedSelect> of(const QString& select, const QString& read,
                                             const QStringList& keyColumns, const TableMetadata& table);

private:
    QString m_items; // head and column list of the read, up to FROM
    QString m_table;
    QStringList m_keys;
};
