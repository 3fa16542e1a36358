#pragma once

#include <QFrame>
#include <QPointer>

class FormBehaviour;
class QAbstractButton;
class SidePanelHost;

// The base of every panel that opens over the registry screen: the side
// registers, the search and the price panels. A panel is created hidden,
// with its object name and its fixed bounds, and talks to the main window
// only through its SidePanelHost.
//
// open() places the panel at its bounds and shows it. While it is open the
// panel keeps the side-register buttons locked (BloqueiaBotoes; a panel can
// be told not to lock them) and, when it has a cancel button of its own,
// holds the window's Esc button. Closing it, with QWidget::close() (from
// its own button, say), unlocks the buttons (LiberaBotoes) and gives the
// Esc button back to whoever had it.
//
// A concrete panel builds its controls in its constructor, declares their
// Enter, F1 and help subjects on form(), and overrides the hooks it needs.
class SidePanel : public QFrame {
    Q_OBJECT
public:
    SidePanel(SidePanelHost& host, const QString& objectName, const QRect& bounds, QWidget* parent);

    void open();
    bool isOpen() const { return m_open; }
    QRect bounds() const { return m_bounds; }

    // The window calls these on every panel, open or not.
    // The registry switched to edit mode (ModoEdicao) or to browse mode (ModoConsulta).
    virtual void modeChanged(bool /*editing*/) {}
    // The raw-material list moved to another material.
    virtual void materialChanged() {}

protected:
    SidePanelHost& host() const { return m_host; }
    // Enter, F1 and the help subjects of the panel's controls.
    FormBehaviour& form() const { return *m_form; }

    // Side registers lock the side-register buttons while open; a panel
    // opened over another panel, or by a menu, does not.
    void setLocksButtons(bool locks) { m_locksButtons = locks; }
    // The button Esc presses while the panel is open; nullptr: Esc presses
    // nothing. Set while open, it takes effect at once.
    void setCancelButton(QAbstractButton* button);
    // The subject the mouse over the panel's background names.
    void setHelpSubject(const QString& subject);
    // Esc presses no button of the window until giveBackEsc(): a control of
    // the panel takes the key itself. Giving it back restores the window's
    // button, unless another one was set meanwhile. Either one twice in a
    // row does nothing more.
    void holdEsc();
    void giveBackEsc();

    // A column of the current material (Componentes); empty when there is
    // no current material.
    QString material(const char* column) const;

    // After the panel is shown; open() on an open panel calls it again.
    virtual void opened() {}
    // Before the panel hides.
    virtual void closing() {}

    void closeEvent(QCloseEvent* event) override;

private:
    SidePanelHost& m_host;
    FormBehaviour* m_form;
    QRect m_bounds;
    bool m_open = false;
    bool m_locksButtons = true;
    bool m_holdsCancel = false;
    QPointer<QAbstractButton> m_cancelButton;
    QPointer<QAbstractButton> m_previousCancel;
    bool m_holdsEsc = false;
    QPointer<QAbstractButton> m_escBefore; // the window's Esc button, while the panel holds Esc
};
