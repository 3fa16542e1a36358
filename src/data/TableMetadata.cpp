#include "TableMetadata.h"

#include "SqlConnection.h"

namespace {

// Asking the catalogue costs a round trip per table: asked once per database
// and table for the life of the program.
QHash<QString, std::shared_ptr<const TableMetadata>>& cache()
{
    static QHash<QString, std::shared_ptr<const TableMetadata>> tables;
    return tables;
}

} // namespace

std::shared_ptr<const TableMetadata> TableMetadata::of(SqlConnection& connection, const QString& table)
{
    const QString database = connection.database();
    const QString key = database + QLatin1Char('\n') + table;
    auto found = cache().constFind(key);
    if (found != cache().constEnd())
        return found.value();
    std::shared_ptr<TableMetadata> metadata(new TableMetadata(database, table));
    if (!table.isEmpty())
        metadata->read(connection);
    cache().insert(key, metadata);
    return metadata;
}

void TableMetadata::read(SqlConnection& connection)
{
    const auto rows = connection.rows(
        QStringLiteral("select trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_scale, "
                       "f.rdb$field_precision, f.rdb$character_length from rdb$relation_fields rf "
                       "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                       "where rf.rdb$relation_name = ?"),
        {m_table});
    for (const QVariantList& row : rows) {
        const QString name = row.at(0).toString();
        const auto type = FirebirdType(row.at(1).toInt());
        m_columns.insert(name);
        if (type == FirebirdType::Blob) {
            m_blobs.insert(name);
            continue;
        }
        const int scale = row.at(2).toInt();
        const int precision = row.at(3).toInt();
        if (scale < 0 && precision > 0)
            m_precisions.insert(name, precision);
        const QString declared = declaration(type, scale, precision, row.at(4).toInt());
        if (!declared.isEmpty())
            m_types.insert(name, declared);
    }
    QHash<QString, QStringList> constraints;
    for (const QVariantList& row : connection.rows(
             QStringLiteral("select trim(c.rdb$constraint_name), trim(s.rdb$field_name) from "
                            "rdb$relation_constraints c join rdb$index_segments s on s.rdb$index_name = "
                            "c.rdb$index_name where c.rdb$relation_name = ? and c.rdb$constraint_type in "
                            "('PRIMARY KEY', 'UNIQUE')"),
             {m_table}))
        constraints[row.at(0).toString()] << row.at(1).toString();
    m_uniqueKeys = constraints.values();
}

bool TableMetadata::identifiesRows(const QStringList& columns) const
{
    for (const QStringList& key : m_uniqueKeys) {
        bool covered = true;
        for (const QString& column : key)
            covered = covered && columns.contains(column);
        if (covered)
            return true;
    }
    return false;
}

QString TableMetadata::declaration(FirebirdType type, int scale, int precision, int length)
{
    // An exact decimal is stored as an integer type with a negative scale.
    const auto integer = [&](const char* plain) {
        return scale < 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(precision > 0 ? precision : 18).arg(-scale)
                         : QString::fromLatin1(plain);
    };
    switch (type) {
    case FirebirdType::SmallInt:
        return integer("SMALLINT");
    case FirebirdType::Integer:
        return integer("INTEGER");
    case FirebirdType::BigInt:
        return integer("BIGINT");
    case FirebirdType::Float:
        return QStringLiteral("FLOAT");
    case FirebirdType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case FirebirdType::Date:
        return QStringLiteral("DATE");
    case FirebirdType::Time:
        return QStringLiteral("TIME");
    case FirebirdType::Timestamp:
        return QStringLiteral("TIMESTAMP");
    case FirebirdType::Char:
        return QStringLiteral("CHAR(%1)").arg(length);
    case FirebirdType::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(length);
    case FirebirdType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FirebirdType::Blob:
        break;
    }
    return QString();
}
