#include "DBEdit.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), m_link([this] { return text(); })
{
    m_link.setFullValueWhileFocused(true);
    m_link.setSingleLine(true);
    connect(&m_link, &FieldLink::dataChange, this, &DBEdit::reload);
    connect(&m_link, &FieldLink::activeChanged, this, [this] { setMaxLength(typingLimit()); });
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.setModified(true); });
}

void DBEdit::setFixedMaxLength(int length)
{
    m_fixedMaxLength = length;
    setMaxLength(typingLimit());
}

int DBEdit::typingLimit() const
{
    return m_fixedMaxLength > 0 ? m_fixedMaxLength : m_link.maxLength();
}

void DBEdit::reload()
{
    Field* f = m_link.field();
    if (!f) {
        setText(QString());
        return;
    }
    const QString text = m_link.inside() ? f->text() : f->displayText();
    // The limit is for typing: a longer stored value is shown whole.
    setMaxLength(std::max(typingLimit(), int(text.size())));
    setText(text);
    m_link.setModified(false);
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    m_link.focusIn(reason, [this, reason] {
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::OtherFocusReason)
            selectAll(); // the reload dropped the selection the focus made
        emit entered();
    });
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_link.focusOut(this, event->reason(), [this] { emit exited(); });
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    // The record rules may make the editor read-only as the edit starts.
    if (!isReadOnly() && DataLink::isEditingKey(event) && m_link.active() &&
        (!m_link.startEdit() || isReadOnly())) {
        event->accept();
        return;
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
