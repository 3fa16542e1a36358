#include "ScratchQuery.h"

#include "platform/AppError.h"

ScratchQuery::ScratchQuery(const QString& objectName, SqlConnection* connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    setObjectName(objectName);
}

void ScratchQuery::close()
{
    m_rows.clear();
    m_record = QSqlRecord();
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
    m_connection->inTransaction([&] {
        QSqlQuery q = m_connection->prepare(m_sql);
        SqlConnection::exec(q, m_params);
        m_record = q.record();
        while (q.next()) {
            std::vector<QVariant> row(size_t(m_record.count()));
            for (int i = 0; i < m_record.count(); ++i) {
                QVariant v = q.value(i);
                if (v.typeId() == QMetaType::QByteArray)
                    v = QString::fromUtf8(v.toByteArray());
                row[size_t(i)] = v;
            }
            m_rows.push_back(std::move(row));
        }
    });
    m_active = true;
}

QVariant ScratchQuery::value(const QString& column) const
{
    const int i = m_record.indexOf(column);
    if (i < 0)
        throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), column));
    if (eof())
        return {};
    return m_rows[size_t(m_current)][size_t(i)];
}

QString ScratchQuery::asString(const QString& column) const
{
    return value(column).toString();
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
        break;
    }
    const QString s = v.toString();
    bool ok = false;
    const int n = s.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return n;
}
