#pragma once

#include "data/ClientDataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Binds one control to one column of a data source: tells the control when
// to reload its text and when to write it back, and starts an edit of the
// row when the user changes a browsed value.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    ClientDataSet* dataSet() const;
    bool active() const;  // the dataset is open and has the column
    Field* field() const; // null when not active
    bool editing() const; // the dataset is in edit or insert state

    // Puts the dataset into edit state (an implicit Edit that fires the
    // record rules) unless it already is; true when editing is possible.
    bool edit();

    // The user changed the control's text since it was last loaded.
    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }

    // Writes the control's text into the row when it was modified; a text
    // the column refuses throws.
    void updateRecord();

    // The control's way of writing its pending text into the field.
    std::function<void()> writeText;

    // Focus bookkeeping shared by the bound editors. Call focusEntered from
    // the control's focus-in: Entered is a real entry (run the entry rules),
    // Returned the focus taken back while the control was being left.
    enum class Entry { None, Entered, Returned };
    Entry focusEntered(Qt::FocusReason reason);
    // Call from the focus-out: writes the pending text; true when the
    // control was really left (run the leave rules, then leaveDone). A text
    // the row refuses is reported and the focus taken back, which cancels
    // the move as if the control had never been left.
    bool focusLeaving(QWidget* control, Qt::FocusReason reason);
    void leaveDone() { m_leaving = false; }
    // The focus is in the control (it shows the full value).
    bool inside() const { return m_inside; }

    ~FieldLink() override;

signals:
    // The control reloads its text from the field.
    void dataChange();
    void activeChanged();
    void editingChanged();

private:
    void onRecordChanged(int column);

    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
    bool m_updating = false;
    bool m_inside = false;
    bool m_leaving = false;
    QList<QMetaObject::Connection> m_connections;
    int m_updateHandler = 0;
};
