#include "NormalizaNome.h"

namespace {

QChar lowerAscii(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(char16_t(c.unicode() + 32)) : c;
}

QChar upperAscii(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(char16_t(c.unicode() - 32)) : c;
}

} // namespace

QString RemoveAcentos(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        switch (c.unicode()) {
        case 192:
        case 193:
        case 194:
        case 195:
        case 224:
        case 225:
        case 226:
        case 227:
            c = QLatin1Char('a');
            break;
        case 199:
        case 231:
            c = QLatin1Char('c');
            break;
        case 201:
        case 202:
        case 233:
        case 234:
            c = QLatin1Char('e');
            break;
        case 205:
        case 237:
            c = QLatin1Char('i');
            break;
        case 209:
        case 241:
            c = QLatin1Char('n');
            break;
        case 211:
        case 212:
        case 213:
        case 243:
        case 244:
        case 245:
            c = QLatin1Char('o');
            break;
        case 218:
        case 219:
        case 220:
        case 250:
        case 251:
        case 252:
            c = QLatin1Char('u');
            break;
        default:
            break;
        }
    }
    return result;
}

QString NormalizaNome(const QString& text)
{
    QString s = text;
    for (QChar& c : s)
        c = lowerAscii(c);
    if (!s.isEmpty())
        s[0] = upperAscii(s.at(0));
    if (s.size() >= 10) {
        QString head = s.left(8);
        for (QChar& c : head)
            c = lowerAscii(c);
        if (head == QLatin1String("vitamina"))
            s[9] = upperAscii(s.at(9));
    }
    s = RemoveAcentos(s);
    s.replace(QLatin1Char('\''), QLatin1Char(' '));
    return s;
}
