#pragma once

#include "FbColumn.h"
#include "platform/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace Firebird {
class IResultSet;
}

class FbMessage;
class FbStatus;
class FbTransaction;

// The rows of a query, read forward one at a time. Open it with
// FbStatement::open; it closes its cursor when it goes out of scope and must
// not outlive its transaction or statement.
//
// value() gives each column in its natural type: int for SMALLINT and
// INTEGER, qint64 for BIGINT, a Decimal for NUMERIC and DECIMAL with places,
// double, QString for texts (CHAR keeps the padding of its declared length)
// and text blobs (read whole), QByteArray for other blobs and OCTETS texts,
// QDate, QTime, QDateTime (local time), bool; a null QVariant for NULL.
class FbResultSet {
public:
    FbResultSet(FbResultSet&& other) noexcept;
    FbResultSet& operator=(FbResultSet&& other) noexcept;
    ~FbResultSet();

    // Moves to the next row; false after the last one. Throws FbError.
    bool next();
    void close();

    int columnCount() const;
    const std::vector<FbColumn>& columns() const;
    int columnIndex(const QString& name) const;

    // Values of the current row.
    bool isNull(int column) const;
    QVariant value(int column) const;
    // Typed reads convert where it makes sense and throw FbError where it
    // does not; NULL reads as zero, an empty text or an invalid date.
    qint64 toInt64(int column) const;
    double toDouble(int column) const;
    Decimal toDecimal(int column) const;
    QString toString(int column) const;
    QByteArray toBytes(int column) const;
    // The bytes of a VARCHAR value as the row holds them (UTF-8 texts),
    // without a copy: valid until the next row. Empty for null; other types
    // throw.
    QByteArrayView varcharView(int column) const;
    QDate toDate(int column) const;
    QTime toTime(int column) const;
    QDateTime toDateTime(int column) const;
    bool toBool(int column) const;

    // Made by FbStatement.
    FbResultSet(FbTransaction& transaction, std::shared_ptr<const FbMessage> layout,
                Firebird::IResultSet* cursor);
    FbResultSet(FbTransaction& transaction, std::shared_ptr<const FbMessage> layout,
                std::vector<quint64> row);

private:
    const FbColumn& column(int index) const;
    const unsigned char* at(const FbColumn& c) const;
    QByteArray rawBytes(const FbColumn& c) const;

    FbTransaction* m_transaction;
    std::shared_ptr<const FbMessage> m_layout;
    Firebird::IResultSet* m_cursor = nullptr;
    std::unique_ptr<FbStatus> m_status;
    std::vector<quint64> m_row;
    bool m_singleRow = false; // the one row of a statement without a cursor, not read yet
    bool m_onRow = false;
};
