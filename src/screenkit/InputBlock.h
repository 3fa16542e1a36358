#pragma once

#include <QObject>

// Keeps the user's hands off every window while a change that must not be
// interrupted runs on the user-interface thread: keys, clicks, the wheel and
// the close box are thrown away, not delivered after the change, and the
// cursor waits. The screen still repaints: repaint() lets the window paint
// what the change shows (a progress text, a gauge) without letting input in.
class InputBlock : public QObject {
public:
    InputBlock();
    ~InputBlock() override;

    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    // Paints pending changes; input waiting meanwhile is thrown away.
    void repaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
