#include "DBText.h"

#include "data/ClientDataSet.h"

DBText::DBText(QWidget* parent) : QLabel(parent)
{
    connect(&m_link, &FieldLink::dataChange, this, &DBText::reload);
}

void DBText::reload()
{
    Field* f = m_link.field();
    setText(f ? f->displayText() : QString());
}
