#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;

// Codes of RDB$FIELDS.RDB$FIELD_TYPE: how Firebird's catalogue names a
// column's storage type.
enum class FirebirdType {
    SmallInt = 7,
    Integer = 8,
    Float = 10,
    Date = 12,
    Time = 13,
    Char = 14,
    BigInt = 16,
    Boolean = 23,
    Double = 27,
    Timestamp = 35,
    VarChar = 37,
    Blob = 261,
};

// What the catalogue says about the columns of one table: which exist (a
// change writes only those), which hold blobs (read apart from the rows),
// how each other column is declared (a statement parameter is declared the
// same) and the digits of its exact decimals, which the prepare of a query
// does not tell. Read once per database and table, then shared.
class TableMetadata {
public:
    // The table's metadata on the connection's database; an empty name gives
    // a table without columns.
    static std::shared_ptr<const TableMetadata> of(SqlConnection& connection, const QString& table);

    const QString& table() const { return m_table; }
    const QString& database() const { return m_database; }

    bool hasColumn(const QString& column) const { return m_columns.contains(column); }
    bool isBlob(const QString& column) const { return m_blobs.contains(column); }
    bool hasBlobs() const { return !m_blobs.isEmpty(); }
    // As the column is declared ("NUMERIC(18,8)", "VARCHAR(60)"); empty for a
    // blob and for a type a parameter cannot be declared with.
    QString declaredType(const QString& column) const { return m_types.value(column); }
    // The declared digits of an exact decimal column; 0 when unknown.
    int precision(const QString& column) const { return m_precisions.value(column); }
    // The columns hold a value of no other row: a primary key or unique
    // constraint of the table lies among them.
    bool identifiesRows(const QStringList& columns) const;

    // The declaration of a column of the given type; empty for other types.
    static QString declaration(FirebirdType type, int scale, int precision, int length);

private:
    TableMetadata(const QString& database, const QString& table) : m_database(database), m_table(table) {}
    void read(SqlConnection& connection);

    QString m_database;
    QString m_table;
    QSet<QString> m_columns;
    QSet<QString> m_blobs;
    QHash<QString, QString> m_types;
    QHash<QString, int> m_precisions;
    QList<QStringList> m_uniqueKeys; // columns of each primary key and unique constraint
};
