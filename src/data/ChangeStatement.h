#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The statement and values that send one cached change; empty text when
// there is nothing to send (an update that changes no column).
struct ChangeStatement {
    QString sql;
    QVariantList values;
    // The row is found by its key: the statement returns the key of the row
    // it changed, null when there was none.
    bool returnsKey = false;
    // The column each value is for.
    QStringList columns;
    // The row is found only as it was read (RowChange::version): a row
    // another workstation changed meanwhile is not found either.
    bool checksVersion = false;

    // The failure of a statement that found no row to change.
    static DatabaseError rowNotFound();
};

// A change refused because another workstation changed the row since it
// was read (a row deleted elsewhere is ChangeStatement::rowNotFound()).
class RowChangedElsewhere : public DatabaseError {
public:
    explicit RowChangedElsewhere(bool deleting);
    static QString updateMessage();
    static QString deleteMessage();
};
