#pragma once

#include "MessageBoxes.h"

// The program's message boxes: Qt's standard dialogs, titled with the
// program's name (the application's name when none is given).
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(const QString& title = QString());

    void show(const QString& text, Icon icon) override;
    bool confirm(const QString& text) override;
    bool ask(const QString& text) override;
    void beep() override;

private:
    QString title() const;

    QString m_title;
};
