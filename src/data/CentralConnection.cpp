#include "CentralConnection.h"

#include "SqlConnection.h"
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
    try {
        connection.open();
    } catch (const DatabaseError& e) {
        throw StartupFailure{MensagemFalhaConexao(ip, e.className(), e.message())};
    }
}

} // namespace CentralConnection
