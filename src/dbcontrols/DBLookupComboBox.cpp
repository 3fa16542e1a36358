#include "DBLookupComboBox.h"

#include "ControlFocus.h"
#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(&m_link, &FieldLink::dataChange, this, &DBLookupComboBox::reload);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (m_loading)
            return;
        const QVariant key = itemData(index);
        Guarded([&] {
            if (!m_link.edit())
                return;
            if (Field* f = m_link.field())
                f->setAsString(key.toString());
        });
        reload();
    });
}

void DBLookupComboBox::setListSource(DataSource* source, const QString& keyField, const QString& listField)
{
    m_list = source;
    m_keyField = keyField;
    m_listField = listField;
    connect(source, &DataSource::dataSetChanged, this, &DBLookupComboBox::reloadList);
    reloadList();
}

void DBLookupComboBox::reloadList()
{
    m_loading = true;
    clear();
    ClientDataSet* ds = m_list ? m_list->dataSet() : nullptr;
    if (ds && ds->active() && ds->hasField(m_keyField) && ds->hasField(m_listField)) {
        const int key = ds->layout()->indexOf(m_keyField);
        const int text = ds->layout()->indexOf(m_listField);
        for (int row = 0; row < ds->recordCount(); ++row)
            addItem(ds->displayText(row, text), ds->editText(row, key));
    }
    m_loading = false;
    reload();
}

void DBLookupComboBox::reload()
{
    m_loading = true;
    Field* f = m_link.field();
    const QString key = f ? f->asString() : QString();
    setCurrentIndex(key.isEmpty() ? -1 : findData(key));
    m_loading = false;
}

void DBLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (ControlFocus::isRealMove(event->reason()))
        Guarded([this] { emit exited(); });
}
