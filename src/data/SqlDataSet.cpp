#include "SqlDataSet.h"

#include "platform/AppError.h"

SqlDataSet::SqlDataSet(const QString& objectName, SqlConnection* connection, const QString& commandText,
                       QObject* parent)
    : QObject(parent), m_connection(connection), m_commandText(commandText)
{
    setObjectName(objectName);
}

void SqlDataSet::setCommandText(const QString& text, const QVariantList& params)
{
    if (m_locked)
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_commandText = text;
    m_params = params;
}
