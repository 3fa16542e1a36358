#pragma once

#include "platform/AppError.h"

#include <QString>

#include <vector>

// A failure reported by the Firebird client library: the server's message
// text and the kind of operation that failed, whose class name the program
// prints after "Classe: ", plus the status codes that tell the failures a
// caller handles apart from the rest.
class FbError : public DatabaseError {
public:
    enum class Kind {
        Connection,  // "QSqlError::ConnectionError": attach, detach, a lost connection
        Statement,   // "QSqlError::StatementError": prepare, execute, fetch, blobs
        Transaction, // "QSqlError::TransactionError": start, commit, rollback
    };

    // timeoutSeconds: the wait, in seconds, that ended the call (0 when
    // none did).
    FbError(Kind kind, const QString& message, std::vector<qint64> codes = {}, int sqlCode = 0,
            int timeoutSeconds = 0);

    static QString classNameOf(Kind kind);

    Kind kind() const { return m_kind; }
    // The GDS codes of the status vector, in order (iberror.h names them).
    const std::vector<qint64>& codes() const { return m_codes; }
    qint64 gdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    int sqlCode() const { return m_sqlCode; }
    bool hasCode(qint64 code) const;

    // The connection is gone (server stopped, network down, attachment shut
    // down, the request timeout closed it): the attachment must reconnect.
    bool isConnectionLost() const;
    // Another transaction holds the row: the lock wait timed out, or the row
    // was changed by a transaction still open elsewhere. Trying again later
    // may succeed.
    bool isLockConflict() const;
    // A primary key or unique constraint refused the row.
    bool isUniqueViolation() const;
    // The request was cancelled.
    bool isCancelled() const;
    // The request timeout of the attachment, or the connect timeout of an
    // attach, ended the call.
    bool isTimeout() const { return m_timeoutSeconds > 0; }
    int timeoutSeconds() const { return m_timeoutSeconds; }

    // The text the client library gave, before the program worded the
    // failure for the user.
    const QString& reason() const { return m_reason; }
    // The same failure told with another text; the reason stays.
    FbError reworded(const QString& message) const;

private:
    Kind m_kind;
    std::vector<qint64> m_codes;
    int m_sqlCode;
    int m_timeoutSeconds;
    QString m_reason;
};
