#include "DataLink.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QKeyEvent>

DataLink::DataLink(QObject* parent) : QObject(parent) {}

DataLink::~DataLink()
{
    unbind();
}

void DataLink::unbind()
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    disconnect(m_dataSetWatch);
    if (m_source && m_updateHandlerId)
        m_source->removeUpdateHandler(m_updateHandlerId);
    m_updateHandlerId = 0;
}

void DataLink::setDataSource(DataSource* source)
{
    unbind();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::dataSetChanged, this, [this] {
            watchDataSet();
            emit dataSetChanged();
        });
        m_connections << connect(source, &DataSource::recordChanged, this, &DataLink::recordChanged);
        m_connections << connect(source, &DataSource::stateChanged, this, &DataLink::stateChanged);
        m_connections << connect(source, &DataSource::rowInserted, this, &DataLink::rowInserted);
        m_connections << connect(source, &DataSource::rowRemoved, this, &DataLink::rowRemoved);
        m_connections << connect(source, &QObject::destroyed, this, [this] {
            // The source takes its handlers with it.
            m_updateHandlerId = 0;
            unbind();
            emit dataSetChanged();
        });
        watchDataSet();
        registerUpdateHandler();
    }
    emit dataSetChanged();
}

void DataLink::watchDataSet()
{
    disconnect(m_dataSetWatch);
    // A destroyed dataset leaves its data source empty but says nothing.
    if (ClientDataSet* ds = dataSet())
        m_dataSetWatch = connect(ds, &QObject::destroyed, this, &DataLink::dataSetChanged);
}

void DataLink::setUpdateHandler(std::function<void()> handler)
{
    m_updateHandler = std::move(handler);
    registerUpdateHandler();
}

void DataLink::registerUpdateHandler()
{
    if (m_source && m_updateHandlerId)
        m_source->removeUpdateHandler(m_updateHandlerId);
    m_updateHandlerId = 0;
    if (m_source && m_updateHandler)
        m_updateHandlerId = m_source->addUpdateHandler([this] { m_updateHandler(); });
}

DataSource* DataLink::dataSource() const
{
    return m_source;
}

ClientDataSet* DataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

bool DataLink::active() const
{
    const ClientDataSet* ds = dataSet();
    return ds && ds->active();
}

bool DataLink::editing() const
{
    const ClientDataSet* ds = dataSet();
    return ds && ds->isEditing();
}

bool DataLink::edit()
{
    if (!active())
        return false;
    if (!editing())
        dataSet()->edit();
    return editing();
}

bool DataLink::startEdit()
{
    bool started = false;
    Guarded([&] { started = edit(); });
    return started;
}

bool DataLink::confirmDelete() const
{
    const ClientDataSet* ds = dataSet();
    return ds && ds->active() && !ds->isEmpty() &&
           MessageBoxes::current().confirm(QStringLiteral("Delete record?"));
}

bool DataLink::isTypedText(const QKeyEvent* event)
{
    const QString t = event->text();
    return !t.isEmpty() && t.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool DataLink::isEditingKey(const QKeyEvent* event, Lines lines)
{
    if (isTypedText(event) || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    for (const auto change : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                              QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord})
        if (event->matches(change))
            return true;
    if (lines == Lines::One || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString t = event->text();
    return !t.isEmpty() && (t.at(0) == QLatin1Char('\r') || t.at(0) == QLatin1Char('\t'));
}

bool DataLink::isRealFocusMove(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
