#include "DBComboBox.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), m_link([this] { return currentText(); })
{
    setEditable(true);
    m_link.setSingleLine(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(&m_link, &FieldLink::dataChange, this, &DBComboBox::reload);
    connect(&m_link, &FieldLink::activeChanged, this,
            [this] { lineEdit()->setMaxLength(m_link.maxLength()); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_link.setModified(true); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (m_loading)
            return;
        const QString chosen = itemText(index);
        if (!m_link.startEdit()) {
            reload();
            return;
        }
        showText(chosen);
        m_link.setModified(true);
    });
}

void DBComboBox::setListOnly(bool on)
{
    m_listOnly = on;
    lineEdit()->setReadOnly(on);
}

void DBComboBox::setItems(const QStringList& items)
{
    const QString current = currentText();
    m_loading = true;
    clear();
    addItems(items);
    showText(current);
    m_loading = false;
}

void DBComboBox::showText(const QString& text)
{
    m_loading = true;
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    setEditText(text);
    m_loading = false;
}

void DBComboBox::setTextByUser(const QString& text)
{
    if (!m_link.edit())
        return;
    showText(text);
    m_link.setModified(true);
}

void DBComboBox::reload()
{
    Field* f = m_link.field();
    showText(f ? (m_link.inside() ? f->text() : f->displayText()) : QString());
    m_link.setModified(false);
}

void DBComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    m_link.focusIn(event->reason(), [this] { emit entered(); });
}

void DBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    m_link.focusOut(this, event->reason(), [this] { emit exited(); });
}

bool DBComboBox::refusesKey(const QKeyEvent* event)
{
    return DataLink::isEditingKey(event) && (m_listOnly || (m_link.active() && !m_link.startEdit()));
}

void DBComboBox::keyPressEvent(QKeyEvent* event)
{
    if (refusesKey(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::mousePressEvent(QMouseEvent* event)
{
    QComboBox::mousePressEvent(event);
    Guarded([this] { emit clicked(); });
}

bool DBComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress && refusesKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::MouseButtonPress)
            Guarded([this] { emit clicked(); });
    }
    return QComboBox::eventFilter(watched, event);
}
