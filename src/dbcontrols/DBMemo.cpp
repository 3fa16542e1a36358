#include "DBMemo.h"

#include "data/ClientDataSet.h"

#include <QFocusEvent>
#include <QKeyEvent>

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link([this] { return storedText(); })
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
    QString text = f ? f->asString() : QString();
    // Texts written on Windows by the suite's other programs end their lines
    // with CR LF; the editor works with LF and gives them back as they came.
    m_crlf = text.contains(QLatin1String("\r\n"));
    if (m_crlf)
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text != toPlainText())
        setPlainText(text);
    m_loading = false;
    m_link.setModified(false);
}

QString DBMemo::storedText() const
{
    QString text = toPlainText();
    if (m_crlf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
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
