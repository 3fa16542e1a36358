#include "WindowsColour.h"

#include <QApplication>
#include <QPalette>

namespace WindowsColour {

QColor toColor(qint32 value)
{
    const quint32 v = quint32(value);
    if ((v >> 24) == 0xFF) {
        const QPalette p = QApplication::palette();
        switch (v & 0xFF) {
        case 0x05:
            return p.color(QPalette::Base); // window
        case 0x08:
            return p.color(QPalette::Text); // window text
        case 0x0D:
            return p.color(QPalette::Highlight);
        case 0x0E:
            return p.color(QPalette::HighlightedText);
        case 0x0F:
            return p.color(QPalette::Button); // button face
        case 0x10:
            return p.color(QPalette::Mid); // button shadow
        case 0x12:
            return p.color(QPalette::ButtonText);
        case 0x14:
            return p.color(QPalette::Light); // button highlight
        case 0x17:
            return p.color(QPalette::ToolTipText);
        case 0x18:
            return p.color(QPalette::ToolTipBase);
        default:
            return p.color(QPalette::Window);
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace WindowsColour
