#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The manual window's position and size, kept in the six-line text file
// "c:\torvanex\Tutorial.ini" between openings:
//
//   POSICAO E FORMATO DO TUTORIAL
//   =============================
//   MARGEM SUPERIOR.......: 200
//   MARGEM ESQUERDA.......: 300
//   ALTURA................: 272
//   LARGURA...............: 513
//
// Each key, colon included, is 23 characters; the value starts at the 25th
// character. Lines end with CR LF. Plain functions: no widgets, no database.
namespace ManualGeometry {

inline const QString SystemPath = QStringLiteral("c:\\torvanex\\Tutorial.ini");
constexpr int KeyLength = 23;

// Outer top, left, height and width of the window, in pixels.
struct Values {
    int top = 200;
    int left = 300;
    int height = 272;
    int width = 513;

    bool operator==(const Values& o) const
    {
        return top == o.top && left == o.left && height == o.height && width == o.width;
    }
    bool operator!=(const Values& o) const { return !(*this == o); }
};

// A decimal integer with an optional sign, blanks around it allowed; nothing
// when the text is anything else or out of range.
std::optional<int> parseValue(const QString& text);

// At least three digits, zero-padded on the left, the minus sign before the
// digits: 72 -> "072", -5 -> "-005", 1234 -> "1234".
QString formatValue(int value);

// Reads the text of a geometry file. Lines whose first 23 characters are not
// one of the four keys are ignored; a later line of a key wins.
//
// The file is only a memory of where the window was, and the window rewrites
// it whole at every closing, so a damaged file must never keep the manual
// from opening: a value line that is missing, or whose value is not a
// decimal integer, leaves that value at its default (200, 300, 272, 513)
// instead of stopping the opening with a conversion error, and the next
// closing writes a sound file again.
Values parse(const QByteArray& text);

// The six lines, each ending with CR LF.
QByteArray format(const Values& values);

// The file at the opening: its values when it exists (defaults when it cannot
// be read); when it does not exist it is created with the default lines and
// the defaults are returned. A failure to create it is left for the closing,
// which writes the file again and reports a failure.
Values load(const QString& path);

// Rewrites the file from scratch (never half-written). Throws AppError with
// a message for the general error report when it cannot be written, for
// example when its folder is missing or read-only.
void save(const QString& path, const Values& values);

// The window placed on the screen's available area: no larger than the
// area nor smaller than the window's minimum, and moved so that it lies
// wholly inside the area. A file with a huge or negative value, or written
// on a larger screen or a screen since removed, thus never makes a window
// larger than the screen or out of reach, and the closing writes sound
// values back.
Values fit(const Values& values, const QRect& available, const QSize& minimum);

// Half of a width, rounded to the nearest integer, an exact half going to the
// even neighbour: 513 -> 256, 515 -> 258.
int half(int width);

} // namespace ManualGeometry
