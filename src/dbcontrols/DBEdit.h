#pragma once

#include "FieldLink.h"

#include <QLineEdit>

// A text editor bound to one column: shows the current row in the column's
// display format, the full stored value while focused; typing into it while
// the row is browsed starts an edit; leaving it writes the text into the row.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    FieldLink& link() { return m_link; }
    // A fixed limit on typing; 0: the column's size.
    void setFixedMaxLength(int length);

    // Reloads the text from the field.
    void reload();

signals:
    void entered();
    // The focus left and the text is in the row.
    void exited();
    void clicked();
    void doubleClicked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int typingLimit() const;

    FieldLink m_link;
    int m_fixedMaxLength = 0;
};
