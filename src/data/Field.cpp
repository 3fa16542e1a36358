#include "Field.h"

#include "ClientDataSet.h"
#include "FieldText.h"

const ColumnInfo& Field::info() const
{
    return m_dataSet->layout()->column(m_index);
}

QVariant Field::value() const
{
    const QVariant v = m_dataSet->currentValue(m_index);
    if (info().exact() && !v.isNull())
        return v.value<Decimal>().toDouble();
    return v;
}

QVariant Field::oldValue() const
{
    const QVariant v = m_dataSet->oldValue(m_index);
    if (info().exact() && !v.isNull())
        return v.value<Decimal>().toDouble();
    return v;
}

bool Field::isNull() const
{
    const QVariant v = m_dataSet->currentValue(m_index);
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    return text();
}

int Field::asInteger() const
{
    return FieldText::toInteger(info(), m_dataSet->currentValue(m_index));
}

double Field::asFloat() const
{
    return FieldText::toFloat(info(), m_dataSet->currentValue(m_index), ClientDataSet::locale());
}

std::optional<Decimal> Field::asDecimal() const
{
    return FieldText::toDecimal(info(), m_dataSet->currentValue(m_index), ClientDataSet::locale());
}

QString Field::displayText() const
{
    return m_dataSet->formatValue(m_index, m_dataSet->currentValue(m_index), true);
}

QString Field::text() const
{
    return m_dataSet->formatValue(m_index, m_dataSet->currentValue(m_index), false);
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
