#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "platform/AppError.h"

#include <functional>

class QSqlError;

// One attachment to an InterBase-compatible database through Qt's QIBASE
// driver, with the system's fixed parameters. Statements run in short
// explicit transactions: reads see what other connections committed before
// they started, and nothing stays open between user actions.
class SqlConnection : public QObject {
    Q_OBJECT
public:
    explicit SqlConnection(const QString& objectName, QObject* parent = nullptr);
    ~SqlConnection() override;

    static constexpr const char* UserName = "sysdba";
    static constexpr const char* Password = "qorvendil";
    static constexpr const char* RoleName = "RoleName";

    // The connection string: "server:path" for a remote database, a plain
    // file path for the embedded engine.
    void setDatabase(const QString& database);
    QString database() const { return m_database; }

    void open();
    void close();
    bool isOpen() const;

    QSqlDatabase db() const;

    // Runs work inside one transaction, committed when it returns and rolled
    // back when it throws. Nested calls join the outer transaction.
    void inTransaction(const std::function<void()>& work);
    bool inTransaction() const { return m_transactionDepth > 0; }

    // A forward-only query prepared inside the current transaction.
    QSqlQuery prepare(const QString& sql);
    // The same, kept for the rest of the transaction: a statement run for
    // many rows is prepared once.
    QSqlQuery& cachedPrepare(const QString& sql);
    // Runs a prepared query with its values bound in order; throws on failure.
    static void exec(QSqlQuery& query, const QVariantList& values = {});

    // A direct statement, committed at once. Returns the rows it affected.
    int execute(const QString& sql, const QVariantList& values = {});

    // The first row's first value of a query, run in its own transaction.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // The error a failed driver call becomes.
    static DatabaseError toError(const QSqlError& error);

private:
    void ensureOpen();

    void dropCachedStatements();

    QString m_connectionName;
    QHash<QString, QSqlQuery*> m_statements;
    QString m_database;
    int m_transactionDepth = 0;
};
