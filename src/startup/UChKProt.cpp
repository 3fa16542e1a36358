#include "UChKProt.h"

#include "platform/Win1252.h"

#include <vector>

namespace UChKProt {

QString CodificaSenha(const QString& text)
{
    const int n = int(text.size());
    if (n > MaxInput)
        return QString();
    if (n == 0)
        return QStringLiteral("");
    std::vector<int> bits;
    bits.reserve(size_t(8 * n));
    for (QChar c : text) {
        int code = Win1252::code(c);
        if (code < 0)
            code = '?';
        for (int b = 7; b >= 0; --b)
            bits.push_back((code >> b) & 1);
    }
    std::vector<int> rotated(bits.begin() + 3, bits.end());
    rotated.insert(rotated.end(), bits.begin(), bits.begin() + 3);

    QString result;
    result.reserve(2 * n);
    for (int group = n - 1; group >= 0; --group) {
        int value = 0;
        for (int b = 0; b < 8; ++b)
            value = (value << 1) | rotated[size_t(group * 8 + b)];
        result += QChar(char16_t('A' + (value >> 4)));
        result += QChar(char16_t('A' + (value & 0x0F)));
    }
    return result;
}

} // namespace UChKProt
