#pragma once

#include "DataSetProvider.h"
#include "DataSource.h"
#include "Field.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// A query result held whole in memory: the current row, the browse, edit
// and insert states, record events, and changes that reach the database only
// when ApplyUpdates sends them through the provider.
class ClientDataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(ClientDataSet&)>;
    using ErrorEvent = std::function<void(ClientDataSet&, const std::exception&)>;

    ClientDataSet(const QString& objectName, DataSetProvider* provider, QObject* parent = nullptr);
    ~ClientDataSet() override;

    DataSetProvider* provider() const { return m_provider; }
    SqlDataSet* query() const { return m_provider->query(); }
    // Closed datasets only.
    void setCommandText(const QString& text, const QVariantList& params = {});
    QString commandText() const { return query()->commandText(); }

    // Record events, fired in the order the dataset operations give.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event beforeRefresh, afterRefresh;
    ErrorEvent onPostError;

    // Column settings kept across opens.
    void setDisplayFormat(const QString& column, const QString& format);
    QString displayFormat(const QString& column) const;
    void setDisplayLabel(const QString& column, const QString& label);
    QString displayLabel(const QString& column) const;

    State state() const { return m_state; }
    bool active() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool modified() const { return m_modified; }
    // A new row that holds only what the insert rules (AfterInsert) put in
    // it: nothing has been written into it since.
    bool insertUntouched() const { return m_state == State::Insert && !m_changedSinceInsert; }

    void open();
    void close();
    void first();
    void next();
    void prior();
    void last();
    // Moves to a 1-based record number; fires the scroll events.
    void moveTo(int recNo);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return int(m_rows.size()); }
    // 1-based number of the current record; 0 when empty.
    int recNo() const { return m_rows.empty() ? 0 : m_current + 1; }

    void edit();
    void insert();
    void append();
    // Returns false when a before-post rule ended the save silently.
    bool post();
    void cancel();
    void remove();
    // Posts a pending change that was modified, cancels one that was not.
    void checkBrowseMode();

    // Sends every cached change in one transaction. With maxErrors -1 every
    // change is tried and the work is committed; otherwise processing stops
    // and everything rolls back once more than maxErrors changes fail.
    // Rejected changes stay cached. Returns the number of failures. With
    // stopAtFirstFailure the changes after the first refused one are not
    // tried and stay cached; the ones before it are committed.
    int applyUpdates(int maxErrors, bool stopAtFirstFailure = false);
    int changeCount() const { return m_pending + int(m_deleted.size()); }
    // Discards every cached change: rows return to what was read.
    void cancelUpdates();
    // Messages of the changes the last apply could not send.
    const QStringList& lastApplyErrors() const { return m_applyErrors; }
    // Takes back the cached changes the database refused, so that the cache
    // holds only what the database holds plus the user's own work: a refused
    // insertion or update of the current row is open again for editing with
    // the values posted; a refused deletion puts its row back where it was
    // and makes it current; any other refused change returns to what was
    // read. A change refused because another workstation changed its row
    // since it was read returns to what was read, the current row too: the
    // user is to see the other workstation's values (refresh) and make the
    // change again. No record event fires.
    void reopenRefused();
    // Changes the last reopenRefused took back because another workstation
    // had changed their rows.
    int changedElsewhere() const { return m_changedElsewhere; }
    // What the user had given the current row when its change was taken
    // back that way: each column changed, with the value typed, so that the
    // user can be told what to apply again.
    struct RefusedValue {
        int column;
        QVariant value;
    };
    const std::vector<RefusedValue>& refusedValues() const { return m_refusedValues; }

    // Re-reads every row; the record at the same ordinal becomes current.
    void refresh();

    bool locate(const QString& column, const QVariant& value);
    // Locate helped by the order of the rows: `orderValue` is the value the
    // row holds in the first ORDER BY column, and the rows holding it are
    // found by bisection instead of a walk over the list. When none of them
    // holds `value` (rows out of order, a changed value) it is a plain
    // locate. On a column of unique values the row found is locate's.
    bool locateInOrder(const QVariant& orderValue, const QString& column, const QVariant& value);
    // On the first ORDER BY column of the command text.
    bool findKey(const QVariant& value);
    void findNearest(const QVariant& value);

    using Bookmark = quint64;
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);

    // While disabled, bound controls are not told about moves and changes;
    // enabling tells them once. Calls nest.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    bool filtered() const { return m_filtered; }
    void setFiltered(bool on) { m_filtered = on; }

    Field fieldByName(const QString& name);
    Field* findField(const QString& name); // not owned by caller; null when absent
    bool hasField(const QString& name) const;
    int fieldCount() const { return m_layout ? m_layout->count() : 0; }
    Field field(int index) { return Field(this, index); }
    const RowLayout* layout() const { return m_layout.get(); }

    // Values of any row, for grids: the current row shows its pending edit.
    QVariant value(int row, int column) const;
    QString displayText(int row, int column) const;
    QString editText(int row, int column) const;
    int currentIndex() const { return m_rows.empty() ? -1 : m_current; }

    // Data sources bound to this dataset (managed by DataSource).
    void attach(DataSource* source);
    void detach(DataSource* source);

    // Internal to Field.
    QVariant currentValue(int column) const;
    // The current row's value before its pending edit; null while inserting.
    QVariant oldValue(int column) const;
    void setCurrentValue(int column, const QVariant& value);
    QString formatValue(int column, const QVariant& value, bool display) const;

    // The number formatting every dataset uses (the workstation's locale).
    static QLocale locale();
    static void setLocale(const QLocale& locale);

signals:
    void stateChanged();

private:
    struct Entry {
        quint64 id = 0;
        Row row;
        Row original;
        enum Status : quint8 { Unchanged, Inserted, Modified } status = Unchanged;
        // Its change was refused: another workstation had changed the row.
        bool changedElsewhere = false;
        quint64 sequence = 0;
        // The record version the row was read with, or one of RowVersion's
        // marks (a select that does not tell it, a row this dataset wrote).
        qint64 version = RowVersion::Unknown;
    };
    struct Deleted {
        Row original;
        quint64 sequence;
        int at; // where the row was when it was deleted
        qint64 version;
        bool changedElsewhere = false;
    };

    // A cached change waiting to be sent, in the order the changes were made.
    struct PendingChange {
        quint64 sequence;
        int row;     // index in m_rows, or -1
        int deleted; // index in m_deleted, or -1
    };

    void fire(const Event& event)
    {
        if (event)
            event(*this);
    }
    void requireActive() const;
    void setState(State s);
    void notifyReset();
    void notifyRecord(int column = -1);
    void notifyState();
    void notifyUpdateData();
    void notifyRowInserted(int row);
    void notifyRowRemoved(int row);
    void loadRows();
    void takeRows(std::shared_ptr<const RowLayout> layout, std::vector<Row>& rows,
                  const std::vector<qint64>& versions);
    void ensureLoaded(int row, int column) const;

    // Navigation.
    void scrollTo(int index);
    // Makes a row found by a search or a bookmark current.
    void goTo(int index);
    void insertRow(bool atEnd);

    // Applying updates.
    std::vector<PendingChange> pendingChanges() const;
    RowChange changeOf(const PendingChange& pending) const;
    // Whether a row written here kept the values of the columns the select
    // is ordered by (layout indexes; -1: not carried), and so its place.
    bool keepsItsPlace(const Entry& e, const std::vector<int>& order) const;
    // Marks the changes the database took as applied; the failed ones stay cached.
    // Changes refused because another workstation changed their rows are marked so.
    void keepApplied(const std::vector<PendingChange>& pending, const std::vector<bool>& failed,
                     const std::vector<bool>& changedElsewhere);

    // Searching.
    enum class Match { Equal, EqualOrAfter };
    int compareToColumn(int row, int column, const QVariant& value) const;
    // The first row whose column matches the value; -1 when none does.
    int scan(int column, const QVariant& value, Match match) const;
    // Makes the first row whose column equals the value current.
    bool seek(int column, const QVariant& value);
    // The first ORDER BY column of the command text.
    int indexColumn() const;

    DataSetProvider* m_provider;
    std::shared_ptr<const RowLayout> m_layout;
    mutable std::vector<Entry> m_rows;
    std::vector<Deleted> m_deleted;
    int m_current = 0;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    mutable Row m_editRow; // deferred blobs are loaded into it on reading
    bool m_modified = false;
    bool m_changedSinceInsert = false; // a write into the new row outside AfterInsert
    bool m_inInsertRules = false;
    quint64 m_nextId = 1;
    quint64 m_sequence = 0;
    bool m_filtered = false;
    int m_pending = 0; // rows inserted or modified and not yet applied
    int m_controlsDisabled = 0;
    QStringList m_applyErrors;
    int m_changedElsewhere = 0;
    std::vector<RefusedValue> m_refusedValues;
    QHash<QString, QString> m_displayFormats;
    QHash<QString, QString> m_displayLabels;
    std::vector<std::unique_ptr<Field>> m_fields;
    QList<DataSource*> m_sources;
};
