#pragma once

#include "ChangeStatement.h"

#include <vector>

class SqlConnection;
class TableMetadata;

// Updates of a run of rows sent in one round trip: key-found UPDATEs with
// the same text, gathered into one EXECUTE BLOCK that counts the rows they
// changed. All of them take effect or none.
class UpdateBatch {
public:
    // At most this many rows, and about this much statement text, travel together.
    static constexpr size_t MaxRows = 50;
    static constexpr size_t MaxText = 40000;

    explicit UpdateBatch(ChangeStatement first);

    // Whether an update's statement can travel in a batch at all: it finds
    // its row by key and binds only columns the block can declare.
    static bool carries(const TableMetadata& table, const ChangeStatement& statement);

    bool full() const;
    // Takes a statement with the first one's text; refuses any other.
    bool add(ChangeStatement statement);
    size_t size() const { return m_statements.size(); }

    // Sends every statement inside the connection's current transaction (a
    // block of a given make-up is prepared once and kept). Throws when one
    // fails or finds no row.
    void send(SqlConnection& connection, const TableMetadata& table) const;

private:
    std::vector<ChangeStatement> m_statements;
    size_t m_text = 0;
};
