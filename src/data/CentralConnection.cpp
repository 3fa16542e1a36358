#include "CentralConnection.h"

#include "SqlConnection.h"
#include "data/firebird/FbError.h"
#include "platform/AppError.h"
#include "platform/LocalFile.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemFolder.h"
#include "startup/ClientLibrary.h"
#include "startup/ConnectionMessage.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_pathOverride;
CentralConnection::Timeouts g_timeouts;
} // namespace

namespace CentralConnection {

void setPathOverride(const QString& path)
{
    g_pathOverride = path;
}

QString databasePath()
{
    return g_pathOverride.isEmpty() ? CentralDatabasePath : g_pathOverride;
}

void setTimeouts(const Timeouts& timeouts)
{
    g_timeouts = timeouts;
}

Timeouts timeouts()
{
    return g_timeouts;
}

QString applyClientLibraryRule()
{
    const QString fileName = SystemFolder::localPath(ClientLibraryFile);
    const bool exists = QFileInfo::exists(fileName);
    QString firstLine;
    if (exists) {
        const LocalFile::Contents file = LocalFile::readSmall(fileName, 64 * 1024);
        if (!file.read())
            throw AppError(QStringLiteral("Não foi possível ler o arquivo %1: %2.")
                               .arg(QDir::toNativeSeparators(fileName), file.failure));
        QByteArray line = file.bytes;
        for (const char end : {'\n', '\r'})
            if (const qsizetype at = line.indexOf(end); at >= 0)
                line.truncate(at);
        firstLine = QString::fromLocal8Bit(line);
    }
    const QString library = ClientLibrary::fromFolderFile(exists, firstLine);
    const QString folder = ClientLibrary::folderOf(library);
    if (!folder.isEmpty()) {
        const QString local = SystemFolder::localPath(folder);
        if (ClientLibrary::isClientRoot(local))
            qputenv("FIREBIRD", QDir::cleanPath(local).toLocal8Bit());
    }
    return library;
}

void setUp(SqlConnection& connection, const QString& ip)
{
    // A folder file that cannot be read is reported; the default client is used.
    try {
        applyClientLibraryRule();
    } catch (const std::exception& e) {
        ReportError(e);
    }
    connection.close();
    connection.setDatabase(ip + QLatin1Char(':') + databasePath());
    connection.setTimeouts(g_timeouts.connectSeconds, g_timeouts.requestSeconds,
                           g_timeouts.abortGraceSeconds);
    try {
        connection.open();
    } catch (const FbError& e) {
        // A server that did not answer in time is said so; the client's own
        // text ends the message.
        const QString text = e.isTimeout() ? SqlConnection::noAnswerText(e.timeoutSeconds()) +
                                                 QStringLiteral(". Motivo: ") + e.reason()
                                           : e.message();
        throw StartupFailure{MensagemFalhaConexao(ip, e.className(), text)};
    } catch (const DatabaseError& e) {
        throw StartupFailure{MensagemFalhaConexao(ip, e.className(), e.message())};
    }
}

} // namespace CentralConnection
