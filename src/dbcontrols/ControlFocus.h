#pragma once

#include <Qt>

namespace ControlFocus {

// Focus changes that enter or leave a control. A context menu, a message
// box or another application taking the focus for a while is not one: the
// control is neither left nor entered again.
inline bool isRealMove(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace ControlFocus
