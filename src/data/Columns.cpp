#include "Columns.h"

#include <QDateTime>
#include <QStringEncoder>

#include <cmath>
#include <cstring>

RowLayout::RowLayout(std::vector<ColumnInfo> columns) : m_columns(std::move(columns))
{
    m_slot.resize(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        switch (m_columns[i].kind) {
        case ColumnKind::Text:
        case ColumnKind::Blob:
        case ColumnKind::Bytes:
            m_slot[i] = -(m_variableCount++) - 1;
            break;
        default:
            m_slot[i] = m_fixedCount++;
        }
    }
    m_flagBytes = int((m_columns.size() + 7) / 8);
}

int RowLayout::indexOf(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

// Buffer layout: [null bits][deferred bits][fixed slots x 8][offsets x 4 (variable + 1)][texts]
int fixedStart(const RowLayout& l)
{
    return 2 * l.flagBytes();
}
int offsetsStart(const RowLayout& l)
{
    return fixedStart(l) + 8 * l.fixedCount();
}
int textStart(const RowLayout& l)
{
    return offsetsStart(l) + 4 * (l.variableCount() + 1);
}

quint32 readOffset(const QByteArray& d, const RowLayout& l, int slot)
{
    quint32 v;
    std::memcpy(&v, d.constData() + offsetsStart(l) + 4 * slot, 4);
    return v;
}

bool bit(const QByteArray& d, int base, int column)
{
    return (static_cast<unsigned char>(d.at(base + column / 8)) >> (column % 8)) & 1;
}

void setBitIn(char* d, int base, int column, bool on)
{
    char& byte = d[base + column / 8];
    if (on)
        byte = char(byte | (1 << (column % 8)));
    else
        byte = char(byte & ~(1 << (column % 8)));
}

void setBit(QByteArray& d, int base, int column, bool on)
{
    char& byte = d[base + column / 8];
    if (on)
        byte = char(byte | (1 << (column % 8)));
    else
        byte = char(byte & ~(1 << (column % 8)));
}

QByteArray encodeVariable(const ColumnInfo& c, const QVariant& v)
{
    if (c.kind == ColumnKind::Bytes)
        return v.toByteArray();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray(); // text blobs arrive as UTF-8 bytes
    return v.toString().toUtf8();
}

qint64 encodeFixed(const ColumnInfo& c, const QVariant& v)
{
    qint64 raw = 0;
    switch (c.kind) {
    case ColumnKind::Integer:
        raw = v.toLongLong();
        break;
    case ColumnKind::Float: {
        double d = v.toDouble();
        if (c.scale >= 0) {
            // An exact decimal reaches us through a double: snap it to its scale.
            static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
            const double factor = c.scale <= 18 ? powers[c.scale] : std::pow(10.0, c.scale);
            d = std::round(d * factor) / factor;
        }
        std::memcpy(&raw, &d, 8);
        break;
    }
    case ColumnKind::Decimal: {
        const std::optional<Decimal> d = decimalOf(v, c.scale);
        raw = d ? d->unscaled() : 0;
        break;
    }
    case ColumnKind::DateTime:
        raw = v.toDateTime().toMSecsSinceEpoch();
        break;
    case ColumnKind::Date:
        raw = v.toDate().toJulianDay();
        break;
    case ColumnKind::Time:
        raw = v.toTime().msecsSinceStartOfDay();
        break;
    default:
        break;
    }
    return raw;
}

QVariant decodeFixed(const ColumnInfo& c, qint64 raw)
{
    switch (c.kind) {
    case ColumnKind::Integer:
        return raw >= INT_MIN && raw <= INT_MAX ? QVariant(int(raw)) : QVariant(raw);
    case ColumnKind::Float: {
        double d;
        std::memcpy(&d, &raw, 8);
        return d;
    }
    case ColumnKind::Decimal:
        return QVariant::fromValue(Decimal::fromUnscaled(raw, c.scale).value_or(Decimal()));
    case ColumnKind::DateTime:
        return QDateTime::fromMSecsSinceEpoch(raw);
    case ColumnKind::Date:
        return QDate::fromJulianDay(raw);
    case ColumnKind::Time:
        return QTime::fromMSecsSinceStartOfDay(int(raw));
    default:
        return {};
    }
}

} // namespace

QVariant toColumnValue(const ColumnInfo& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Blob: {
        const QString text =
            v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ColumnKind::Bytes:
        return v.toByteArray();
    case ColumnKind::Decimal: {
        const std::optional<Decimal> d = decimalOf(v, c.scale);
        return d ? QVariant::fromValue(*d) : QVariant();
    }
    default:
        return decodeFixed(c, encodeFixed(c, v));
    }
}

std::optional<Decimal> decimalOf(const QVariant& v, int scale, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    std::optional<Decimal> d;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        d = Decimal::fromUnscaled(v.toLongLong(), 0);
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (v.toULongLong() <= quint64(Decimal::MaxUnscaled))
            d = Decimal::fromUnscaled(qint64(v.toULongLong()), 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        if (!std::isfinite(v.toDouble()))
            return std::nullopt;
        d = Decimal::fromDouble(v.toDouble(), scale);
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Decimal::parse(v.toString(), QLocale::c(), scale, outOfRange);
    default:
        if (v.typeId() != qMetaTypeId<Decimal>())
            return std::nullopt; // no number
        d = v.value<Decimal>();
        break;
    }
    if (d)
        d = d->rescaled(scale);
    if (!d && outOfRange)
        *outOfRange = true;
    return d;
}

Row Row::blank(const RowLayout& layout)
{
    Row row;
    row.m_data = QByteArray(textStart(layout), '\0');
    // every column starts null
    for (int i = 0; i < layout.count(); ++i)
        setBit(row.m_data, 0, i, true);
    return row;
}

Row Row::fromValues(const RowLayout& layout, const std::vector<QVariant>& values)
{
    RowBuilder builder(layout);
    builder.start();
    for (int i = 0; i < layout.count(); ++i)
        builder.setValue(i, values[size_t(i)]);
    return builder.finish();
}

RowBuilder::RowBuilder(const RowLayout& layout) : m_layout(layout) {}

void RowBuilder::start()
{
    m_head.assign(size_t(textStart(m_layout)), '\0');
    // every column starts null
    for (int i = 0; i < m_layout.count(); ++i)
        m_head[size_t(i / 8)] = char(m_head[size_t(i / 8)] | (1 << (i % 8)));
    m_texts.clear();
    m_nextVariable = 0;
}

void RowBuilder::reachVariable(int slot)
{
    const quint32 offset = quint32(m_texts.size());
    for (; m_nextVariable <= slot; ++m_nextVariable)
        std::memcpy(m_head.data() + offsetsStart(m_layout) + 4 * m_nextVariable, &offset, 4);
}

void RowBuilder::setFixed(int column, qint64 raw)
{
    m_head[size_t(column / 8)] = char(m_head[size_t(column / 8)] & ~(1 << (column % 8)));
    std::memcpy(m_head.data() + fixedStart(m_layout) + 8 * m_layout.fixedSlot(column), &raw, 8);
}

void RowBuilder::setDecimal(int column, const Decimal& value)
{
    const int scale = m_layout.column(column).scale;
    if (value.scale() == scale) {
        setFixed(column, value.unscaled());
        return;
    }
    const std::optional<Decimal> at = value.rescaled(scale);
    setFixed(column, at ? at->unscaled() : 0);
}

void RowBuilder::setDouble(int column, double value)
{
    qint64 raw;
    std::memcpy(&raw, &value, 8);
    setFixed(column, raw);
}

void RowBuilder::setText(int column, QByteArrayView utf8)
{
    const int slot = m_layout.variableSlot(column);
    reachVariable(slot);
    m_head[size_t(column / 8)] = char(m_head[size_t(column / 8)] & ~(1 << (column % 8)));
    m_texts.insert(m_texts.end(), utf8.begin(), utf8.end());
}

void RowBuilder::setValue(int column, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return;
    if (!m_layout.isVariable(column)) {
        setFixed(column, encodeFixed(m_layout.column(column), v));
        return;
    }
    if (v.typeId() == QMetaType::QString && m_layout.column(column).kind != ColumnKind::Bytes) {
        thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        const QString& text = *static_cast<const QString*>(v.constData());
        const int slot = m_layout.variableSlot(column);
        reachVariable(slot);
        m_head[size_t(column / 8)] = char(m_head[size_t(column / 8)] & ~(1 << (column % 8)));
        const size_t at = m_texts.size();
        m_texts.resize(at + size_t(utf8.requiredSpace(text.size())));
        const char* end = utf8.appendToBuffer(m_texts.data() + at, text);
        m_texts.resize(size_t(end - m_texts.data()));
        return;
    }
    setText(column, encodeVariable(m_layout.column(column), v));
}

void RowBuilder::setDeferred(int column)
{
    setBitIn(m_head.data(), m_layout.flagBytes(), column, true);
    setBitIn(m_head.data(), 0, column, false);
}

Row RowBuilder::finish()
{
    reachVariable(m_layout.variableCount());
    Row row;
    row.m_data = QByteArray(qsizetype(m_head.size() + m_texts.size()), Qt::Uninitialized);
    char* d = row.m_data.data();
    std::memcpy(d, m_head.data(), m_head.size());
    if (!m_texts.empty())
        std::memcpy(d + m_head.size(), m_texts.data(), m_texts.size());
    return row;
}

bool Row::isNull(const RowLayout&, int column) const
{
    return m_data.isEmpty() || bit(m_data, 0, column);
}

bool Row::isDeferred(const RowLayout& layout, int column) const
{
    return !m_data.isEmpty() && bit(m_data, layout.flagBytes(), column);
}

QVariant Row::value(const RowLayout& layout, int column) const
{
    if (isNull(layout, column))
        return {};
    const ColumnInfo& c = layout.column(column);
    if (!layout.isVariable(column)) {
        qint64 raw;
        std::memcpy(&raw, m_data.constData() + fixedStart(layout) + 8 * layout.fixedSlot(column), 8);
        return decodeFixed(c, raw);
    }
    const int slot = layout.variableSlot(column);
    const quint32 begin = readOffset(m_data, layout, slot);
    const quint32 end = readOffset(m_data, layout, slot + 1);
    const char* p = m_data.constData() + textStart(layout) + begin;
    if (c.kind == ColumnKind::Bytes)
        return QByteArray(p, int(end - begin));
    return QString::fromUtf8(p, int(end - begin));
}

bool Row::textEquals(const RowLayout& layout, int column, QByteArrayView utf8) const
{
    if (!layout.isVariable(column) || isNull(layout, column) || isDeferred(layout, column))
        return false;
    return textView(layout, column) == utf8;
}

QByteArrayView Row::textView(const RowLayout& layout, int column) const
{
    if (!layout.isVariable(column) || isNull(layout, column) || isDeferred(layout, column))
        return {};
    const int slot = layout.variableSlot(column);
    const quint32 begin = readOffset(m_data, layout, slot);
    const quint32 end = readOffset(m_data, layout, slot + 1);
    return QByteArrayView(m_data.constData() + textStart(layout) + begin, qsizetype(end - begin));
}

void Row::setValue(const RowLayout& layout, int column, const QVariant& value)
{
    if (m_data.isEmpty())
        *this = blank(layout);
    const bool null = !value.isValid() || value.isNull();
    // Only the column's own bytes change: a fixed slot is written in place,
    // a text is spliced in and the offsets after it shifted.
    if (!layout.isVariable(column)) {
        setBit(m_data, 0, column, null);
        setBit(m_data, layout.flagBytes(), column, false);
        if (!null) {
            const qint64 raw = encodeFixed(layout.column(column), value);
            std::memcpy(m_data.data() + fixedStart(layout) + 8 * layout.fixedSlot(column), &raw, 8);
        }
        return;
    }
    const int slot = layout.variableSlot(column);
    const quint32 begin = readOffset(m_data, layout, slot);
    const quint32 end = readOffset(m_data, layout, slot + 1);
    const QByteArray bytes = null ? QByteArray() : encodeVariable(layout.column(column), value);
    const int start = textStart(layout);
    QByteArray data;
    data.reserve(m_data.size() - int(end - begin) + bytes.size());
    data.append(m_data.constData(), start + int(begin));
    data.append(bytes);
    data.append(m_data.constData() + start + end, m_data.size() - start - int(end));
    const qint64 delta = qint64(bytes.size()) - qint64(end - begin);
    for (int s = slot + 1; s <= layout.variableCount(); ++s) {
        const quint32 o = quint32(qint64(readOffset(data, layout, s)) + delta);
        std::memcpy(data.data() + offsetsStart(layout) + 4 * s, &o, 4);
    }
    m_data = std::move(data);
    setBit(m_data, 0, column, null);
    setBit(m_data, layout.flagBytes(), column, false);
}

void Row::setDeferred(const RowLayout& layout, int column)
{
    setBit(m_data, layout.flagBytes(), column, true);
    setBit(m_data, 0, column, false);
}

bool Row::sameValue(const RowLayout& layout, int column, const Row& other) const
{
    const bool n1 = isNull(layout, column);
    const bool n2 = other.isNull(layout, column);
    if (n1 || n2)
        return n1 == n2 && isDeferred(layout, column) == other.isDeferred(layout, column);
    if (isDeferred(layout, column) || other.isDeferred(layout, column))
        return isDeferred(layout, column) == other.isDeferred(layout, column);
    // Equal values are stored as equal bytes.
    if (!layout.isVariable(column)) {
        const int at = fixedStart(layout) + 8 * layout.fixedSlot(column);
        return std::memcmp(m_data.constData() + at, other.m_data.constData() + at, 8) == 0;
    }
    const int slot = layout.variableSlot(column);
    const quint32 b1 = readOffset(m_data, layout, slot), e1 = readOffset(m_data, layout, slot + 1);
    const quint32 b2 = readOffset(other.m_data, layout, slot),
                  e2 = readOffset(other.m_data, layout, slot + 1);
    const int start = textStart(layout);
    return e1 - b1 == e2 - b2 &&
           std::memcmp(m_data.constData() + start + b1, other.m_data.constData() + start + b2, e1 - b1) == 0;
}
