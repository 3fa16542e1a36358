#include "ClientLibrary.h"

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

} // namespace ClientLibrary
