#pragma once

class DBGrid;
class QStyleOptionViewItem;

// The row tint of the register's lists: every second record stands out, so
// a line is easy to follow across a wide grid. The record number within the
// grid's dataset decides, not the line on screen:
// - even record, selected: light yellow (RGB 255, 255, 151) under the
//   system's tooltip text colour;
// - even record, not selected: the system's tooltip background under the
//   grid's own text colour;
// - odd record: the grid's normal colours.
// The materials table, the associated items and the incompatibilities use it.
namespace RowTint {

// The rule for one cell of record recNo (from 1), as a grid's row style.
void GradeComponentesDrawColumnCell(int recNo, bool selected, QStyleOptionViewItem& option);

// Gives a grid the tint.
void apply(DBGrid& grid);

} // namespace RowTint
