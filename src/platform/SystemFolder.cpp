#include "SystemFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString g_root;

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

namespace SystemFolder {

QString programFolder()
{
    return withSlash(QCoreApplication::applicationDirPath());
}

QString root()
{
    return g_root.isEmpty() ? programFolder() : g_root;
}

void setRoot(const QString& folder)
{
    g_root = folder.isEmpty() ? QString() : withSlash(QDir::cleanPath(folder));
}

QString findName(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(withSlash(folder) + name))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

QString localPath(const QString& systemPath)
{
    QString path = systemPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QString prefix = QStringLiteral("c:/torvanex");
    if (!path.startsWith(prefix, Qt::CaseInsensitive) ||
        (path.size() > prefix.size() && path.at(prefix.size()) != QLatin1Char('/')))
        return path;

    QString result = root();
    const QStringList parts = path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        result += findName(result, parts.at(i));
        if (i + 1 < parts.size())
            result += QLatin1Char('/');
    }
    return result;
}

} // namespace SystemFolder
