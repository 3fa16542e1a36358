#pragma once

#include <QString>

// The sale price and unit rules of a raw material, as plain functions.
namespace Price {

// CalculaPreco: (cost x multiplier) / divisor, the product held in extended
// precision and the quotient rounded to a double; a divisor of 0 counts as 1.
double calcula(double custo, double multiplicador, double divisor);

// The whole-register recalculation: divides only by a divisor above 1.
double recalcula(double custo, double multiplicador, double divisor);

// The minimum unit cost.
constexpr double CustoMinimo = 0.0001;
// True when a typed cost is a number below the minimum (an unreadable or
// empty text passes).
bool custoAbaixoDoMinimo(const QString& typed);
QString mensagemCustoMinimo();

// The sale unit after the stock unit changed; the current sale unit when
// nothing changes.
QString unidadeVenda(const QString& unidadeEstoque, const QString& unidadeVenda);

} // namespace Price
