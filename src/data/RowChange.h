#pragma once

#include "Columns.h"

// One cached change for the provider to send.
struct RowChange {
    enum Kind { Insert, Update, Delete };
    Kind kind;
    Row row;      // new values (insert, update)
    Row original; // values as read (update, delete)
    // The record version the row was read with (update, delete); not
    // positive when not known (RowVersion): the row is then found by its
    // key alone.
    qint64 version = 0;
};
