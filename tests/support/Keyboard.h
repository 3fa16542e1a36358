#pragma once

#include <QString>

class QWidget;

// Keys as a user presses them.

// To the widget that has the focus, as a user's keys go: a grid's cell
// editor once it is open. Each key of a text goes to the widget that has
// the focus when it is pressed.
void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(const QString& text);

// Types a text into the widget as keys, accented letters included.
void typeInto(QWidget* widget, const QString& text);

// Types over the whole text of an editor: a line editor's text selected
// first, then the new text typed, or Delete pressed when it is empty.
void typeOver(QWidget* editor, const QString& text);
