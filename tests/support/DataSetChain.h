#pragma once

#include "data/ClientDataSet.h"

#include <QStringList>

#include <memory>

class SqlConnection;

// One dataset chain over a command: query, provider (updating by the key
// columns), cached dataset and data source, each deletable on its own.
struct DataSetChain {
    DataSetChain(SqlConnection* connection, const QString& sql, const QStringList& keys);

    std::unique_ptr<SqlDataSet> query;
    std::unique_ptr<DataSetProvider> provider;
    std::unique_ptr<ClientDataSet> data;
    std::unique_ptr<DataSource> source;
    ClientDataSet* operator->() { return data.get(); }
};

// The text of a column of the dataset's current row.
QString field(ClientDataSet* ds, const char* column);
