#include "ManualDatabase.h"

#include "data/Schema.h"
#include "data/SqlConnection.h"

#include <QFileInfo>

namespace ManualDatabase {

void ensureExists(SqlConnection& connection)
{
    if (connection.isOpen() || QFileInfo::exists(connection.database()))
        return;
    Schema::createManual(connection.database());
}

} // namespace ManualDatabase
