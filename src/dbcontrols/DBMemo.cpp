#include "DBMemo.h"

#include "data/ClientDataSet.h"

#include <QFocusEvent>
#include <QKeyEvent>

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link([this] { return toPlainText(); })
{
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

bool DBMemo::mayChange()
{
    return !isReadOnly() && (!m_link.active() || m_link.startEdit());
}

void DBMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_link.focusIn(event->reason(), [this] { emit entered(); });
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_link.focusOut(this, event->reason(), [this] { emit exited(); });
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    if (DataLink::isEditingKey(event, DataLink::Lines::Many) && !mayChange()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    if (mayChange())
        QPlainTextEdit::insertFromMimeData(source);
}
