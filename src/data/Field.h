#pragma once

#include "Columns.h"

#include <QString>
#include <QVariant>

class ClientDataSet;

// One column of the current record of a cached dataset. A light handle:
// take it again after the dataset is reopened.
class Field {
public:
    Field(ClientDataSet* dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

    const ColumnInfo& info() const;
    QString fieldName() const { return info().name; }
    int index() const { return m_index; }
    ClientDataSet* dataSet() const { return m_dataSet; }

    // The value in the type the screens compute with: an exact decimal as
    // the nearest double (asDecimal() gives it exactly).
    QVariant value() const;
    // The value as read, before the row's pending edit; null for a new row.
    QVariant oldValue() const;
    bool isNull() const;
    QString asString() const;
    // A text column converts as a decimal integer and fails when it is not one.
    int asInteger() const;
    double asFloat() const;
    // The exact value of a decimal column (a number column's value, a text
    // read as a number); nothing for null.
    std::optional<Decimal> asDecimal() const;
    // The value as shown outside editing: the column's display format, the
    // workstation's decimal separator.
    QString displayText() const;
    // The full stored value, as an editor shows it while focused.
    QString text() const;

    void setValue(const QVariant& value);
    void setAsString(const QString& text);
    void setAsInteger(int value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsDecimal(const Decimal& value) { setValue(QVariant::fromValue(value)); }
    void clear() { setValue(QVariant()); }

    QString displayFormat() const;

private:
    ClientDataSet* m_dataSet;
    int m_index;
};
