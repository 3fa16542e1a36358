#pragma once

#include "FbColumn.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
}

class FbAttachment;
class FbMessage;
class FbResultSet;
class FbTransaction;

// A statement prepared once and run as often as needed, in any transaction
// of its attachment: Firebird keeps a prepared statement across commits. It
// is prepared at its first use (or by prepare()), and again after its
// attachment reconnected. The prepare describes the result's columns and
// the parameters, so no catalogue query is needed for them.
//
// Parameters are bound in order from QVariants and converted to what the
// statement expects: exact decimals from Decimal, integers, doubles or text
// ("1234.5" or "1234,5"); texts from QString (sent as UTF-8); dates and
// times from QDate, QTime and QDateTime; text blobs from QString; null from
// a null QVariant. A value out of a column's range is refused, never
// wrapped.
class FbStatement {
public:
    FbStatement(FbAttachment& attachment, const QString& sql);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    const QString& sql() const { return m_sql; }
    FbAttachment& attachment() const { return m_attachment; }

    // Prepares inside the transaction; does nothing when already prepared
    // on the attachment's current connection. Throws FbError.
    void prepare(FbTransaction& transaction);
    bool isPrepared() const;

    // Known once prepared.
    const std::vector<FbColumn>& columns() const;
    const std::vector<FbColumn>& parameters() const;
    // The column whose alias is the name, regardless of case; -1 when none.
    int columnIndex(const QString& name) const;
    bool hasCursor() const;
    // An INSERT, UPDATE or DELETE (one with RETURNING is described by the
    // server as a procedure call, and is not counted here).
    bool changesRows() const;
    // A statement that creates, alters or drops something of the database's
    // structure.
    bool changesMetadata() const;

    // Runs the statement; its result, if any, is not read.
    void execute(FbTransaction& transaction, const QVariantList& params = {});
    // Runs a query and returns its rows; a statement that returns one row
    // without a cursor (RETURNING, EXECUTE PROCEDURE) gives that row.
    FbResultSet open(FbTransaction& transaction, const QVariantList& params = {});
    // Rows changed by the last run (one round trip to the server).
    qint64 affectedRows();

private:
    struct Input;
    Input pack(FbTransaction& transaction, const QVariantList& params);
    void releaseHandle();
    void requirePrepared() const;

    FbAttachment& m_attachment;
    QString m_sql;
    Firebird::IStatement* m_handle = nullptr;
    quint64 m_generation = 0;
    unsigned m_type = 0;
    unsigned m_flags = 0;
    std::shared_ptr<const FbMessage> m_input;
    std::shared_ptr<const FbMessage> m_output;
};
