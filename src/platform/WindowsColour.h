#pragma once

#include <QColor>
#include <QtGlobal>

// Colours in the Windows encoding the suite stores: red in the low byte, then
// green, then blue; a value 0xFF0000nn names system colour nn.
namespace WindowsColour {

constexpr qint32 ButtonFace = qint32(0xFF00000F);
constexpr qint32 ButtonHighlight = qint32(0xFF000014);
constexpr qint32 White = 0xFFFFFF;
constexpr qint32 GreyBlue = 0xEBE4E2; // red 226, green 228, blue 235

QColor toColor(qint32 value);

} // namespace WindowsColour
