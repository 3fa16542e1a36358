#include "FbStatement.h"

#include "FbAttachment.h"
#include "FbBlob.h"
#include "FbCall.h"
#include "FbError.h"
#include "FbMessage.h"
#include "FbResultSet.h"
#include "FbStatus.h"
#include "FbTransaction.h"
#include "platform/Decimal.h"

#include <QDateTime>

#include <ibase.h>

#include <cmath>
#include <cstring>

namespace {

// The longest text a VARCHAR parameter can carry.
constexpr int kMaxVarying = 32765;

FbError overflow()
{
    return FbError(
        FbError::Kind::Statement,
        QStringLiteral("arithmetic exception, numeric overflow, or string truncation - numeric value "
                       "is out of range"),
        {isc_arith_except, isc_numeric_out_of_range}, -802);
}

FbError truncation()
{
    return FbError(
        FbError::Kind::Statement,
        QStringLiteral("arithmetic exception, numeric overflow, or string truncation - string right "
                       "truncation"),
        {isc_arith_except, isc_string_truncation}, -802);
}

FbError conversion(const QVariant& value)
{
    return FbError(FbError::Kind::Statement,
                   QStringLiteral("conversion error from string \"%1\"").arg(value.toString()),
                   {isc_convert_error}, -413);
}

bool isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

Decimal toDecimal(const QVariant& v, int scale)
{
    std::optional<Decimal> d;
    if (v.typeId() == qMetaTypeId<Decimal>()) {
        d = v.value<Decimal>().rescaled(scale);
    } else if (isInteger(v)) {
        const std::optional<Decimal> whole = Decimal::fromUnscaled(v.toLongLong(), 0);
        if (whole)
            d = whole->rescaled(scale);
    } else if (v.typeId() == QMetaType::ULongLong) {
        if (v.toULongLong() <= quint64(Decimal::MaxUnscaled))
            d = Decimal::fromUnscaled(qint64(v.toULongLong()), 0)->rescaled(scale);
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        if (!std::isfinite(v.toDouble()))
            throw conversion(v);
        d = Decimal::fromDouble(v.toDouble(), scale);
    } else {
        bool outOfRange = false;
        d = Decimal::parse(v.toString(), QLocale::c(), scale, &outOfRange);
        if (!d && !outOfRange)
            throw conversion(v);
    }
    if (!d)
        throw overflow();
    return *d;
}

double toDouble(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toDouble();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const std::optional<Decimal> d = Decimal::parse(v.toString(), QLocale::c());
        if (d)
            return d->toDouble();
        bool ok = false;
        const double x = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw conversion(v);
        return x;
    }
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok)
        throw conversion(v);
    return x;
}

QByteArray toBytes(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString().toUtf8();
    return v.toString().toUtf8();
}

QDate toDate(const QVariant& v)
{
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toLocalTime().date() : v.toDate();
    if (!d.isValid())
        throw conversion(v);
    return d;
}

QTime toTime(const QVariant& v)
{
    const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toLocalTime().time() : v.toTime();
    if (!t.isValid())
        throw conversion(v);
    return t;
}

QDateTime toDateTime(const QVariant& v)
{
    const QDateTime dt =
        v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime().toLocalTime();
    if (!dt.isValid())
        throw conversion(v);
    return dt;
}

// Days since 17 November 1858, the server's date.
ISC_DATE encodeDate(const QDate& d)
{
    return ISC_DATE(d.toJulianDay() - 2400001);
}

// Ten-thousandths of a second since midnight.
ISC_TIME encodeTime(const QTime& t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

template <class T> void put(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

// The server's description of the parameters, each turned into the type it
// is sent as: every integer (exact decimals included) as a 64-bit integer of
// its scale, which the server checks against the column's range; floats as
// doubles; CHAR as VARCHAR; every parameter nullable.
Firebird::IMessageMetadata* transportOf(Firebird::IMessageMetadata* described)
{
    FbStatus status;
    Firebird::CheckStatusWrapper* s = status.get();
    Firebird::IMetadataBuilder* builder = described->getBuilder(s);
    if (status.failed())
        throw status.error(FbError::Kind::Statement);
    const unsigned count = described->getCount(s);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned type = described->getType(s, i) & ~1u;
        switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            builder->setType(s, i, SQL_INT64 + 1);
            builder->setLength(s, i, sizeof(ISC_INT64));
            builder->setScale(s, i, described->getScale(s, i));
            break;
        case SQL_FLOAT:
        case SQL_D_FLOAT:
        case SQL_DOUBLE:
            builder->setType(s, i, SQL_DOUBLE + 1);
            builder->setLength(s, i, sizeof(double));
            break;
        case SQL_TEXT:
            builder->setType(s, i, SQL_VARYING + 1);
            break;
        default:
            builder->setType(s, i, type + 1);
        }
    }
    Firebird::IMessageMetadata* transport = builder->getMetadata(s);
    builder->release();
    if (status.failed())
        throw status.error(FbError::Kind::Statement);
    return transport;
}

// A message buffer aligned for every type it holds.
struct Buffer {
    explicit Buffer(unsigned length) : words((length + 7) / 8 + 1, 0) {}
    unsigned char* data() { return reinterpret_cast<unsigned char*>(words.data()); }
    std::vector<quint64> words;
};

} // namespace

struct FbStatement::Input {
    std::shared_ptr<const FbMessage> message;
    std::unique_ptr<Buffer> buffer;
    Firebird::IMessageMetadata* metadata() const { return message ? message->metadata() : nullptr; }
    void* data() const { return buffer ? buffer->data() : nullptr; }
};

FbStatement::FbStatement(FbAttachment& attachment, const QString& sql) : m_attachment(attachment), m_sql(sql)
{
}

FbStatement::~FbStatement()
{
    releaseHandle();
}

void FbStatement::releaseHandle()
{
    if (!m_handle)
        return;
    if (m_generation == m_attachment.generation() && m_attachment.isConnected()) {
        FbStatus status;
        m_handle->free(status.get());
        if (!status.failed()) {
            m_handle = nullptr; // a successful free releases the interface
            return;
        }
    }
    m_handle->release();
    m_handle = nullptr;
}

bool FbStatement::isPrepared() const
{
    return m_handle && m_generation == m_attachment.generation();
}

void FbStatement::requirePrepared() const
{
    if (!isPrepared())
        throw FbError(FbError::Kind::Statement, QStringLiteral("O comando não foi preparado: %1").arg(m_sql));
}

void FbStatement::prepare(FbTransaction& transaction)
{
    if (isPrepared())
        return;
    if (&transaction.attachment() != &m_attachment)
        throw FbError(FbError::Kind::Statement,
                      QStringLiteral("A transação pertence a outra conexão: %1").arg(m_sql));
    releaseHandle();
    m_input.reset();
    m_output.reset();

    FbStatus status;
    const QByteArray text = m_sql.toUtf8();
    Firebird::IStatement* handle = nullptr;
    {
        FbCall call(m_attachment, status, FbError::Kind::Statement);
        handle = m_attachment.handle()->prepare(call.status(), transaction.handle(), unsigned(text.size()),
                                                text.constData(), unsigned(m_attachment.options().dialect),
                                                Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        call.check();
    }
    try {
        // The metadata came with the prepare: these calls stay local.
        m_type = handle->getType(status.get());
        m_flags = handle->getFlags(status.get());
        Firebird::IMessageMetadata* output = handle->getOutputMetadata(status.get());
        if (status.failed())
            throw status.error(FbError::Kind::Statement);
        m_output = std::make_shared<FbMessage>(output);
        Firebird::IMessageMetadata* described = handle->getInputMetadata(status.get());
        if (status.failed())
            throw status.error(FbError::Kind::Statement);
        Firebird::IMessageMetadata* transport = nullptr;
        try {
            transport = transportOf(described);
        } catch (...) {
            described->release();
            throw;
        }
        described->release();
        m_input = std::make_shared<FbMessage>(transport);
    } catch (...) {
        m_output.reset();
        handle->release();
        throw;
    }
    m_handle = handle;
    m_generation = m_attachment.generation();
}

const std::vector<FbColumn>& FbStatement::columns() const
{
    requirePrepared();
    return m_output->columns();
}

const std::vector<FbColumn>& FbStatement::parameters() const
{
    requirePrepared();
    return m_input->columns();
}

int FbStatement::columnIndex(const QString& name) const
{
    const std::vector<FbColumn>& c = columns();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].alias.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool FbStatement::hasCursor() const
{
    requirePrepared();
    return (m_flags & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
}

bool FbStatement::changesRows() const
{
    requirePrepared();
    return m_type == isc_info_sql_stmt_insert || m_type == isc_info_sql_stmt_update ||
           m_type == isc_info_sql_stmt_delete;
}

bool FbStatement::changesMetadata() const
{
    requirePrepared();
    return m_type == isc_info_sql_stmt_ddl;
}

FbStatement::Input FbStatement::pack(FbTransaction& transaction, const QVariantList& params)
{
    const std::vector<FbColumn>& described = m_input->columns();
    if (size_t(params.size()) != described.size())
        throw FbError(FbError::Kind::Statement,
                      QStringLiteral("O comando espera %1 parâmetros e recebeu %2: %3")
                          .arg(described.size())
                          .arg(params.size())
                          .arg(m_sql));
    Input input;
    input.message = m_input;
    if (described.empty())
        return input;

    // Texts are converted once; one longer than its parameter gets a message
    // of its own with room for it, so that the server, not this layer, says
    // whether it fits the column.
    std::vector<QByteArray> texts(described.size());
    std::vector<std::pair<unsigned, unsigned>> widen; // parameter, length
    for (size_t i = 0; i < described.size(); ++i) {
        const QVariant& v = params.at(qsizetype(i));
        if (v.isNull() || (described[i].sqlType != SQL_VARYING && described[i].sqlType != SQL_BLOB))
            continue;
        texts[i] = toBytes(v);
        if (described[i].sqlType != SQL_VARYING || texts[i].size() <= described[i].byteLength)
            continue;
        if (texts[i].size() > kMaxVarying)
            throw truncation();
        widen.emplace_back(unsigned(i), unsigned(texts[i].size()));
    }
    if (!widen.empty()) {
        FbStatus status;
        Firebird::IMetadataBuilder* builder = m_input->metadata()->getBuilder(status.get());
        if (status.failed())
            throw status.error(FbError::Kind::Statement);
        for (const auto& [index, length] : widen)
            builder->setLength(status.get(), index, length);
        Firebird::IMessageMetadata* widened = builder->getMetadata(status.get());
        builder->release();
        if (status.failed())
            throw status.error(FbError::Kind::Statement);
        input.message = std::make_shared<FbMessage>(widened);
    }

    const std::vector<FbColumn>& columns = input.message->columns();
    input.buffer = std::make_unique<Buffer>(input.message->length());
    unsigned char* data = input.buffer->data();
    for (size_t i = 0; i < columns.size(); ++i) {
        const FbColumn& c = columns[i];
        const QVariant& v = params.at(qsizetype(i));
        const bool null = v.isNull();
        put<short>(data + c.nullOffset, null ? -1 : 0);
        if (null)
            continue;
        unsigned char* at = data + c.offset;
        switch (c.sqlType) {
        case SQL_INT64:
            put<ISC_INT64>(at, toDecimal(v, c.scale).unscaled());
            break;
        case SQL_DOUBLE:
            put<double>(at, toDouble(v));
            break;
        case SQL_VARYING:
            put<quint16>(at, quint16(texts[i].size()));
            std::memcpy(at + 2, texts[i].constData(), size_t(texts[i].size()));
            break;
        case SQL_BLOB:
            put<ISC_QUAD>(at, FbBlob::write(transaction, texts[i]));
            break;
        case SQL_TYPE_DATE:
            put<ISC_DATE>(at, encodeDate(toDate(v)));
            break;
        case SQL_TYPE_TIME:
            put<ISC_TIME>(at, encodeTime(toTime(v)));
            break;
        case SQL_TIMESTAMP: {
            const QDateTime dt = toDateTime(v);
            put<ISC_TIMESTAMP>(at, ISC_TIMESTAMP{encodeDate(dt.date()), encodeTime(dt.time())});
            break;
        }
        case SQL_BOOLEAN:
            put<FB_BOOLEAN>(at, v.toBool() ? FB_TRUE : FB_FALSE);
            break;
        case SQL_NULL:
            break; // "? is null": only the flag counts
        default:
            throw FbError(
                FbError::Kind::Statement,
                QStringLiteral("Tipo de parâmetro não suportado (%1): %2").arg(c.sqlType).arg(m_sql));
        }
    }
    return input;
}

void FbStatement::execute(FbTransaction& transaction, const QVariantList& params)
{
    prepare(transaction);
    const Input input = pack(transaction, params);
    Buffer output(m_output->length());
    const bool hasOutput = !m_output->columns().empty();
    FbStatus status;
    FbCall call(m_attachment, status, FbError::Kind::Statement);
    m_handle->execute(call.status(), transaction.handle(), input.metadata(), input.data(),
                      hasOutput ? m_output->metadata() : nullptr, hasOutput ? output.data() : nullptr);
    call.check();
}

FbResultSet FbStatement::open(FbTransaction& transaction, const QVariantList& params)
{
    prepare(transaction);
    const Input input = pack(transaction, params);
    FbStatus status;
    if (m_flags & Firebird::IStatement::FLAG_HAS_CURSOR) {
        FbCall call(m_attachment, status, FbError::Kind::Statement);
        Firebird::IResultSet* cursor = m_handle->openCursor(
            call.status(), transaction.handle(), input.metadata(), input.data(), m_output->metadata(), 0);
        call.check();
        return FbResultSet(transaction, m_output, cursor);
    }
    std::vector<quint64> row((m_output->length() + 7) / 8 + 1, 0);
    const bool hasOutput = !m_output->columns().empty();
    FbCall call(m_attachment, status, FbError::Kind::Statement);
    m_handle->execute(call.status(), transaction.handle(), input.metadata(), input.data(),
                      hasOutput ? m_output->metadata() : nullptr, hasOutput ? row.data() : nullptr);
    call.check();
    return FbResultSet(transaction, m_output, hasOutput ? std::move(row) : std::vector<quint64>());
}

qint64 FbStatement::affectedRows()
{
    requirePrepared();
    FbStatus status;
    FbCall call(m_attachment, status, FbError::Kind::Statement);
    const ISC_UINT64 rows = m_handle->getAffectedRecords(call.status());
    call.check();
    return qint64(rows);
}
