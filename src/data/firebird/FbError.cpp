#include "FbError.h"

#include <ibase.h>

#include <algorithm>

FbError::FbError(Kind kind, const QString& message, std::vector<qint64> codes, int sqlCode,
                 int timeoutSeconds)
    : DatabaseError(message, classNameOf(kind)), m_kind(kind), m_codes(std::move(codes)), m_sqlCode(sqlCode),
      m_timeoutSeconds(timeoutSeconds), m_reason(message)
{
}

FbError FbError::reworded(const QString& message) const
{
    FbError e(m_kind, message, m_codes, m_sqlCode, m_timeoutSeconds);
    e.m_reason = m_reason;
    return e;
}

QString FbError::classNameOf(Kind kind)
{
    // The names the program has always printed for these failures.
    switch (kind) {
    case Kind::Connection:
        return QStringLiteral("QSqlError::ConnectionError");
    case Kind::Statement:
        return QStringLiteral("QSqlError::StatementError");
    case Kind::Transaction:
        return QStringLiteral("QSqlError::TransactionError");
    }
    return QStringLiteral("QSqlError::UnknownError");
}

bool FbError::hasCode(qint64 code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool FbError::isConnectionLost() const
{
    for (const qint64 code : m_codes) {
        switch (code) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_net_connect_err:
        case isc_net_connect_listen_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_att_shutdown:
        case isc_shutdown:
        case isc_connect_reject:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool FbError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_lock_timeout) || hasCode(isc_update_conflict) ||
           hasCode(isc_deadlock);
}

bool FbError::isUniqueViolation() const
{
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool FbError::isCancelled() const
{
    return hasCode(isc_cancelled);
}
