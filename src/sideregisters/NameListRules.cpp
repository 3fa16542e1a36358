#include "NameListRules.h"

namespace NameListRules {

bool namesNothing(const QString& name)
{
    return name.isEmpty() || name.at(0) == QLatin1Char(' ');
}

QString fitted(const QString& name)
{
    return name.left(NameWidth);
}

QString synonymIsMaterial(const QString& synonym)
{
    return QStringLiteral("\"%1\" é um componente já cadastrado e não pode ser usado como sinônimo de outro "
                          "componente")
        .arg(synonym);
}

QString synonymNotStored(const QString& synonym, const QString& material)
{
    return QStringLiteral("Não foi possível cadastrar <%1> como sinônimo de %2").arg(synonym, material);
}

QString synonymWithoutMaterial(const QString& code, const QString& typed)
{
    return QStringLiteral(
               "Erro nos dados. Não encontrei o Código %1 de SINONIMOS (apelido: %2) no Cadastro de "
               "DM.Componentes.")
        .arg(code, typed);
}

QString selfIncompatible()
{
    return QStringLiteral("Uma substância não pode ser incompatível com ela mesma.");
}

} // namespace NameListRules
