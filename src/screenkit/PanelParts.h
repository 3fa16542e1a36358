#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The plain controls the screens' panels are built of, each a child of its
// panel, named (its object name; none when empty) and placed at the fixed
// bounds of the panel's layout.
namespace PanelParts {

// What Enter does on a focused button: presses it (autoDefault), as on most
// of the system's forms, or passes on to the panel; a click and Space always
// press it.
enum class OnEnter { Press, PassOn };

QPushButton* button(QWidget* panel, const QString& name, const QString& caption, const QRect& bounds,
                    OnEnter enter);
QLabel* label(QWidget* panel, const QString& name, const QString& text, const QRect& bounds);

// The control's own font in bold, its size scaled.
void setBold(QWidget* control, qreal scale = 1);

} // namespace PanelParts
