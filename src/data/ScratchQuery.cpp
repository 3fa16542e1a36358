#include "ScratchQuery.h"

#include "data/firebird/FbError.h"
#include "platform/AppError.h"

ScratchQuery::ScratchQuery(const QString& objectName, SqlConnection* connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    setObjectName(objectName);
}

void ScratchQuery::close()
{
    m_rows.clear();
    m_columns.clear();
    m_current = 0;
    m_active = false;
}

void ScratchQuery::setSql(const QString& sql, const QVariantList& params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void ScratchQuery::open()
{
    close();
    m_connection->reading([&] {
        FbResultSet r = m_connection->select(m_sql, m_params);
        const int n = r.columnCount();
        for (const FbColumn& c : r.columns())
            m_columns << c.alias;
        try {
            while (r.next()) {
                std::vector<QVariant> row(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i)
                    row[size_t(i)] = r.value(i);
                m_rows.push_back(std::move(row));
            }
        } catch (const FbError& e) {
            throw SqlConnection::translate(e);
        }
    });
    m_active = true;
}

QVariant ScratchQuery::value(const QString& column) const
{
    int i = -1;
    for (int k = 0; k < m_columns.size() && i < 0; ++k)
        if (m_columns.at(k).compare(column, Qt::CaseInsensitive) == 0)
            i = k;
    if (i < 0)
        throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), column));
    if (eof())
        return {};
    return m_rows[size_t(m_current)][size_t(i)];
}

QString ScratchQuery::asString(const QString& column) const
{
    const QVariant v = value(column);
    // An exact decimal as its digits: a point, no trailing zeros ("2.5").
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toEditText(QLocale::c());
    return v.toString();
}

int ScratchQuery::asInteger(const QString& column) const
{
    const QVariant v = value(column);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return v.isNull() ? 0 : v.toInt();
    case QMetaType::Double:
        return v.isNull() ? 0 : int(qRound64(v.toDouble()));
    default:
        if (v.typeId() == qMetaTypeId<Decimal>()) {
            const std::optional<Decimal> whole = v.value<Decimal>().rescaled(0);
            return whole ? int(whole->unscaled()) : 0;
        }
        break;
    }
    const QString s = v.toString();
    bool ok = false;
    const int n = s.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return n;
}
