#include "Schema.h"

#include "SqlConnection.h"
#include "platform/AppError.h"

#include <QFile>
#include <QRegularExpression>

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
    SqlConnection connection(QStringLiteral("schema"));
    connection.setDatabase(connectionString);
    connection.create(QStringLiteral("WIN1252"));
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

QStringList createMissingTables(SqlConnection& connection, const QString& script)
{
    static const QRegularExpression table(QStringLiteral("^create\\s+table\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(
        QStringLiteral("^create\\s+(?:unique\\s+)?index\\s+\\w+\\s+on\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList created;
    for (const QString& statement : statements(script)) {
        if (const auto m = table.match(statement); m.hasMatch()) {
            const QString name = m.captured(1).toUpper();
            const bool exists =
                connection
                    .scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                            {name})
                    .toInt() > 0;
            if (!exists) {
                connection.execute(statement);
                created << name;
            }
        } else if (const auto i = index.match(statement);
                   i.hasMatch() && created.contains(i.captured(1).toUpper())) {
            connection.execute(statement);
        }
    }
    return created;
}

} // namespace Schema
