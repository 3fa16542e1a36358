#include "QtMessageBoxes.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcessEnvironment>

namespace {

QMessageBox::Icon qtIcon(MessageBoxes::Icon icon)
{
    switch (icon) {
    case MessageBoxes::Icon::Information:
        return QMessageBox::Information;
    case MessageBoxes::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBoxes::Icon::Error:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

// Headless runs of the whole program (the end-to-end tests) name a file in
// TORVANEX_TEST_MESSAGES: boxes are then written there and answered with
// their default button instead of being shown.
bool traced(const QString& kind, const QString& text)
{
    static const QString file =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("TORVANEX_TEST_MESSAGES"));
    if (file.isEmpty())
        return false;
    QFile out(file);
    if (out.open(QIODevice::Append)) {
        out.write((kind + QLatin1Char('\t') + text).toUtf8());
        out.write("\n\x1e\n");
    }
    return true;
}

} // namespace

QtMessageBoxes::QtMessageBoxes(const QString& title) : m_title(title) {}

QString QtMessageBoxes::title() const
{
    return m_title.isEmpty() ? QCoreApplication::applicationName() : m_title;
}

void QtMessageBoxes::show(const QString& text, Icon icon)
{
    if (traced(icon == Icon::Error ? QStringLiteral("error") : QStringLiteral("message"), text))
        return;
    QMessageBox box(qtIcon(icon), title(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtMessageBoxes::confirm(const QString& text)
{
    if (traced(QStringLiteral("confirm"), text))
        return false;
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    return box.exec() == QMessageBox::Ok;
}

bool QtMessageBoxes::ask(const QString& text)
{
    if (traced(QStringLiteral("ask"), text))
        return false;
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    return box.exec() == QMessageBox::Yes;
}

void QtMessageBoxes::beep()
{
    QApplication::beep();
}
