#include "DataSource.h"

#include "ClientDataSet.h"

#include <algorithm>

DataSource::DataSource(const QString& objectName, ClientDataSet* dataSet, QObject* parent) : QObject(parent)
{
    setObjectName(objectName);
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->detach(this);
}

void DataSource::setDataSet(ClientDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detach(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attach(this);
    emit dataSetChanged();
}

int DataSource::addUpdateHandler(std::function<void()> handler)
{
    const int id = m_nextHandler++;
    m_updateHandlers.emplace_back(id, std::move(handler));
    return id;
}

void DataSource::removeUpdateHandler(int id)
{
    m_updateHandlers.erase(std::remove_if(m_updateHandlers.begin(), m_updateHandlers.end(),
                                          [id](const auto& h) { return h.first == id; }),
                           m_updateHandlers.end());
}

void DataSource::runUpdateHandlers()
{
    const auto handlers = m_updateHandlers;
    for (const auto& h : handlers)
        h.second();
}
