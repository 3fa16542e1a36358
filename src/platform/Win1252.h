#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte character set of every text the system
// stores: configuration files, geometry file and database names.
namespace Win1252 {

QString decode(const QByteArray& bytes);
// Characters outside the set become '?'.
QByteArray encode(const QString& text);
// The Windows-1252 code of a character, or -1 when the set lacks it.
int code(QChar c);
QChar character(int code);

} // namespace Win1252
