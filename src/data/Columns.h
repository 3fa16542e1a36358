#pragma once

#include "platform/Decimal.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// Decimal: an exact NUMERIC or DECIMAL, held as its count of units of the
// last place (a Decimal at the column's scale).
enum class ColumnKind { Text, Integer, Float, DateTime, Date, Time, Blob, Bytes, Decimal };

// What a cached dataset knows about one column of its query result.
struct ColumnInfo {
    QString name; // upper case, as the server reports it
    ColumnKind kind = ColumnKind::Text;
    // Characters of a text column; digits of a number: an exact decimal's
    // declared precision, the digits a whole number's storage always holds.
    // 0: unknown.
    int size = 0;
    int scale = -1; // decimal places of an exact decimal; -1 for a float
    bool exact() const { return kind == ColumnKind::Decimal; }
    bool required = false;
    bool deferred = false; // a blob fetched only when it is read
};

// Where each column lives inside a packed row.
class RowLayout {
public:
    explicit RowLayout(std::vector<ColumnInfo> columns);

    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    int count() const { return int(m_columns.size()); }
    const ColumnInfo& column(int i) const { return m_columns[size_t(i)]; }
    // Case-insensitive; -1 when absent.
    int indexOf(const QString& name) const;

    bool isVariable(int column) const { return m_slot[size_t(column)] < 0; }
    int fixedSlot(int column) const { return m_slot[size_t(column)]; }
    int variableSlot(int column) const { return -m_slot[size_t(column)] - 1; }
    int flagBytes() const { return m_flagBytes; }
    int fixedCount() const { return m_fixedCount; }
    int variableCount() const { return m_variableCount; }

private:
    std::vector<ColumnInfo> m_columns;
    std::vector<int> m_slot; // >= 0: fixed 8-byte slot; < 0: -(variable slot) - 1
    int m_flagBytes = 0;
    int m_fixedCount = 0;
    int m_variableCount = 0;
};

// The record versions the cache keeps beside its rows: the number of the
// transaction that wrote the row as it was read, or one of these.
namespace RowVersion {
// Not read with the row, or written here in a way that may have moved it in
// the select's order: a re-read learns it, and the row's place, again.
constexpr qint64 Unknown = 0;
// Written here without changing the columns the select is ordered by: a
// re-read learns it again, and the row keeps its place.
constexpr qint64 WrittenInPlace = -1;
} // namespace RowVersion

// One record packed into a single buffer: a null bitmap, a "not yet fetched"
// bitmap, 8-byte slots for numbers and dates, and the texts in UTF-8 behind a
// table of offsets. A 63-column material takes about half a kilobyte, so the
// whole register fits in memory. Copies share the buffer until written.
class Row {
public:
    Row() = default;
    static Row blank(const RowLayout& layout);
    // Builds a row from one value per column; a value of the wrong type is
    // converted to the column's kind.
    static Row fromValues(const RowLayout& layout, const std::vector<QVariant>& values);

    bool isValid() const { return !m_data.isEmpty(); }
    bool isNull(const RowLayout& layout, int column) const;
    bool isDeferred(const RowLayout& layout, int column) const;
    QVariant value(const RowLayout& layout, int column) const;
    void setValue(const RowLayout& layout, int column, const QVariant& value);
    void setDeferred(const RowLayout& layout, int column);

    bool sameValue(const RowLayout& layout, int column, const Row& other) const;
    // The column holds text whose UTF-8 form is `utf8` (never true for null
    // or a blob not fetched yet); nothing is decoded.
    bool textEquals(const RowLayout& layout, int column, QByteArrayView utf8) const;
    // The UTF-8 form of a text column as held, without decoding it; empty for
    // null, a blob not fetched yet or a column of another kind.
    QByteArrayView textView(const RowLayout& layout, int column) const;
    const QByteArray& data() const { return m_data; }

private:
    friend class RowBuilder;

private:
    QByteArray m_data;
};

// Builds rows one column at a time, in column order, without a QVariant
// for the values a reader already has in stored form: every row of a fetch
// passes here. The buffers are kept from one row to the next, so a row
// costs one allocation, not one per text.
class RowBuilder {
public:
    explicit RowBuilder(const RowLayout& layout);

    // A new row: every column null.
    void start();
    // Columns are given in increasing order; a column not given stays null.
    void setFixed(int column, qint64 raw); // a fixed slot's stored form
    void setDecimal(int column, const Decimal& value);
    void setDouble(int column, double value);
    void setText(int column, QByteArrayView utf8);
    // Any value, converted to the column's kind.
    void setValue(int column, const QVariant& value);
    void setDeferred(int column);
    Row finish();

private:
    void reachVariable(int slot);

    const RowLayout& m_layout;
    std::vector<char> m_head;
    std::vector<char> m_texts;
    int m_nextVariable = 0; // the first variable slot whose offset is not written yet
};

// Converts a value to what a column of this kind stores; null stays null,
// and so does an empty text: a cleared text column holds no value. An
// exact decimal becomes a Decimal at the column's scale (a value that the
// 64-bit storage cannot hold becomes null: ValueLimits refuses it first).
QVariant toColumnValue(const ColumnInfo& column, const QVariant& value);

// A value as an exact decimal with the given places, rounded half away from
// zero: a Decimal, a whole number, a double (the decimal its shortest text
// stands for) or a text with a point or a comma. Nothing when it is no
// number or does not fit the 64-bit storage (outOfRange then tells which).
std::optional<Decimal> decimalOf(const QVariant& value, int scale, bool* outOfRange = nullptr);
