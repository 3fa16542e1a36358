#include "Field.h"

#include "ClientDataSet.h"
#include "FieldText.h"

const ColumnInfo& Field::info() const
{
    return m_dataSet->layout()->column(m_index);
}

QVariant Field::value() const
{
    return m_dataSet->currentValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_dataSet->oldValue(m_index);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    return text();
}

int Field::asInteger() const
{
    return FieldText::toInteger(info(), value());
}

double Field::asFloat() const
{
    return FieldText::toFloat(info(), value(), ClientDataSet::locale());
}

QString Field::displayText() const
{
    return m_dataSet->formatValue(m_index, value(), true);
}

QString Field::text() const
{
    return m_dataSet->formatValue(m_index, value(), false);
}

QString Field::displayFormat() const
{
    return m_dataSet->displayFormat(fieldName());
}

void Field::setValue(const QVariant& value)
{
    m_dataSet->setCurrentValue(m_index, value);
}

void Field::setAsString(const QString& text)
{
    setValue(FieldText::parse(info(), text, ClientDataSet::locale()));
}
