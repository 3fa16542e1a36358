#include "FbResultSet.h"

#include "FbAttachment.h"
#include "FbBlob.h"
#include "FbCall.h"
#include "FbMessage.h"
#include "FbStatus.h"
#include "FbTransaction.h"

#include <ibase.h>

#include <cstring>

namespace {

template <class T> T get(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

QDate decodeDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + 2400001);
}

QTime decodeTime(ISC_TIME time)
{
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}

FbError notConvertible(const FbColumn& c, const char* to)
{
    return FbError(FbError::Kind::Statement,
                   QStringLiteral("A coluna %1 não pode ser lida como %2.").arg(c.alias, QLatin1String(to)),
                   {isc_convert_error}, -413);
}

} // namespace

FbResultSet::FbResultSet(FbTransaction& transaction, std::shared_ptr<const FbMessage> layout,
                         Firebird::IResultSet* cursor)
    : m_transaction(&transaction), m_layout(std::move(layout)), m_cursor(cursor),
      m_status(std::make_unique<FbStatus>()), m_row((m_layout->length() + 7) / 8 + 1, 0)
{
}

FbResultSet::FbResultSet(FbTransaction& transaction, std::shared_ptr<const FbMessage> layout,
                         std::vector<quint64> row)
    : m_transaction(&transaction), m_layout(std::move(layout)), m_status(std::make_unique<FbStatus>()),
      m_row(std::move(row)), m_singleRow(!m_row.empty())
{
}

FbResultSet::FbResultSet(FbResultSet&& other) noexcept
    : m_transaction(other.m_transaction), m_layout(std::move(other.m_layout)), m_cursor(other.m_cursor),
      m_status(std::move(other.m_status)), m_row(std::move(other.m_row)), m_singleRow(other.m_singleRow),
      m_onRow(other.m_onRow)
{
    other.m_cursor = nullptr;
}

FbResultSet& FbResultSet::operator=(FbResultSet&& other) noexcept
{
    if (this != &other) {
        close();
        m_transaction = other.m_transaction;
        m_layout = std::move(other.m_layout);
        m_cursor = other.m_cursor;
        other.m_cursor = nullptr;
        m_status = std::move(other.m_status);
        m_row = std::move(other.m_row);
        m_singleRow = other.m_singleRow;
        m_onRow = other.m_onRow;
    }
    return *this;
}

FbResultSet::~FbResultSet()
{
    close();
}

void FbResultSet::close()
{
    m_onRow = false;
    m_singleRow = false;
    if (!m_cursor)
        return;
    // The cursor may already be gone with its transaction or connection;
    // closing it then only releases it here.
    FbStatus status;
    m_cursor->close(status.get());
    if (status.failed())
        m_cursor->release();
    m_cursor = nullptr;
}

bool FbResultSet::next()
{
    if (!m_cursor) {
        m_onRow = m_singleRow;
        m_singleRow = false;
        return m_onRow;
    }
    int result;
    {
        FbCall call(m_transaction->attachment(), *m_status, FbError::Kind::Statement);
        result = m_cursor->fetchNext(call.status(), m_row.data());
        call.check();
    }
    m_onRow = result == Firebird::IStatus::RESULT_OK;
    if (!m_onRow)
        close();
    return m_onRow;
}

int FbResultSet::columnCount() const
{
    return m_layout ? int(m_layout->columns().size()) : 0;
}

const std::vector<FbColumn>& FbResultSet::columns() const
{
    return m_layout->columns();
}

int FbResultSet::columnIndex(const QString& name) const
{
    const std::vector<FbColumn>& c = columns();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].alias.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const FbColumn& FbResultSet::column(int index) const
{
    if (!m_onRow)
        throw FbError(FbError::Kind::Statement, QStringLiteral("Não há linha corrente no resultado."));
    if (index < 0 || index >= columnCount())
        throw FbError(FbError::Kind::Statement,
                      QStringLiteral("O resultado não tem a coluna %1.").arg(index));
    return m_layout->columns()[size_t(index)];
}

const unsigned char* FbResultSet::at(const FbColumn& c) const
{
    return reinterpret_cast<const unsigned char*>(m_row.data()) + c.offset;
}

bool FbResultSet::isNull(int index) const
{
    const FbColumn& c = column(index);
    return get<short>(reinterpret_cast<const unsigned char*>(m_row.data()) + c.nullOffset) != 0;
}

QByteArray FbResultSet::rawBytes(const FbColumn& c) const
{
    const unsigned char* p = at(c);
    switch (c.sqlType) {
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char*>(p + 2), get<quint16>(p));
    case SQL_TEXT:
        return QByteArray(reinterpret_cast<const char*>(p), c.byteLength);
    case SQL_BLOB:
        return FbBlob::read(*m_transaction, get<ISC_QUAD>(p));
    default:
        throw notConvertible(c, "texto");
    }
}

QVariant FbResultSet::value(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return QVariant();
    const unsigned char* p = at(c);
    switch (c.sqlType) {
    case SQL_SHORT:
        if (c.scale > 0)
            return QVariant::fromValue(toDecimal(index));
        return int(get<qint16>(p));
    case SQL_LONG:
        if (c.scale > 0)
            return QVariant::fromValue(toDecimal(index));
        return int(get<qint32>(p));
    case SQL_INT64:
        if (c.scale > 0)
            return QVariant::fromValue(toDecimal(index));
        return qint64(get<ISC_INT64>(p));
    case SQL_FLOAT:
        return double(get<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return get<double>(p);
    case SQL_TEXT:
    case SQL_VARYING:
        if (c.charSet == 1) // OCTETS
            return rawBytes(c);
        return toString(index);
    case SQL_BLOB:
        if (c.subType == 1)
            return QString::fromUtf8(rawBytes(c));
        return rawBytes(c);
    case SQL_TYPE_DATE:
        return decodeDate(get<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return decodeTime(get<ISC_TIME>(p));
    case SQL_TIMESTAMP:
        return toDateTime(index);
    case SQL_BOOLEAN:
        return get<FB_BOOLEAN>(p) != FB_FALSE;
    default:
        return QVariant();
    }
}

qint64 FbResultSet::toInt64(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return 0;
    const unsigned char* p = at(c);
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale == 0)
            return c.sqlType == SQL_SHORT  ? get<qint16>(p)
                   : c.sqlType == SQL_LONG ? get<qint32>(p)
                                           : get<ISC_INT64>(p);
        return toDecimal(index).rescaled(0)->unscaled();
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        const qint64 n = toString(index).trimmed().toLongLong(&ok);
        if (!ok)
            throw notConvertible(c, "inteiro");
        return n;
    }
    case SQL_BOOLEAN:
        return toBool(index) ? 1 : 0;
    default: {
        const std::optional<Decimal> d = Decimal::fromDouble(toDouble(index), 0);
        if (!d)
            throw notConvertible(c, "inteiro");
        return d->unscaled();
    }
    }
}

double FbResultSet::toDouble(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return 0;
    const unsigned char* p = at(c);
    switch (c.sqlType) {
    case SQL_FLOAT:
        return get<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return get<double>(p);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return toDecimal(index).toDouble();
    case SQL_TEXT:
    case SQL_VARYING: {
        const std::optional<Decimal> d = Decimal::parse(toString(index), QLocale::c());
        if (!d)
            throw notConvertible(c, "número");
        return d->toDouble();
    }
    case SQL_BOOLEAN:
        return toBool(index) ? 1 : 0;
    default:
        throw notConvertible(c, "número");
    }
}

Decimal FbResultSet::toDecimal(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return Decimal();
    const unsigned char* p = at(c);
    std::optional<Decimal> d;
    switch (c.sqlType) {
    case SQL_SHORT:
        d = Decimal::fromUnscaled(get<qint16>(p), c.scale);
        break;
    case SQL_LONG:
        d = Decimal::fromUnscaled(get<qint32>(p), c.scale);
        break;
    case SQL_INT64:
        d = Decimal::fromUnscaled(get<ISC_INT64>(p), c.scale);
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        d = Decimal::parse(QString::number(toDouble(index), 'g', QLocale::FloatingPointShortest),
                           QLocale::c());
        break;
    case SQL_TEXT:
    case SQL_VARYING:
        d = Decimal::parse(toString(index), QLocale::c());
        break;
    default:
        break;
    }
    if (!d)
        throw notConvertible(c, "decimal");
    return *d;
}

QString FbResultSet::toString(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return QString();
    switch (c.sqlType) {
    case SQL_TEXT: {
        // The server fills the whole message field, sized for the widest
        // characters; the value is the declared length, padding included.
        QString text = QString::fromUtf8(rawBytes(c));
        if (text.size() > c.length)
            text.truncate(c.length);
        return text;
    }
    case SQL_VARYING:
    case SQL_BLOB:
        return QString::fromUtf8(rawBytes(c));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return c.scale > 0 ? toDecimal(index).toString() : QString::number(toInt64(index));
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(toDouble(index), 'g', QLocale::FloatingPointShortest);
    case SQL_TYPE_DATE:
        return toDate(index).toString(Qt::ISODate);
    case SQL_TYPE_TIME:
        return toTime(index).toString(Qt::ISODateWithMs);
    case SQL_TIMESTAMP:
        return toDateTime(index).toString(Qt::ISODateWithMs);
    case SQL_BOOLEAN:
        return toBool(index) ? QStringLiteral("true") : QStringLiteral("false");
    default:
        throw notConvertible(column(index), "texto");
    }
}

QByteArray FbResultSet::toBytes(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return QByteArray();
    return rawBytes(c);
}

QByteArrayView FbResultSet::varcharView(int index) const
{
    const FbColumn& c = column(index);
    if (c.sqlType != SQL_VARYING)
        throw notConvertible(c, "texto variável");
    if (isNull(index))
        return QByteArrayView();
    const unsigned char* p = at(c);
    return QByteArrayView(reinterpret_cast<const char*>(p + 2), get<quint16>(p));
}

QDate FbResultSet::toDate(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return QDate();
    switch (c.sqlType) {
    case SQL_TYPE_DATE:
        return decodeDate(get<ISC_DATE>(at(c)));
    case SQL_TIMESTAMP:
        return decodeDate(get<ISC_TIMESTAMP>(at(c)).timestamp_date);
    default:
        throw notConvertible(c, "data");
    }
}

QTime FbResultSet::toTime(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return QTime();
    switch (c.sqlType) {
    case SQL_TYPE_TIME:
        return decodeTime(get<ISC_TIME>(at(c)));
    case SQL_TIMESTAMP:
        return decodeTime(get<ISC_TIMESTAMP>(at(c)).timestamp_time);
    default:
        throw notConvertible(c, "hora");
    }
}

QDateTime FbResultSet::toDateTime(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return QDateTime();
    switch (c.sqlType) {
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = get<ISC_TIMESTAMP>(at(c));
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_TYPE_DATE:
        return decodeDate(get<ISC_DATE>(at(c))).startOfDay();
    default:
        throw notConvertible(c, "data e hora");
    }
}

bool FbResultSet::toBool(int index) const
{
    const FbColumn& c = column(index);
    if (isNull(index))
        return false;
    if (c.sqlType == SQL_BOOLEAN)
        return get<FB_BOOLEAN>(at(c)) != FB_FALSE;
    return toInt64(index) != 0;
}
