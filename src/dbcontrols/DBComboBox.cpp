#include "DBComboBox.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    m_link.writeText = [this] {
        if (Field* f = m_link.field())
            f->setAsString(currentText());
    };
    connect(&m_link, &FieldLink::dataChange, this, &DBComboBox::reload);
    connect(&m_link, &FieldLink::activeChanged, this, [this] {
        Field* f = m_link.field();
        const int size = f && f->info().kind == ColumnKind::Text ? f->info().size : 0;
        lineEdit()->setMaxLength(size > 0 ? size : 32767);
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_link.setModified(true); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (m_loading)
            return;
        const QString chosen = itemText(index);
        bool editing = false;
        Guarded([&] { editing = m_link.edit(); });
        if (!editing) {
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
    if (m_link.focusEntered(event->reason()) == FieldLink::Entry::Entered)
        Guarded([this] { emit entered(); });
}

void DBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (!m_link.focusLeaving(this, event->reason()))
        return;
    Guarded([this] { emit exited(); });
    m_link.leaveDone();
}

void DBComboBox::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    const bool typing =
        !t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if ((typing || deleting) && m_listOnly) {
        event->accept(); // a list-only combo takes no typed text
        return;
    }
    if ((typing || deleting) && m_link.active()) {
        bool editing = false;
        Guarded([&] { editing = m_link.edit(); });
        if (!editing) {
            event->accept();
            return;
        }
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
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString t = key->text();
            const bool typing = !t.isEmpty() && t.at(0).isPrint() &&
                                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            const bool deleting = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                                  key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut);
            if (typing || deleting) {
                if (m_listOnly)
                    return true;
                if (m_link.active()) {
                    bool editing = false;
                    Guarded([&] { editing = m_link.edit(); });
                    if (!editing)
                        return true;
                }
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            Guarded([this] { emit clicked(); });
        }
    }
    return QComboBox::eventFilter(watched, event);
}
