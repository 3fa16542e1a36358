#include "FbMessage.h"

#include "FbStatus.h"

#include <ibase.h>

namespace {

FbType typeOf(unsigned sqlType)
{
    switch (sqlType) {
    case SQL_TEXT:
        return FbType::Char;
    case SQL_VARYING:
        return FbType::Varchar;
    case SQL_SHORT:
        return FbType::Smallint;
    case SQL_LONG:
        return FbType::Integer;
    case SQL_INT64:
        return FbType::Bigint;
    case SQL_FLOAT:
        return FbType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FbType::Double;
    case SQL_TIMESTAMP:
        return FbType::Timestamp;
    case SQL_TYPE_DATE:
        return FbType::Date;
    case SQL_TYPE_TIME:
        return FbType::Time;
    case SQL_BLOB:
        return FbType::Blob;
    case SQL_BOOLEAN:
        return FbType::Boolean;
    case SQL_NULL:
        return FbType::Null;
    default:
        return FbType::Other;
    }
}

// The largest size of one character of the set, in bytes.
int bytesPerCharacter(int charSet)
{
    switch (charSet) {
    case 4: // UTF8
        return 4;
    case 3: // UNICODE_FSS
        return 3;
    default:
        return 1;
    }
}

} // namespace

FbMessage::FbMessage(Firebird::IMessageMetadata* metadata) : m_metadata(metadata)
{
    FbStatus status;
    Firebird::CheckStatusWrapper* s = status.get();
    const unsigned count = metadata->getCount(s);
    m_columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        FbColumn c;
        c.name = QString::fromUtf8(metadata->getField(s, i));
        c.alias = QString::fromUtf8(metadata->getAlias(s, i));
        c.relation = QString::fromUtf8(metadata->getRelation(s, i));
        c.sqlType = int(metadata->getType(s, i) & ~1u);
        c.type = typeOf(unsigned(c.sqlType));
        c.subType = metadata->getSubType(s, i);
        c.byteLength = int(metadata->getLength(s, i));
        c.charSet = int(metadata->getCharSet(s, i));
        c.nullable = metadata->isNullable(s, i);
        c.offset = metadata->getOffset(s, i);
        c.nullOffset = metadata->getNullOffset(s, i);
        const int scale = metadata->getScale(s, i);
        c.scale = scale < 0 ? -scale : 0;
        c.length = c.isText() ? c.byteLength / bytesPerCharacter(c.charSet) : c.byteLength;
        m_columns.push_back(c);
    }
    m_length = metadata->getMessageLength(s);
    if (status.failed()) {
        const FbError e = status.error(FbError::Kind::Statement);
        metadata->release();
        throw e;
    }
}

FbMessage::~FbMessage()
{
    m_metadata->release();
}
