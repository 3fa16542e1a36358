#include "SearchText.h"

#include "registry/NormalizaNome.h"

#include <QStringList>

namespace SearchText {

QString fold(const QString& text)
{
    return RemoveAcentos(text).toCaseFolded();
}

bool matches(const QString& text, const QString& typed)
{
    const QString folded = fold(text);
    const QStringList words = fold(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (!folded.contains(word))
            return false;
    return true;
}

} // namespace SearchText
