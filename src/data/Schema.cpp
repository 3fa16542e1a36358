#include "Schema.h"

#include "FirebirdAdmin.h"
#include "SqlConnection.h"
#include "platform/AppError.h"

#include <QFile>

namespace {

QString resource(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Script %1 ausente.").arg(name));
    return QString::fromUtf8(file.readAll());
}

void create(const QString& connectionString, const QString& script)
{
    FirebirdAdmin::createDatabase(connectionString, QString::fromLatin1(SqlConnection::UserName),
                                  QString::fromLatin1(SqlConnection::Password), QStringLiteral("WIN1252"));
    SqlConnection connection(QStringLiteral("schema"));
    connection.setDatabase(connectionString);
    connection.open();
    Schema::run(connection, script);
    connection.close();
}

} // namespace

namespace Schema {

QStringList statements(const QString& script)
{
    QStringList result;
    QString current;
    for (const QString& raw : script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("--")) || line.isEmpty())
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            result << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

QString centralScript()
{
    return resource(QStringLiteral(":/db/central.sql"));
}

QString manualScript()
{
    return resource(QStringLiteral(":/db/manual.sql"));
}

void run(SqlConnection& connection, const QString& script)
{
    for (const QString& statement : statements(script))
        connection.execute(statement);
}

void createCentral(const QString& connectionString)
{
    create(connectionString, centralScript());
}

void createManual(const QString& connectionString)
{
    create(connectionString, manualScript());
}

} // namespace Schema
