#include "DBMemo.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    m_link.writeText = [this] {
        if (Field* f = m_link.field())
            f->setAsString(toPlainText());
    };
    connect(&m_link, &FieldLink::dataChange, this, &DBMemo::reload);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_link.setModified(true);
        emit changed();
    });
}

void DBMemo::reload()
{
    m_loading = true;
    Field* f = m_link.field();
    const QString text = f ? f->asString() : QString();
    if (text != toPlainText())
        setPlainText(text);
    m_loading = false;
    m_link.setModified(false);
}

bool DBMemo::startEdit()
{
    if (isReadOnly() || !m_link.active())
        return !isReadOnly();
    bool editing = false;
    Guarded([&] { editing = m_link.edit(); });
    return editing;
}

void DBMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (m_link.focusEntered(event->reason()) == FieldLink::Entry::Entered)
        Guarded([this] { emit entered(); });
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!m_link.focusLeaving(this, event->reason()))
        return;
    Guarded([this] { emit exited(); });
    m_link.leaveDone();
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    const bool editingKey =
        (!t.isEmpty() &&
         (t.at(0).isPrint() || t.at(0) == QLatin1Char('\r') || t.at(0) == QLatin1Char('\t')) &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) ||
        event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (editingKey && !startEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    if (startEdit())
        QPlainTextEdit::insertFromMimeData(source);
}
