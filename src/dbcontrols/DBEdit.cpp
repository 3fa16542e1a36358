#include "DBEdit.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    m_link.writeText = [this] {
        if (Field* f = m_link.field())
            f->setAsString(text());
    };
    connect(&m_link, &FieldLink::dataChange, this, &DBEdit::reload);
    connect(&m_link, &FieldLink::activeChanged, this, [this] {
        if (m_fixedMaxLength > 0)
            return;
        Field* f = m_link.field();
        const int size = f && f->info().kind == ColumnKind::Text ? f->info().size : 0;
        setMaxLength(size > 0 ? size : 32767);
    });
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.setModified(true); });
}

void DBEdit::setFixedMaxLength(int length)
{
    m_fixedMaxLength = length;
    setMaxLength(length > 0 ? length : 32767);
}

void DBEdit::reload()
{
    Field* f = m_link.field();
    if (!f) {
        setText(QString());
        return;
    }
    setText(m_link.inside() ? f->text() : f->displayText());
    m_link.setModified(false);
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const FieldLink::Entry entry = m_link.focusEntered(event->reason());
    if (entry == FieldLink::Entry::None)
        return;
    if (!m_link.modified())
        reload();
    if (entry == FieldLink::Entry::Returned)
        return;
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::OtherFocusReason)
        selectAll();
    Guarded([this] { emit entered(); });
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_link.focusLeaving(this, event->reason()))
        return;
    if (!m_link.modified())
        reload();
    Guarded([this] { emit exited(); });
    m_link.leaveDone();
}

bool DBEdit::isEditingKey(QKeyEvent* event) const
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord))
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString t = event->text();
    return !t.isEmpty() && t.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && isEditingKey(event) && m_link.active()) {
        bool editing = false;
        Guarded([&] { editing = m_link.edit(); });
        if (!editing || isReadOnly()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Guarded([this] { emit clicked(); });
}

void DBEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Guarded([this] { emit doubleClicked(); });
}
