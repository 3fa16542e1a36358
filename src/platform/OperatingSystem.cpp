#include "OperatingSystem.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <pwd.h>
#include <unistd.h>

namespace OperatingSystem {

QString logonName()
{
    QString name;
    if (const passwd* pw = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"));
    return name.left(49);
}

QString commandLine(const QString& program, const QStringList& arguments)
{
    QString line = program;
    for (const QString& argument : arguments)
        line += QLatin1Char(' ') + argument;
    return line;
}

bool ExecutaPrograma(const QString& program, const QStringList& arguments)
{
    if (commandLine(program, arguments).size() > MaxCommandLine)
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace OperatingSystem
