#pragma once

#include <QString>
#include <QVariantList>

// How a name is found by its beginning. The register stores names in their
// canonical form and finds them case-sensitively; a "%" or "_" typed in the
// text keeps its LIKE meaning (any run of characters, any one character).
//
// Firebird finds a STARTING WITH range on the name's index, while a
// "LIKE ? || '%'" walks the whole index, so a plain text is sought with
// STARTING WITH (the same rows), and only a text with wildcards with LIKE,
// narrowed to the literal part before its first wildcard. Every value is a
// bound parameter.
namespace NameSearch {

struct Condition {
    QString sql; // to join with "and"
    QVariantList params;
};

// The condition on `column` for the values that begin with `text`.
Condition beginsWith(const QString& column, const QString& text);

// The longest text a condition binds: a text of more characters finds
// nothing.
constexpr int MaxText = 1000;

} // namespace NameSearch
