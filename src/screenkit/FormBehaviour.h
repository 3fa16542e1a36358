#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

class HelpHost;
class QMenu;
class QWidget;

// The keyboard and help conventions every form of the main window shares:
// Enter in a field moves on like Tab, F1 opens the manual on the current
// help subject, and a control names its help subject when it is
// right-clicked (before its menu shows), entered or pointed at.
//
// A form (the registry screen, a side panel) makes one, then declares its
// controls: enterMovesOn(edit); f1OpensManual(combo); nameSubject(edit, "...").
class FormBehaviour : public QObject {
    Q_OBJECT
public:
    enum Trigger { RightClick = 0x1, FocusIn = 0x2, MouseOver = 0x4 };
    Q_DECLARE_FLAGS(Triggers, Trigger)
    // What a right click shows after naming the subject: the help menu
    // ("Ajuda"), or the control's own platform menu (a text box's edit menu).
    enum class Menu { Help, Platform };

    // `form` holds the controls; the help menu is its child "PopupMenu1".
    FormBehaviour(QWidget* form, HelpHost& host);

    // Enter is consumed and moves the focus on, like Tab; in a combo box
    // whose list is open Enter still chooses.
    void enterMovesOn(QWidget* control);
    // F1 opens the manual; it names no subject of its own.
    void f1OpensManual(QWidget* control);
    // The control names `subject` on `triggers`. The form itself may name
    // one too: MouseOver then means its background (not its controls), and
    // FocusIn the focus coming from a control of the window outside it.
    void nameSubject(QWidget* control, const QString& subject, Triggers triggers = RightClick,
                     Menu menu = Menu::Help);
    // A right click names the subject and shows a menu of the control's own.
    void nameSubject(QWidget* control, const QString& subject, QMenu* menu);

    QMenu* helpMenu() const { return m_helpMenu; }

    // Moves the focus from `from` to the next control of the form in tab
    // order, skipping hidden, disabled and non-stop controls and the
    // controls of other forms (a side panel open over the registry).
    void focusNext(QWidget* from);

signals:
    // Enter in a control that moves on, just before the focus moves.
    void enterPressed(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* control);
    QWidget* controlOf(QObject* watched) const;
    bool ownControl(QWidget* w) const;
    void rightClick(QWidget* control, QWidget* clicked, const QPoint& pos, QMenu* menu);

    QWidget* m_form;
    HelpHost& m_host;
    QMenu* m_helpMenu;
    QSet<const QObject*> m_enter;
    QSet<const QObject*> m_f1;
    QHash<const QObject*, QString> m_subjects;
    QHash<const QObject*, Triggers> m_triggers;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FormBehaviour::Triggers)
