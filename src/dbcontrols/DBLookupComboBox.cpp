#include "DBLookupComboBox.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(&m_link, &FieldLink::dataChange, this, &DBLookupComboBox::reload);
    connect(&m_list, &DataLink::dataSetChanged, this, &DBLookupComboBox::reloadList);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (m_loading)
            return;
        const QString key = itemData(index).toString();
        Guarded([&] {
            if (!m_link.edit())
                return;
            if (Field* f = m_link.field())
                f->setAsString(key);
        });
        reload();
    });
}

void DBLookupComboBox::setListSource(DataSource* source, const QString& keyField, const QString& listField)
{
    m_keyField = keyField;
    m_listField = listField;
    m_list.setDataSource(source); // loads the list
}

void DBLookupComboBox::reloadList()
{
    m_loading = true;
    clear();
    ClientDataSet* ds = m_list.dataSet();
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
    // Nothing is pending here: the choice went into the row when it was made.
    if (DataLink::isRealFocusMove(event->reason()))
        Guarded([this] { emit exited(); });
}
