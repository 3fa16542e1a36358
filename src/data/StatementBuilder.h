#pragma once

#include "ChangeStatement.h"
#include "RowChange.h"

class TableMetadata;

// Turns one cached change into the INSERT, UPDATE or DELETE statement on the
// query's table, every value bound as a parameter. Only the table's own
// columns are written, and an UPDATE sets only the columns that changed.
// Rows are found by their key columns or, without keys, by the original
// value of every column that is not a blob.
//
// A change of a row read with its record version finds the row only as it
// was read, so that no workstation overwrites unseen what another saved in
// between: an UPDATE or DELETE finds it when its version is the one read,
// or one this transaction wrote; an UPDATE also when the columns it writes
// still hold what was read (another workstation changed other columns of
// the row: both changes are kept). Columns linked together (a price and
// what it is computed from) count as one: writing one of them needs all of
// them as read.
class StatementBuilder {
public:
    StatementBuilder(const TableMetadata& table, const QStringList& keyColumns,
                     const QList<QStringList>& linkedColumns = {});

    ChangeStatement statementFor(const RowLayout& layout, const RowChange& change) const;
    // A query that tells whether the row the change was read from is still there.
    ChangeStatement rowLookup(const RowLayout& layout, const RowChange& change) const;

private:
    bool updatable(const RowLayout& layout, int column) const;
    QString whereClause(const RowLayout& layout, const Row& original, ChangeStatement& statement) const;
    // The condition that the row is as it was read, for a change of the
    // given columns (none for a delete).
    QString asRead(const RowLayout& layout, const RowChange& change, const QStringList& written,
                   ChangeStatement& statement) const;

    const TableMetadata& m_table;
    QStringList m_keys;
    QList<QStringList> m_linked;
};
