#include "ClientLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace ClientLibrary {

namespace {
const QString kDefault = QStringLiteral("gds32.dll");
const QString kLibraryName = QStringLiteral("GDS32.DLL");
} // namespace

QString fromFolderFile(bool fileExists, const QString& firstLine)
{
    if (!fileExists)
        return kDefault;
    QString folder = firstLine.left(MaxFolderLength);
    if (folder.isEmpty())
        return kDefault;
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    return folder + kLibraryName;
}

QString folderOf(const QString& libraryPath)
{
    if (!libraryPath.endsWith(QLatin1Char('\\') + kLibraryName))
        return QString();
    return libraryPath.left(libraryPath.size() - kLibraryName.size() - 1);
}

bool isClientRoot(const QString& localFolder)
{
    const QDir folder(localFolder);
    return QFileInfo(localFolder).isDir() &&
           QFileInfo(folder.filePath(QStringLiteral("firebird.msg"))).isFile() &&
           QFileInfo(folder.filePath(QStringLiteral("firebird.conf"))).isFile();
}

} // namespace ClientLibrary
