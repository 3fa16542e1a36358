#include "DataSetChain.h"

DataSetChain::DataSetChain(SqlConnection* connection, const QString& sql, const QStringList& keys)
{
    query = std::make_unique<SqlDataSet>(QStringLiteral("q"), connection, sql);
    provider = std::make_unique<DataSetProvider>(QStringLiteral("p"), query.get(),
                                                 DataSetProvider::UpdateMode::KeyOnly, keys);
    data = std::make_unique<ClientDataSet>(QStringLiteral("ds"), provider.get());
    source = std::make_unique<DataSource>(QStringLiteral("src"), data.get());
}

QString field(ClientDataSet* ds, const char* column)
{
    return ds->fieldByName(QString::fromLatin1(column)).asString();
}
