#include "Accounts.h"

#include "data/SqlConnection.h"
#include "platform/AppError.h"
#include "startup/AccessRights.h"
#include "startup/UChKProt.h"

namespace Accounts {

void addUser(SqlConnection& c, const User& user)
{
    const QString name = AccessRights::upper(user.name);
    const QString password = AccessRights::upper(user.password);
    if (name.isEmpty() || name.size() > 15)
        throw AppError(QStringLiteral("O nome do usuário deve ter de 1 a 15 caracteres."));
    if (password.size() > 6)
        throw AppError(QStringLiteral("A senha deve ter no máximo 6 caracteres."));
    const QString scrambledName = UChKProt::CodificaSenha(name);
    c.inTransaction([&] {
        c.run(QStringLiteral("delete from USUARIOS where USUARIO = ?"), {scrambledName});
        c.run(QStringLiteral("insert into USUARIOS (USUARIO, CODIGO, SENHA, ACESSO, LOGADO, CONSIST_INICIAL) "
                             "values (?, ?, ?, ?, 'N', 'N')"),
              {scrambledName, user.codigo.isEmpty() ? name.left(10) : user.codigo,
               UChKProt::CodificaSenha(password),
               AccessRights::build(name.at(0), user.program, user.financial)});
    });
}

void addWorkstation(SqlConnection& c, const Workstation& w)
{
    if (w.code.isEmpty() || w.code.size() > 3)
        throw AppError(QStringLiteral("O código da estação deve ter de 1 a 3 caracteres."));
    c.inTransaction([&] {
        c.run(QStringLiteral("delete from ESTACOES where ESTACAO = ?"), {w.code});
        c.run(QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, TIPO, EMUSO, USUARIO) values (?, ?, "
                             "'BALCAO', 'N', ?)"),
              {w.code, w.dataFolder.isEmpty() ? QVariant() : QVariant(w.dataFolder), w.userName});
    });
}

} // namespace Accounts
