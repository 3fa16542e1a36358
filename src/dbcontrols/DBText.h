#pragma once

#include "FieldLink.h"

#include <QLabel>

// A label showing one column of the current row.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    void reload();

private:
    FieldLink m_link;
};
