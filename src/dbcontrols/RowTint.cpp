#include "RowTint.h"

#include "DBGrid.h"

#include <QStyleOptionViewItem>
#include <QToolTip>

namespace RowTint {

void GradeComponentesDrawColumnCell(int recNo, bool selected, QStyleOptionViewItem& option)
{
    if (recNo % 2 != 0)
        return;
    const QPalette tooltip = QToolTip::palette();
    if (selected) {
        // The selected row is painted in the highlight colours, in every
        // state of the window.
        option.palette.setColor(QPalette::Highlight, QColor(255, 255, 151));
        option.palette.setColor(QPalette::HighlightedText, tooltip.color(QPalette::ToolTipText));
    } else {
        option.backgroundBrush = tooltip.brush(QPalette::ToolTipBase);
    }
}

void apply(DBGrid& grid)
{
    grid.rowStyle = GradeComponentesDrawColumnCell;
}

} // namespace RowTint
