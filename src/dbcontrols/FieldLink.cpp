#include "FieldLink.h"

#include "ControlFocus.h"
#include "platform/MessageBoxes.h"

#include "data/ClientDataSet.h"

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

FieldLink::~FieldLink()
{
    if (m_source && m_updateHandler)
        m_source->removeUpdateHandler(m_updateHandler);
}

void FieldLink::setDataSource(DataSource* source)
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (m_source && m_updateHandler)
        m_source->removeUpdateHandler(m_updateHandler);
    m_updateHandler = 0;
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::dataSetChanged, this, [this] {
            m_modified = false;
            emit activeChanged();
            emit dataChange();
        });
        m_connections << connect(source, &DataSource::recordChanged, this, &FieldLink::onRecordChanged);
        m_connections << connect(source, &DataSource::stateChanged, this, [this] { emit editingChanged(); });
        m_updateHandler = source->addUpdateHandler([this] {
            if (m_modified)
                updateRecord();
        });
    }
    m_modified = false;
    emit activeChanged();
    emit dataChange();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    m_modified = false;
    emit dataChange();
}

ClientDataSet* FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

bool FieldLink::active() const
{
    ClientDataSet* ds = dataSet();
    return ds && ds->active() && ds->hasField(m_fieldName);
}

Field* FieldLink::field() const
{
    return active() ? dataSet()->findField(m_fieldName) : nullptr;
}

bool FieldLink::editing() const
{
    ClientDataSet* ds = dataSet();
    return ds && ds->isEditing();
}

bool FieldLink::edit()
{
    if (!active())
        return false;
    if (!editing())
        dataSet()->edit();
    return editing();
}

void FieldLink::updateRecord()
{
    if (!m_modified || m_updating)
        return;
    m_updating = true;
    try {
        if (writeText)
            writeText();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
    m_modified = false;
}

void FieldLink::onRecordChanged(int column)
{
    if (m_updating)
        return;
    Field* f = field();
    if (column >= 0 && (!f || f->index() != column))
        return;
    m_modified = false;
    emit dataChange();
}

FieldLink::Entry FieldLink::focusEntered(Qt::FocusReason reason)
{
    if (m_leaving) {
        m_inside = true;
        return Entry::Returned;
    }
    if (m_inside || !ControlFocus::isRealMove(reason))
        return Entry::None;
    m_inside = true;
    return Entry::Entered;
}

bool FieldLink::focusLeaving(QWidget* control, Qt::FocusReason reason)
{
    if (!m_inside || !ControlFocus::isRealMove(reason))
        return false;
    m_inside = false;
    m_leaving = true;
    if (!Guarded([this] { updateRecord(); })) {
        control->setFocus(Qt::OtherFocusReason);
        m_leaving = false;
        return false;
    }
    return true;
}
