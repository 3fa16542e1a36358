#include "Price.h"

#include "platform/Numbers.h"

namespace Price {

double calcula(double custo, double multiplicador, double divisor)
{
    if (divisor == 0)
        divisor = 1;
    const long double product = static_cast<long double>(custo) * static_cast<long double>(multiplicador);
    return static_cast<double>(product / static_cast<long double>(divisor));
}

double recalcula(double custo, double multiplicador, double divisor)
{
    const long double product = static_cast<long double>(custo) * static_cast<long double>(multiplicador);
    if (divisor > 1)
        return static_cast<double>(product / static_cast<long double>(divisor));
    return static_cast<double>(product);
}

bool custoAbaixoDoMinimo(const QString& typed)
{
    double value = 0;
    if (!parseNumber(typed, Numbers::locale(), value))
        return false;
    return value < CustoMinimo;
}

QString mensagemCustoMinimo()
{
    return QStringLiteral("Atenção: O Valor Unitário não pode ser menor que ") + QLatin1Char('"') +
           QStringLiteral("R$ 0.0001") + QLatin1Char('"') + QLatin1Char(',') + QLatin1Char('\r') +
           QStringLiteral("Favor Corrigir!");
}

QString unidadeVenda(const QString& estoque, const QString& venda)
{
    const bool vendaL = venda.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
    if (estoque == QLatin1String("ml") || estoque.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0) {
        if (venda == QLatin1String("mg") || venda.isEmpty())
            return QStringLiteral("ml");
        return venda;
    }
    if (estoque == QLatin1String("g") || estoque == QLatin1String("kg")) {
        if (venda == QLatin1String("ml") || vendaL || venda.isEmpty())
            return QStringLiteral("mg");
    }
    return venda;
}

} // namespace Price
