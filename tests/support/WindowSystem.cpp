#include "WindowSystem.h"

#include <QProcess>
#include <QRegularExpression>

namespace WindowSystem {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromLatin1(process.readAllStandardOutput());
}

// One property of a window as xprop prints it with the format given.
QString property(quint64 window, const QString& name, const QString& format)
{
    const QString text = run(QStringLiteral("xprop"),
                             {QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype"),
                              QStringLiteral("-f"), name, format, QStringLiteral("=$0+\\n"), name});
    const QString prefix = name + QLatin1Char('=');
    if (!text.startsWith(prefix))
        return QString();
    return text.mid(prefix.size()).trimmed();
}

} // namespace

QString title(quint64 window)
{
    // The bytes as numbers: no quoting or locale of xprop's own in the way.
    const QString numbers = property(window, QStringLiteral("_NET_WM_NAME"), QStringLiteral("8c"));
    if (numbers.isEmpty())
        return QString();
    QByteArray bytes;
    for (const QString& n : numbers.split(QStringLiteral(", ")))
        bytes.append(char(n.toInt()));
    return QString::fromUtf8(bytes);
}

QStringList titlesOf(qint64 processId)
{
    QStringList titles;
    static const QRegularExpression child(QStringLiteral("^\\s+(\\d+) [\"(]"));
    const QString tree = run(QStringLiteral("xwininfo"),
                             {QStringLiteral("-root"), QStringLiteral("-children"), QStringLiteral("-int")});
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = child.match(line);
        if (!m.hasMatch())
            continue;
        const quint64 window = m.captured(1).toULongLong();
        if (property(window, QStringLiteral("_NET_WM_PID"), QStringLiteral("32c")) !=
            QString::number(processId))
            continue;
        if (!run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
                 .contains(QStringLiteral("IsViewable")))
            continue;
        titles << title(window);
    }
    return titles;
}

bool pressKeys(const QStringList& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys) == 0;
}

bool typeText(const QString& text)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), text}) == 0;
}

} // namespace WindowSystem
