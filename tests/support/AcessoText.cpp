#include "AcessoText.h"

QString acesso(QChar position2, QChar position24)
{
    QString text(100, QLatin1Char(' '));
    text[1] = position2;
    text[23] = position24;
    return text;
}
