#pragma once

#include "Columns.h"

// One cached change for the provider to send.
struct RowChange {
    enum Kind { Insert, Update, Delete };
    Kind kind;
    Row row;      // new values (insert, update)
    Row original; // values as read (update, delete)
};
