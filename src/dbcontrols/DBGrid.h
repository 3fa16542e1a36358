#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <functional>

class ClientDataSet;
class DataSetModel;
class DataSource;
class QKeyEvent;

// A grid bound to a data source: one line per record, the dataset's current
// record as the grid's current row, both ways. In an editable grid typing
// edits the cell, Enter, Tab or leaving the cell writes the text into the
// record, moving to another row posts it, Down or Tab past the last row
// appends a row and Insert inserts one, Ctrl+Delete deletes the record after
// "Delete record?", Esc closes the cell editor and then discards the pending
// change (before the window's cancel button gets the key), and a new row
// left untouched is dropped when the user leaves it or the grid. What each
// of these does to the records is its model's policy (DataSetModel); the
// grid shows the rows and holds the cell editor.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    ClientDataSet* dataSet() const;
    DataSetModel* dataModel() const { return m_model; }

    // Columns, in order; returns the new column's index. Without any, every
    // column of the dataset is shown under its display label.
    int addColumn(const QString& field, const QString& title = QString(), int width = 0,
                  Qt::Alignment alignment = Qt::AlignLeft, bool readOnly = false,
                  const QStringList& pickList = QStringList());
    void clearColumns();
    int columnCount() const;
    QString columnField(int column) const;
    // The first shown column of a field (any letter case); -1 when none.
    int columnOf(const QString& field) const;
    void setColumnVisible(int column, bool visible);

    // Whole-row selection; a row-select grid edits no cell.
    void setRowSelect(bool on);
    bool rowSelect() const { return m_rowSelect; }
    // A read-only grid changes nothing: no cell editing, no insert, no delete.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    bool cellEditing() const { return !m_readOnly && !m_rowSelect; }

    int currentColumn() const;
    // A change of column is a column exit, like one the user makes.
    void setCurrentColumn(int column);
    // The open cell editor, or null.
    QWidget* cellEditor() const;
    // Writes the cell editor's text into the record and closes the editor,
    // as leaving the cell does; a text the column refuses is reported and
    // the editor stays open on it: false.
    bool commitEdit() { return finishEditOrStay(); }

    using QTableView::edit;

    // Sees every key pressed in the grid or its cell editor before the grid
    // acts on it; returns true when it handled the key. For Enter the cell
    // editor's text is already in the record.
    std::function<bool(QKeyEvent*)> keyPressHook;
    // Adjusts the colours of each cell before it is painted; recNo counts
    // the dataset's records from 1.
    std::function<void(int recNo, bool selected, QStyleOptionViewItem& option)> rowStyle;

signals:
    // Enter that no key hook took; the cell editor's text is in the record.
    void enterPressed();
    // The current column is about to change; currentColumn() is still the
    // one being left and its text is in the record.
    void columnExited(int column);
    void mouseMoved();
    // The focus came from or went to another control (not the cell editor).
    void focusEntered();
    void focusLeft();

protected:
    bool event(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    friend class DBGridDelegate;

    void onCurrentRecordChanged();
    void onEditingChanged();
    void onCurrentValueChanged(int column);

    void applyColumnLayout();
    void applyOptions();
    void syncCurrent();
    void syncSelection();
    int edgeColumn(bool last) const; // first or last shown column
    QModelIndex routeCurrent(const QModelIndex& to);

    bool runKeyHook(QKeyEvent* event);
    // Esc closes the cell editor or discards the pending change; only
    // when there is neither does it reach the window's cancel button.
    bool usesEscape() const;
    void gridKey(QKeyEvent* event);
    bool editorEvent(QWidget* editor, QEvent* event);
    bool editorKey(QKeyEvent* event);
    void forwardKey(QKeyEvent* event);

    bool startEditing(QModelIndex index, const QString& typed, bool replace);
    void writeEditorText();
    bool finishEdit();
    // finishEdit; a refused text keeps the user in the cell.
    bool finishEditOrStay();
    void closeCellEditor();
    void appendAtEnd();
    void insertRecord();
    void deleteRecord();
    void cancelEdit();
    void discardUntouchedRow();

    bool ownsFocusWidget() const;
    void enterGrid();
    void leaveGrid();

    DataSetModel* m_model;

    QSet<int> m_hidden;
    bool m_rowSelect = false;
    bool m_readOnly = false;
    int m_column = 0; // the current column, kept across reloads

    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    QString m_editorOriginal;

    bool m_syncing = false;  // the grid follows the dataset: no routing
    bool m_moving = false;   // the grid moves the dataset: it places the cursor itself
    bool m_writing = false;  // the editor's text is being written into the record
    bool m_hookDone = false; // the key hook already saw the key being forwarded
    bool m_inside = false;   // the focus is in the grid or its editor
};
