#include "ChangeStatement.h"

DatabaseError ChangeStatement::rowNotFound()
{
    return DatabaseError(QStringLiteral("Record not found or changed by another user"),
                         QStringLiteral("EDatabaseError"));
}
