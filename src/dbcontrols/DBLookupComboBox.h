#pragma once

#include "FieldLink.h"

#include <QComboBox>

// A list bound to a column that shows one column of another dataset and
// stores the chosen row's key column (a recipe type's description shown, its
// code stored).
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    void setListSource(DataSource* source, const QString& keyField, const QString& listField);
    FieldLink& link() { return m_link; }

    void reloadList();
    void reload();

signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldLink m_link;
    DataLink m_list;
    QString m_keyField;
    QString m_listField;
    bool m_loading = false;
};
