#pragma once

#include <QString>
#include <QVariant>

namespace Firebird {
class ITransaction;
}

class FbAttachment;

// A transaction, rolled back when it goes out of scope without a commit.
// Starting one attaches the attachment when needed, and attaches it again
// when it lost its connection.
class FbTransaction {
public:
    enum class Mode {
        // Read committed, record version, waiting for a row another
        // transaction holds until the lock timeout: sees every commit made
        // before each statement and updates rows changed and committed
        // elsewhere.
        Write,
        // Read-only read committed: for reads that see what others committed.
        Read,
        // Read-only snapshot: every statement sees the database as it was
        // when the transaction started (two reads that must agree).
        Snapshot,
    };

    // lockTimeoutSeconds: -1 takes the attachment's (write transactions only).
    explicit FbTransaction(FbAttachment& attachment, Mode mode = Mode::Write, int lockTimeoutSeconds = -1);
    ~FbTransaction();
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    FbAttachment& attachment() const { return m_attachment; }
    Mode mode() const { return m_mode; }
    bool isActive() const { return m_handle != nullptr; }

    // Throw FbError (a transaction error, or a connection error when the
    // connection is gone). A failed commit leaves the transaction rolled back.
    void commit();
    void rollback();

    // Prepares, runs and frees one statement: the number of rows it
    // inserted, updated or deleted (0 for other statements).
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // The first value of the first row of a query; null when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // For the library's own classes.
    Firebird::ITransaction* handle() const;
    // The attachment is going away: roll back (or just forget the handle
    // when its connection is lost).
    void abandon(bool rollback);

private:
    void end(bool commit);

    FbAttachment& m_attachment;
    Mode m_mode;
    Firebird::ITransaction* m_handle = nullptr;
    quint64 m_generation = 0;
};
