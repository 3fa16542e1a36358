#pragma once

#include "FieldLink.h"

#include <QComboBox>

// A combo box bound to a text column. It accepts typed text as well as a
// choice from its list, unless it is list-only: then typed characters are
// discarded and a value can only be picked from the list.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    FieldLink& link() { return m_link; }

    void setListOnly(bool on);
    bool listOnly() const { return m_listOnly; }
    // The items, replaced whole.
    void setItems(const QStringList& items);

    QString text() const { return currentText(); }
    // Shows a text as if the user had typed it (and marks it for the row).
    void setTextByUser(const QString& text);
    void reload();

signals:
    void entered();
    void exited();
    void clicked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showText(const QString& text);
    // A key that would change the text of a list-only combo, or of a row
    // that cannot be edited.
    bool refusesKey(const QKeyEvent* event);

    FieldLink m_link;
    bool m_listOnly = false;
    bool m_loading = false;
};
