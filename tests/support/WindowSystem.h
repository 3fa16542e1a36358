#pragma once

#include <QString>
#include <QStringList>

// What the X window system holds of a program's windows, read as any other
// client (a window manager) reads it, with xprop and xwininfo (x11-utils),
// and the keyboard of that display (xdotool), for driving a program that
// runs in a process of its own.
// The tests that use it run on an X server of their own: tvx_add_test(...
// X11) in tests/CMakeLists.txt.
namespace WindowSystem {

// The title a window manager shows for the window: its _NET_WM_NAME, as
// the program handed it over. Null when the window has none.
QString title(quint64 window);

// The titles of a program's shown top-level windows (those that carry its
// process id), in the order the server lists them.
QStringList titlesOf(qint64 processId);

// Presses keys on the display's keyboard, as xdotool names them ("Tab",
// "ctrl+a"), or types text; the window with the focus gets them. Returns
// whether xdotool ran.
bool pressKeys(const QStringList& keys);
bool typeText(const QString& text);

} // namespace WindowSystem
