#pragma once

#include "ChangeStatement.h"
#include "RowChange.h"

class TableMetadata;

// Turns one cached change into the INSERT, UPDATE or DELETE statement on the
// query's table, every value bound as a parameter. Only the table's own
// columns are written, and an UPDATE sets only the columns that changed.
// Rows are found by their key columns or, without keys, by the original
// value of every column that is not a blob.
class StatementBuilder {
public:
    StatementBuilder(const TableMetadata& table, const QStringList& keyColumns);

    ChangeStatement statementFor(const RowLayout& layout, const RowChange& change) const;

private:
    bool updatable(const RowLayout& layout, int column) const;
    QString whereClause(const RowLayout& layout, const Row& original, ChangeStatement& statement) const;

    const TableMetadata& m_table;
    QStringList m_keys;
};
