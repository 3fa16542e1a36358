#pragma once

#include "FieldLink.h"

#include <QPlainTextEdit>

// A multi-line plain-text editor bound to a text column.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    FieldLink& link() { return m_link; }
    QString text() const { return toPlainText(); }
    void reload();

signals:
    void entered();
    void exited();
    // Every change of the text, by the user or by a reload.
    void changed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The user may change the text: the memo is writable and its row,
    // when bound, is being edited (an edit starts here).
    bool mayChange();
    // The text as the column keeps it: with the line ends it was read with.
    QString storedText() const;

    FieldLink m_link;
    bool m_loading = false;
    bool m_crlf = false;
};
