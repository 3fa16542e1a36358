#include "RenameRules.h"

namespace RenameRules {

const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        {"Alterando CondEsp - Aguarde...", "CondEsp", "substancia"},
        {"Alterando DCB - Aguarde...", "DCB", "descricao"},
        {"Alterando ExcipCor - Aguarde...", "excipcor", "excipientecorr"},
        {"Alterando Excipien - Aguarde...", "excipien", "excipiente"},
        {"Alterando HCH - Aguarde...", "hch", "componente"},
        {"Alterando HDH - Aguarde...", "hdh", "componente"},
        {"Alterando HLM - Aguarde...", "hlm", "componente"},
        {"Alterando HFC - Aguarde...", "hfc", "componente"},
        {"Alterando Movest - Aguarde...", "Movest", "descricao"},
        {"Alterando EstLote - Aguarde...", "estlote", "descricao"},
        {"Alterando CompForm - Aguarde...", "compform", "componente"},
        {"Alterando Compras - Aguarde...", "Compras", "componente"},
        {"Alterando Compedid - Aguarde...", "Compedid", "componente"},
        {"Alterando Incompat - Aguarde...", "incompat", "substancia"},
        {"Alterando Itens - Aguarde...", "itens", "descricao"},
        {"Alterando ItensAss - Aguarde...", "itensass", "substancia"},
        {"Alterando Perdas - Aguarde...", "perdas", "componente"},
        {"Alterando Sinonimo - Aguarde...", "sinonimo", "apelido"},
    };
    return all;
}

QString statement(const Step& step)
{
    const QString column = QString::fromLatin1(step.column);
    return QStringLiteral("Update %1 set %2 = ? where %2 = ?").arg(QString::fromLatin1(step.table), column);
}

QString finishing()
{
    return QStringLiteral("FINALIZANDO...");
}

QString refusal(const QString& newName)
{
    if (newName.trimmed().isEmpty())
        return QStringLiteral("Digite a nova descrição do componente.");
    if (newName.size() > MaxLength)
        return QStringLiteral("A descrição pode ter no máximo %1 caracteres; a digitada tem %2.")
            .arg(MaxLength)
            .arg(newName.size());
    return QString();
}

QString duplicateMessage(const QString& newName, const QString& code)
{
    return QStringLiteral("Já existe um componente com a descrição \"%1\" (código %2). "
                          "Digite outra descrição.")
        .arg(newName, code);
}

} // namespace RenameRules
