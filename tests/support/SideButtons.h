#pragma once

#include <QStringList>

class QWidget;

// The side-register buttons of the main window, which BloqueiaBotoes locks
// and LiberaBotoes unlocks.
namespace SideButtons {

QStringList all();
// The names of the window's side buttons in the given state, for one
// comparison that names every button that differs.
QStringList inState(const QWidget& window, bool enabled);
QStringList locked(const QWidget& window);

} // namespace SideButtons
