#include "FirebirdAdmin.h"

#include "platform/AppError.h"

#include <QStringList>

#include <ibase.h>

namespace {

QString statusText(const ISC_STATUS* status)
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p))
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QLatin1Char(' '));
}

} // namespace

namespace FirebirdAdmin {

void createDatabase(const QString& connectionString, const QString& user, const QString& password,
                    const QString& characterSet)
{
    const auto quoted = [](QString s) { return s.replace(QLatin1Char('\''), QStringLiteral("''")); };
    const QByteArray sql =
        QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192 DEFAULT CHARACTER SET %4")
            .arg(quoted(connectionString), quoted(user), quoted(password), characterSet)
            .toLocal8Bit();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr))
        throw DatabaseError(statusText(status), QStringLiteral("Firebird"));
    isc_detach_database(status, &db);
}

} // namespace FirebirdAdmin
