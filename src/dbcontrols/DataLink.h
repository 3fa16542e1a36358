#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <Qt>

#include <functional>

class ClientDataSet;
class DataSource;
class QKeyEvent;

// What every bound control shares: the binding to a data source and its
// notices, the text a post asks for first, starting an edit under the error
// guard, and the rules for keys and focus moves. The link outlives what it
// is bound to: a data source or dataset destroyed while bound reads as
// unbound, and the owner hears dataSetChanged to show nothing.
class DataLink : public QObject {
    Q_OBJECT
public:
    explicit DataLink(QObject* parent = nullptr);
    ~DataLink() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    ClientDataSet* dataSet() const;
    // The dataset is open (and, for a field link, has the column).
    virtual bool active() const;
    // The dataset is in edit or insert state.
    bool editing() const;

    // Runs before every post of the dataset (not through a signal, so a text
    // the row refuses stops the post); the owner writes its pending text.
    void setUpdateHandler(std::function<void()> handler);

    // Puts the dataset into edit state (an implicit Edit that fires the
    // record rules) unless it already is; true when the row is being edited.
    // A refusal throws.
    bool edit();
    // The same under the error guard: a refusal is reported, and false.
    bool startEdit();

    // Asks "Delete record?" when there is a record to delete; true when
    // the user agreed.
    bool confirmDelete() const;

    enum class Lines { One, Many };
    // A key that changes a control's text: a typed character, deleting,
    // cutting, pasting, undoing; in a multi-line control Enter and Tab too.
    // Typing it into a browsed control starts an edit of the row.
    static bool isEditingKey(const QKeyEvent* event, Lines lines = Lines::One);
    // A typed character (no Ctrl or Alt).
    static bool isTypedText(const QKeyEvent* event);
    // Focus changes that enter or leave a control. A context menu, a message
    // box or another application taking the focus for a while is not one.
    static bool isRealFocusMove(Qt::FocusReason reason);

signals:
    // Bound, opened, closed, re-read; the data source or dataset went away.
    void dataSetChanged();
    // The current record moved (-1) or one of its columns changed.
    void recordChanged(int column);
    void stateChanged();
    void rowInserted(int row);
    void rowRemoved(int row);

private:
    void unbind();
    void watchDataSet();
    void registerUpdateHandler();

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_dataSetWatch;
    std::function<void()> m_updateHandler;
    int m_updateHandlerId = 0;
};
