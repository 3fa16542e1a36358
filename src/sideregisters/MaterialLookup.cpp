#include "MaterialLookup.h"

#include "NameListRules.h"
#include "data/DataModules.h"
#include "platform/MessageBoxes.h"

namespace MaterialLookup {

QString throughSynonym(TDM& dm, const QString& name, const QString& typed)
{
    ScratchQuery* q = dm.SQLQuery1;
    q->close();
    q->setSql(QStringLiteral("select APELIDO, CODIGO from SINONIMO where APELIDO = ?"), {name});
    q->open();
    if (q->asString(QStringLiteral("APELIDO")) != name) {
        q->close();
        return name;
    }
    const QString code = q->asString(QStringLiteral("CODIGO"));
    q->close();
    q->setSql(QStringLiteral("Select Codigo, Componente from Componen where Codigo = ?"), {code});
    q->open();
    const bool found = !q->isEmpty() && q->asString(QStringLiteral("Codigo")) == code;
    const QString description = q->asString(QStringLiteral("Componente"));
    q->close();
    if (found)
        return description;
    MessageBoxes::current().show(NameListRules::synonymWithoutMaterial(code, typed));
    return NameListRules::fitted(code);
}

std::optional<Material> described(TDM& dm, const QString& description)
{
    ScratchQuery* q = dm.SQLQuery1;
    q->close();
    q->setSql(QStringLiteral("Select Codigo, Componente, Unid from Componen where Componente = ?"),
              {description});
    q->open();
    std::optional<Material> found;
    if (!q->isEmpty() && q->asString(QStringLiteral("Componente")) == description)
        found =
            Material{q->asString(QStringLiteral("Codigo")), description, q->asString(QStringLiteral("Unid"))};
    q->close();
    return found;
}

} // namespace MaterialLookup
