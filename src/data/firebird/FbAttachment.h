#pragma once

#include "FbConnectionOptions.h"

#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Firebird {
class IAttachment;
}

class FbStatement;
class FbTransaction;
class FbWatchdog;

// One attachment to a database through Firebird's own client API, with the
// system's connection parameters (user, password, role, dialect 3, texts in
// UTF-8). Owns the statements it keeps prepared; its transactions, result
// sets and any statement made on it must not outlive it.
//
// A call that finds the connection gone throws an FbError whose
// isConnectionLost() is true and leaves the attachment lost: the next
// transaction started on it attaches again, and kept statements prepare
// themselves again on their next use.
class FbAttachment {
public:
    explicit FbAttachment(FbConnectionOptions options = {});
    ~FbAttachment();
    FbAttachment(const FbAttachment&) = delete;
    FbAttachment& operator=(const FbAttachment&) = delete;

    const FbConnectionOptions& options() const { return m_options; }
    // Takes effect at the next connect.
    void setOptions(const FbConnectionOptions& options) { m_options = options; }
    void setDatabase(const QString& database) { m_options.database = database; }

    // Attaches; does nothing when attached. Throws FbError (a connection error).
    void connect();
    // Creates the database the options name, with the given default
    // character set, and stays attached to it.
    void create(const QString& defaultCharacterSet, int pageSize = 8192);
    // Rolls back the transactions still open and detaches; never throws.
    void disconnect();
    // Gives up the current attachment, without waiting for the server when
    // it is lost, and attaches again.
    void reconnect();
    // Connects when not attached, reconnects when the attachment is lost.
    void ensureConnected();

    bool isConnected() const { return m_handle != nullptr && !m_lost; }
    bool isLost() const { return m_lost; }
    // One round trip to the server; throws when it is gone.
    void ping();
    // Changes with every attach: a statement prepared under another one
    // prepares itself again.
    quint64 generation() const { return m_generation; }

    // The statement for this text, prepared at its first use and kept,
    // across transactions, for the life of the attachment.
    FbStatement& statement(const QString& sql);
    // Frees the kept statements.
    void clearStatements();

    // For the library's own classes.
    Firebird::IAttachment* handle() const { return m_handle; }
    FbWatchdog* watchdog() const { return m_watchdog.get(); }
    // The connection is gone; reason: the client library's text that said so.
    void markLost(const QString& reason);
    // That text, kept until the next attach.
    const QString& lostReason() const { return m_lostReason; }
    void addTransaction(FbTransaction* transaction);
    void removeTransaction(FbTransaction* transaction);

private:
    void attach(bool create, const QString& characterSet, int pageSize);
    void release(bool detach);

    FbConnectionOptions m_options;
    Firebird::IAttachment* m_handle = nullptr;
    bool m_lost = false;
    QString m_lostReason;
    quint64 m_generation = 0;
    std::unique_ptr<FbWatchdog> m_watchdog;
    std::vector<FbTransaction*> m_transactions;
    std::unordered_map<QString, std::unique_ptr<FbStatement>> m_statements;
};
