#pragma once

#include <QWidget>

class QLineEdit;

// A top-level test window holding one control, with an unbound line editor
// under it to take the focus away from the control.
class ControlWindow : public QWidget {
public:
    // The control becomes the window's child.
    explicit ControlWindow(QWidget* control);

    QLineEdit* other() const { return m_other; }

    // Shows the window; whether it became the active one.
    bool showActive();

private:
    QLineEdit* m_other;
};
