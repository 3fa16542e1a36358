#include "Keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

void keyOf(QWidget* widget, QChar ch)
{
    if (ch.unicode() < 128)
        QTest::keyClick(widget, ch.toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

void key(int k, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(k), modifiers);
}

void type(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        keyOf(target, ch);
    }
}

void typeInto(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        keyOf(widget, ch);
}

void typeOver(QWidget* editor, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
}
