#pragma once

#include <QString>

// Texts the tools' search boxes compare: without accents and letter case,
// so "fusao" finds "Ponto de fusão".
namespace SearchText {

QString fold(const QString& text);
// `text` holds every word of `typed`, in any order.
bool matches(const QString& text, const QString& typed);

} // namespace SearchText
