#include "ChangeStatement.h"

RowChangedElsewhere::RowChangedElsewhere(bool deleting)
    : DatabaseError(deleting ? deleteMessage() : updateMessage(), QStringLiteral("EDatabaseError"))
{
}

QString RowChangedElsewhere::updateMessage()
{
    return QStringLiteral("Este registro foi alterado em outra estação de trabalho depois que você o abriu. "
                          "Os valores gravados por ela estão na tela: refaça sua alteração e grave "
                          "novamente.");
}

QString RowChangedElsewhere::deleteMessage()
{
    return QStringLiteral("Este registro foi alterado em outra estação de trabalho depois que você o abriu e "
                          "não foi excluído. Os valores gravados por ela estão na tela: se ainda quiser "
                          "excluí-lo, exclua novamente.");
}

DatabaseError ChangeStatement::rowNotFound()
{
    return DatabaseError(QStringLiteral("Record not found or changed by another user"),
                         QStringLiteral("EDatabaseError"));
}
