#pragma once

#include "MessageBoxes.h"

// The program's message boxes: Qt's standard dialogs, titled like the window.
class QtMessageBoxes : public MessageBoxes {
public:
    void show(const QString& text, Icon icon) override;
    bool confirm(const QString& text) override;
    bool ask(const QString& text) override;
    void beep() override;
};
