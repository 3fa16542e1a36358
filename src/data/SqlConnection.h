#pragma once

#include "data/firebird/FbAttachment.h"
#include "data/firebird/FbResultSet.h"
#include "data/firebird/FbTransaction.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>

class FbError;
class FbStatement;

// One attachment to a Firebird database, through the server's own client
// API, with the system's fixed parameters (user, password, role, dialect 3,
// texts in UTF-8). Every statement runs in a short transaction, and nothing
// stays open between user actions:
//   - writes in read committed, record version, waiting for a row another
//     workstation holds until the lock timeout (a few seconds), so they see
//     and update what others committed and never hang on a lock;
//   - reads in read-only read committed transactions.
// Queries are prepared once and kept across commits for the life of the
// attachment. Statements that change rows are kept only until the
// transaction they were prepared in ends: a prepared request keeps the
// triggers it was compiled with, so one kept longer would not run a trigger
// another workstation created meanwhile, and would go on running one it
// dropped.
//
// Failures are FbError (a DatabaseError): the server's text and the class
// name the program prints ("QSqlError::ConnectionError", ...). A row another
// workstation holds fails, once the lock timeout passes, with lockedMessage().
// A lost connection and a server that does not answer in time are told in
// Portuguese, with the client library's text as the reason.
//
// The server going away: the operation that finds the connection gone fails
// and leaves the attachment lost; the next one attaches again, and the kept
// statements prepare themselves again on the new attachment. A connection
// that died while nothing ran (a server restarted meanwhile) is found when a
// transaction starts, and replaced there at once, before anything is sent.
class SqlConnection : public QObject {
    Q_OBJECT
public:
    explicit SqlConnection(const QString& objectName, QObject* parent = nullptr);
    ~SqlConnection() override;

    static constexpr const char* UserName = "sysdba";
    static constexpr const char* Password = "qorvendil";
    static constexpr const char* RoleName = "RoleName";

    // The connection string: "server[/port]:path" for a server, a plain file
    // path for the embedded engine. Takes effect at the next attach.
    void setDatabase(const QString& database);
    QString database() const { return m_attachment.options().database; }
    // Seconds a write waits for a row another transaction holds.
    void setLockTimeout(int seconds);
    // Seconds an attach may take (the handshake included) and one request
    // may wait for the server (0: no limit); take effect at the next attach.
    // abortGraceSeconds: how long a request the server does not even let
    // cancel goes on before the connection is closed under it.
    void setTimeouts(int connectSeconds, int requestSeconds, int abortGraceSeconds = 5);

    // Attaches; does nothing when attached. Throws FbError.
    void open();
    // Creates the database the connection names, with the given default
    // character set, and stays attached to it.
    void create(const QString& defaultCharacterSet);
    void close();
    bool isOpen() const { return m_attachment.isConnected(); }

    FbAttachment& attachment() { return m_attachment; }

    // Runs work inside one write transaction, committed when it returns and
    // rolled back when it throws. Calls inside it join it; called inside a
    // read, it runs in a write transaction of its own.
    void inTransaction(const std::function<void()>& work);
    bool inTransaction() const { return m_current != nullptr; }
    // Runs work inside one read-only transaction (read committed, or a
    // snapshot when two reads must agree). Joins the current transaction,
    // whatever its mode, when there is one.
    void reading(const std::function<void()>& work, FbTransaction::Mode mode = FbTransaction::Mode::Read);
    // The transaction work runs in; throws outside inTransaction and reading.
    FbTransaction& transaction();

    // The statement for this text, prepared at its first use: a query kept
    // across transactions, any other statement until the current (or next)
    // transaction ends.
    FbStatement& statement(const QString& sql);
    // Runs a kept statement in the current transaction; its result, if any,
    // is not read.
    void run(const QString& sql, const QVariantList& values = {});
    // Opens a kept statement's rows in the current transaction. The rows must
    // be read before the transaction ends, and before the same text is
    // opened again.
    FbResultSet select(const QString& sql, const QVariantList& values = {});
    // Every row of a query, read in the current transaction or in a read of
    // its own: each row's values by column.
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& values = {});

    // A direct statement in the current transaction, or in a write
    // transaction of its own committed at once. Returns the rows an INSERT,
    // UPDATE or DELETE changed (0 for other statements). A statement that
    // changes the database's structure is prepared for this run only, and
    // the kept statements are freed first: the server refuses to drop or
    // alter what a prepared statement uses.
    int execute(const QString& sql, const QVariantList& values = {});
    // The first row's first value of a query; null when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // The program closes its window itself at SIGTERM (TerminationSignal):
    // the client library must not close the connections under it first.
    static void leaveSignalsToTheProgram();

    // The text the user sees when a write waits for a row another
    // workstation holds and the lock timeout passes.
    static QString lockedMessage();
    // The texts the user sees when the connection to the server is lost, and
    // when the server did not answer within the given seconds.
    static QString lostMessage(const QString& reason);
    // "O servidor de banco de dados não respondeu em N segundos"
    static QString noAnswerText(int seconds);
    static QString timeoutMessage(int seconds, const QString& reason);
    // The error a failure of the client library becomes for the program: a
    // lock conflict says, in Portuguese, that the record is being changed at
    // another workstation, a lost connection and a timeout are worded as
    // the texts above; any other failure keeps the server's text.
    static FbError translate(const FbError& error);

private:
    // Starts the outermost transaction of an operation.
    std::unique_ptr<FbTransaction> start(FbTransaction::Mode mode);
    void begin(FbTransaction::Mode mode, const std::function<void()>& work);
    void forget(const QString& sql);
    template <class F> auto guarded(const QString& sql, F&& call) -> decltype(call());

    using Statements = std::unordered_map<QString, std::unique_ptr<FbStatement>>;
    // Whether a text is a query, kept across transactions.
    static bool isQuery(const QString& sql);
    void clearStatements();

    FbAttachment m_attachment;
    Statements m_statements; // queries
    Statements m_transient;  // other statements, until the transaction ends
    FbTransaction* m_current = nullptr;
};
