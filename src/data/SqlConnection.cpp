#include "SqlConnection.h"

#include <QRegularExpression>
#include <QSqlError>

namespace {

QString errorClass(const QSqlError& error)
{
    switch (error.type()) {
    case QSqlError::ConnectionError:
        return QStringLiteral("QSqlError::ConnectionError");
    case QSqlError::StatementError:
        return QStringLiteral("QSqlError::StatementError");
    case QSqlError::TransactionError:
        return QStringLiteral("QSqlError::TransactionError");
    default:
        return QStringLiteral("QSqlError::UnknownError");
    }
}

int g_counter = 0;

} // namespace

SqlConnection::SqlConnection(const QString& objectName, QObject* parent) : QObject(parent)
{
    setObjectName(objectName);
    m_connectionName = QStringLiteral("%1#%2").arg(objectName).arg(++g_counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setUserName(QString::fromLatin1(UserName));
    db.setPassword(QString::fromLatin1(Password));
    // Names travel as UTF-8 and the server transliterates them to the
    // database's WIN1252, so stored bytes stay single-byte Windows-1252.
    db.setConnectOptions(
        QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=%1").arg(QString::fromLatin1(RoleName)));
}

SqlConnection::~SqlConnection()
{
    dropCachedStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

DatabaseError SqlConnection::toError(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Erro desconhecido do banco de dados.");
    return DatabaseError(text, errorClass(error));
}

void SqlConnection::setDatabase(const QString& database)
{
    m_database = database;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    db.setDatabaseName(database);
}

QSqlDatabase SqlConnection::db() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void SqlConnection::open()
{
    QSqlDatabase d = db();
    if (d.isOpen())
        return;
    if (!d.open())
        throw toError(d.lastError());
}

void SqlConnection::close()
{
    dropCachedStatements();
    QSqlDatabase d = db();
    if (d.isOpen())
        d.close();
    m_transactionDepth = 0;
}

bool SqlConnection::isOpen() const
{
    return db().isOpen();
}

void SqlConnection::ensureOpen()
{
    if (!isOpen())
        open();
}

void SqlConnection::inTransaction(const std::function<void()>& work)
{
    ensureOpen();
    QSqlDatabase d = db();
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        try {
            work();
        } catch (...) {
            --m_transactionDepth;
            throw;
        }
        --m_transactionDepth;
        return;
    }
    if (!d.transaction())
        throw toError(d.lastError());
    m_transactionDepth = 1;
    try {
        work();
    } catch (...) {
        m_transactionDepth = 0;
        dropCachedStatements();
        d.rollback();
        throw;
    }
    m_transactionDepth = 0;
    dropCachedStatements();
    if (!d.commit()) {
        const QSqlError error = d.lastError();
        d.rollback();
        throw toError(error);
    }
}

QSqlQuery SqlConnection::prepare(const QString& sql)
{
    QSqlQuery query(db());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw toError(query.lastError());
    return query;
}

QSqlQuery& SqlConnection::cachedPrepare(const QString& sql)
{
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return *found.value();
    auto* query = new QSqlQuery(prepare(sql));
    m_statements.insert(sql, query);
    return *query;
}

void SqlConnection::dropCachedStatements()
{
    qDeleteAll(m_statements);
    m_statements.clear();
}

void SqlConnection::exec(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw toError(query.lastError());
}

int SqlConnection::execute(const QString& sql, const QVariantList& values)
{
    int affected = 0;
    inTransaction([&] {
        QSqlQuery query = prepare(sql);
        exec(query, values);
        static const QRegularExpression dml(QStringLiteral("^\\s*(insert|update|delete|merge)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (dml.match(sql).hasMatch())
            affected = query.numRowsAffected();
    });
    return affected;
}

QVariant SqlConnection::scalar(const QString& sql, const QVariantList& values)
{
    QVariant result;
    inTransaction([&] {
        QSqlQuery query = prepare(sql);
        exec(query, values);
        if (query.next())
            result = query.value(0);
    });
    return result;
}
