#include "CentralConnection.h"

#include "SqlConnection.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemFolder.h"
#include "startup/ClientLibrary.h"
#include "startup/ConnectionMessage.h"

#include <QDir>
#include <QFile>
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
    QFile file(fileName);
    const bool exists = file.exists();
    QString firstLine;
    if (exists) {
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                               .arg(ClientLibraryFile, file.errorString()));
        firstLine = QString::fromLocal8Bit(file.readLine());
        while (firstLine.endsWith(QLatin1Char('\n')) || firstLine.endsWith(QLatin1Char('\r')))
            firstLine.chop(1);
    }
    const QString library = ClientLibrary::fromFolderFile(exists, firstLine);
    const QString folder = ClientLibrary::folderOf(library);
    if (!folder.isEmpty()) {
        const QString local = SystemFolder::localPath(folder);
        if (QFileInfo(local).isDir())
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
