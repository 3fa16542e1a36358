#include "FormBehaviour.h"

#include "HelpHost.h"
#include "dbcontrols/DataLink.h"
#include "platform/MessageBoxes.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Marks a widget that has conventions of its own (a side panel inside the
// registry screen): its controls are not the outer form's.
const char* const kFormProperty = "formBehaviour";

} // namespace

FormBehaviour::FormBehaviour(QWidget* form, HelpHost& host) : QObject(form), m_form(form), m_host(host)
{
    form->setProperty(kFormProperty, true);
    m_helpMenu = new QMenu(form);
    m_helpMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* ajuda = m_helpMenu->addAction(QStringLiteral("Ajuda"));
    ajuda->setObjectName(QStringLiteral("ManualdeOperao1"));
    connect(ajuda, &QAction::triggered, this, [this] { Guarded([this] { m_host.abreManual(); }); });
}

void FormBehaviour::watch(QWidget* control)
{
    control->installEventFilter(this);
    // A combo box's line edit gets the keys first; it stands for its combo.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
    // A scroll area's viewport gets the mouse, right clicks included; it
    // stands for its area.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        area->viewport()->installEventFilter(this);
}

QWidget* FormBehaviour::controlOf(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
        return combo;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
        return area;
    return w;
}

void FormBehaviour::enterMovesOn(QWidget* control)
{
    m_enter.insert(control);
    watch(control);
}

void FormBehaviour::f1OpensManual(QWidget* control)
{
    m_f1.insert(control);
    watch(control);
}

void FormBehaviour::nameSubject(QWidget* control, const QString& subject, Triggers triggers, Menu menu)
{
    m_subjects.insert(control, subject);
    m_triggers.insert(control, triggers);
    watch(control);
    if (triggers & MouseOver) {
        control->setMouseTracking(true);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
            area->viewport()->setMouseTracking(true);
            area->viewport()->installEventFilter(this);
        }
    }
    if (control == m_form && (triggers & FocusIn)) {
        // The focus entering the form from another control of the window;
        // not its return from a menu, a message box or another window.
        connect(qApp, &QApplication::focusChanged, this, [this, control](QWidget* old, QWidget* now) {
            const auto inside = [control](QWidget* w) {
                return w && (w == control || control->isAncestorOf(w));
            };
            if (inside(now) && old && old->window() == control->window() && !inside(old))
                m_host.setAssuntoAjuda(m_subjects.value(control));
        });
    }
    if (!(triggers & RightClick))
        return;
    if (menu == Menu::Help)
        nameSubject(control, subject, m_helpMenu);
    else
        control->setContextMenuPolicy(Qt::DefaultContextMenu); // the event filter names the subject
}

void FormBehaviour::nameSubject(QWidget* control, const QString& subject, QMenu* menu)
{
    m_subjects.insert(control, subject);
    m_triggers[control] |= RightClick;
    watch(control);
    QList<QWidget*> clickable{control};
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        clickable << combo->lineEdit();
    for (QWidget* w : clickable) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, control, w, menu](const QPoint& pos) { rightClick(control, w, pos, menu); });
    }
}

void FormBehaviour::rightClick(QWidget* control, QWidget* clicked, const QPoint& pos, QMenu* menu)
{
    m_host.setAssuntoAjuda(m_subjects.value(control));
    menu->popup(clicked->mapToGlobal(pos));
}

bool FormBehaviour::ownControl(QWidget* w) const
{
    if (!m_form->isAncestorOf(w))
        return false;
    for (QWidget* p = w->parentWidget(); p && p != m_form; p = p->parentWidget())
        if (p->property(kFormProperty).toBool())
            return false;
    return true;
}

void FormBehaviour::focusNext(QWidget* from)
{
    QWidget* w = from;
    for (int guard = 0; guard < 500; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == from)
            return;
        if (!ownControl(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->focusProxy())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

bool FormBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* control = controlOf(watched);
    if (!control)
        return false;
    const Triggers triggers = m_triggers.value(control);
    switch (event->type()) {
    case QEvent::ContextMenu:
        // Controls that keep their own platform menu name the subject first.
        if ((triggers & RightClick) && control->contextMenuPolicy() == Qt::DefaultContextMenu)
            m_host.setAssuntoAjuda(m_subjects.value(control));
        return false;
    case QEvent::FocusIn:
        if ((triggers & FocusIn) && control != m_form &&
            DataLink::isRealFocusMove(static_cast<QFocusEvent*>(event)->reason()))
            m_host.setAssuntoAjuda(m_subjects.value(control));
        return false;
    case QEvent::MouseMove:
        if (triggers & MouseOver) {
            // Moves over the form's controls reach the form too; only its
            // background names the form's subject.
            if (control != m_form || !m_form->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                m_host.setAssuntoAjuda(m_subjects.value(control));
        }
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && m_f1.contains(control)) {
        Guarded([this] { m_host.abreManual(); });
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_enter.contains(control)) {
        if (auto* c = qobject_cast<QComboBox*>(control); c && c->view() && c->view()->isVisible())
            return false; // Enter chooses in an open list
        emit enterPressed(control);
        focusNext(control);
        return true;
    }
    return false;
}
