#include "DBGrid.h"

#include "DBGridDelegate.h"
#include "DataSetModel.h"
#include "GridSelectionModel.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setModel(m_model);
    QItemSelectionModel* standard = selectionModel();
    auto* selection = new GridSelectionModel(m_model, this);
    selection->route = [this](const QModelIndex& to) { return routeCurrent(to); };
    setSelectionModel(selection);
    delete standard;
    setItemDelegate(new DBGridDelegate(this));

    // The model follows the dataset; the grid keeps its cursor and cell
    // editor in step with the model.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DBGrid::closeCellEditor);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        syncCurrent();
    });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, &DBGrid::closeCellEditor);
    connect(m_model, &DataSetModel::currentRecordChanged, this, &DBGrid::onCurrentRecordChanged);
    connect(m_model, &DataSetModel::editingChanged, this, &DBGrid::onEditingChanged);
    connect(m_model, &DataSetModel::currentValueChanged, this, &DBGrid::onCurrentValueChanged);
    // A post asks for the text being typed first; a refused text stops the post.
    m_model->setPendingTextWriter([this] { writeEditorText(); });

    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    viewport()->setMouseTracking(true);
    applyOptions();
}

DBGrid::~DBGrid()
{
    if (auto* selection = qobject_cast<GridSelectionModel*>(selectionModel()))
        selection->route = nullptr;
    closeCellEditor();
    m_model->setPendingTextWriter(nullptr);
    disconnect(m_model, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- binding

void DBGrid::setDataSource(DataSource* source)
{
    m_model->setDataSource(source);
}

DataSource* DBGrid::dataSource() const
{
    return m_model->dataSource();
}

ClientDataSet* DBGrid::dataSet() const
{
    return m_model->dataSet();
}

void DBGrid::onCurrentValueChanged(int column)
{
    QWidget* editor = cellEditor();
    if (editor && !m_writing && m_editIndex.column() == column) {
        // A rule changed the value under the editor: show the new one.
        m_editorOriginal = m_model->data(m_editIndex, Qt::EditRole).toString();
        DBGridDelegate::setEditorText(editor, m_editorOriginal);
    }
}

void DBGrid::onCurrentRecordChanged()
{
    if (cellEditor() && m_editIndex.row() != m_model->currentRow())
        closeCellEditor();
    syncCurrent();
}

void DBGrid::onEditingChanged()
{
    if (!m_model->link().editing())
        closeCellEditor();
}

void DBGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    closeCellEditor();
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

// ---------------------------------------------------------------- columns and options

int DBGrid::addColumn(const QString& field, const QString& title, int width, Qt::Alignment alignment,
                      bool readOnly, const QStringList& pickList)
{
    DBGridColumn column;
    column.field = field;
    column.title = title;
    column.width = width;
    column.alignment = alignment;
    column.readOnly = readOnly;
    column.pickList = pickList;
    return m_model->addColumn(column);
}

void DBGrid::clearColumns()
{
    m_hidden.clear();
    m_model->setColumns({});
}

int DBGrid::columnCount() const
{
    return m_model->columnCount();
}

QString DBGrid::columnField(int column) const
{
    if (column < 0 || column >= m_model->columnCount())
        return QString();
    return m_model->column(column).field;
}

int DBGrid::columnOf(const QString& field) const
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->column(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DBGrid::setColumnVisible(int column, bool visible)
{
    if (visible)
        m_hidden.remove(column);
    else
        m_hidden.insert(column);
    if (column >= 0 && column < m_model->columnCount())
        setColumnHidden(column, !visible);
}

void DBGrid::applyColumnLayout()
{
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const DBGridColumn& column = m_model->column(c);
        setColumnWidth(c, column.width > 0 ? column.width : charWidth * m_model->displayChars(c) + 12);
        setColumnHidden(c, m_hidden.contains(c));
    }
}

void DBGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    applyOptions();
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    applyOptions();
}

void DBGrid::applyOptions()
{
    if (!cellEditing())
        closeCellEditor();
    setSelectionBehavior(m_rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setTabKeyNavigation(!m_rowSelect);
    setEditTriggers(cellEditing() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    m_model->setEditable(cellEditing());
    syncSelection();
}

// ---------------------------------------------------------------- current cell

int DBGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : m_column;
}

void DBGrid::setCurrentColumn(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        m_column = column;
        return;
    }
    if (column != current.column())
        selectionModel()->setCurrentIndex(m_model->index(current.row(), column),
                                          QItemSelectionModel::NoUpdate);
}

void DBGrid::syncCurrent()
{
    if (m_moving)
        return; // the move under way places the cursor when it is done
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    QModelIndex target;
    if (m_model->active() && rows > 0 && columns > 0)
        target = m_model->index(std::clamp(m_model->currentRow(), 0, rows - 1),
                                std::clamp(m_column, 0, columns - 1));
    if (target != currentIndex()) {
        QScopedValueRollback<bool> syncing(m_syncing, true);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    syncSelection();
}

void DBGrid::syncSelection()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        selection->clearSelection();
        return;
    }
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (m_rowSelect)
        flags |= QItemSelectionModel::Rows;
    selection->select(current, flags);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    syncSelection();
}

int DBGrid::edgeColumn(bool last) const
{
    const int count = m_model->columnCount();
    for (int i = 0; i < count; ++i) {
        const int column = last ? count - 1 - i : i;
        if (!isColumnHidden(column))
            return column;
    }
    return -1;
}

QModelIndex DBGrid::routeCurrent(const QModelIndex& to)
{
    if (m_syncing || m_model->followingDataSet() || !m_model->active())
        return to;
    const QModelIndex from = currentIndex();
    if (!finishEditOrStay())
        return QModelIndex();
    if (from.isValid() && from.column() != to.column()) {
        if (!Guarded([&] { emit columnExited(from.column()); }))
            return QModelIndex();
        if (currentIndex() != from || to.row() >= m_model->rowCount() ||
            to.column() >= m_model->columnCount())
            return QModelIndex(); // the handler placed the cursor itself
    }
    if (to.row() == m_model->currentRow())
        return to;

    int row = -1;
    bool moved = false;
    {
        QScopedValueRollback<bool> moving(m_moving, true);
        moved = Guarded([&] { row = m_model->moveToRow(to.row()); });
    }
    if (!moved) {
        syncCurrent();
        return QModelIndex();
    }
    const int rows = m_model->rowCount();
    if (rows == 0)
        return QModelIndex();
    return m_model->index(std::clamp(row, 0, rows - 1), to.column());
}

// ---------------------------------------------------------------- cell editor

QWidget* DBGrid::cellEditor() const
{
    if (!m_editor || !m_editIndex.isValid())
        return nullptr;
    return indexWidget(m_editIndex) == m_editor ? m_editor.data() : nullptr;
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == QAbstractItemView::AllEditTriggers ||
        ((trigger == QAbstractItemView::DoubleClicked || trigger == QAbstractItemView::EditKeyPressed) &&
         editTriggers().testFlag(trigger)))
        return startEditing(index, QString(), false);
    return QTableView::edit(index, trigger, event);
}

bool DBGrid::startEditing(QModelIndex index, const QString& typed, bool replace)
{
    if (!cellEditing() || !m_model->active())
        return false;
    const int column = index.isValid() ? index.column() : currentColumn();
    if (column < 0 || column >= m_model->columnCount() || !m_model->columnEditable(column))
        return false;
    if (!index.isValid() && m_model->rowCount() > 0)
        return false;
    if (QWidget* editor = cellEditor()) {
        if (QModelIndex(m_editIndex) == index) {
            editor->setFocus();
            return true;
        }
        if (!finishEdit())
            return false;
    }
    if (index.isValid() && index != currentIndex()) {
        setCurrentIndex(index);
        if (currentIndex().row() != index.row() || currentIndex().column() != column)
            return false;
    }
    // The implicit Edit runs the record rules; an empty list gets a new row.
    if (!m_model->link().startEdit() || m_model->rowCount() == 0)
        return false;
    const QModelIndex cell =
        m_model->index(std::clamp(m_model->currentRow(), 0, m_model->rowCount() - 1), column);
    if (cell != currentIndex()) {
        QScopedValueRollback<bool> syncing(m_syncing, true);
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    }
    if (!QTableView::edit(cell, QAbstractItemView::AllEditTriggers, nullptr))
        return false;
    m_editor = indexWidget(cell);
    m_editIndex = cell;
    m_editorOriginal = DBGridDelegate::editorText(m_editor);
    if (replace)
        DBGridDelegate::setEditorText(m_editor, typed);
    return true;
}

void DBGrid::writeEditorText()
{
    QWidget* editor = cellEditor();
    if (!editor || m_writing)
        return;
    const QString text = DBGridDelegate::editorText(editor);
    if (text == m_editorOriginal)
        return; // nothing typed: the record stays untouched
    QScopedValueRollback<bool> writing(m_writing, true);
    m_model->setCurrentText(m_editIndex.column(), text);
    m_editorOriginal = text;
}

bool DBGrid::finishEdit()
{
    if (!cellEditor())
        return true;
    if (!Guarded([this] { writeEditorText(); }))
        return false; // the editor stays open on the refused text
    closeCellEditor();
    return true;
}

bool DBGrid::finishEditOrStay()
{
    if (finishEdit())
        return true;
    if (QWidget* editor = cellEditor())
        editor->setFocus();
    return false;
}

void DBGrid::closeCellEditor()
{
    QWidget* editor = cellEditor();
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
    m_editorOriginal.clear();
    if (editor)
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::commitData(QWidget*)
{
    // The grid writes the editor's text itself (writeEditorText), at the
    // moments a data grid does; the view's own commits would bypass them.
}

// ---------------------------------------------------------------- keys

bool DBGrid::usesEscape() const
{
    return cellEditor() || (!m_readOnly && m_model->active() && m_model->link().editing());
}

bool DBGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && usesEscape()) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

bool DBGrid::runKeyHook(QKeyEvent* event)
{
    if (!keyPressHook)
        return false;
    bool handled = true; // a hook that fails ends the key too
    Guarded([&] { handled = keyPressHook(event); });
    if (handled)
        event->accept();
    return handled;
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    if (!m_hookDone && runKeyHook(event))
        return;
    gridKey(event);
}

void DBGrid::forwardKey(QKeyEvent* event)
{
    QScopedValueRollback<bool> hooked(m_hookDone, true);
    keyPressEvent(event);
}

void DBGrid::gridKey(QKeyEvent* event)
{
    const bool active = m_model->active();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex current = currentIndex();
    const int rows = m_model->rowCount();
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
            break;
        Guarded([this] { emit enterPressed(); });
        if (!cellEditor() && startEditing(currentIndex(), QString(), false)) {
            event->accept();
            return;
        }
        event->ignore(); // for the default button of the window
        return;
    case Qt::Key_Escape:
        if (!m_readOnly && active && m_model->link().editing()) {
            cancelEdit();
            event->accept();
            return;
        }
        event->ignore(); // for the cancel button of the window
        return;
    case Qt::Key_Insert:
        if (modifiers == Qt::NoModifier && cellEditing() && active) {
            insertRecord();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (modifiers == Qt::ControlModifier) {
            if (!m_readOnly && active)
                deleteRecord();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Down:
        if (modifiers == Qt::NoModifier && cellEditing() && active &&
            (rows == 0 || current.row() == rows - 1)) {
            appendAtEnd();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!tabKeyNavigation() || !current.isValid() ||
            (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            break;
        // Past the last cell an editable grid adds a row; otherwise, and
        // before the first cell, the focus moves on instead of wrapping round.
        const bool forward = event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        const int edgeRow = forward ? rows - 1 : 0;
        if (current.row() != edgeRow || current.column() != edgeColumn(forward))
            break;
        if (forward && cellEditing() && active) {
            appendAtEnd();
            setCurrentColumn(edgeColumn(false));
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    case Qt::Key_F2:
        if (cellEditing()) {
            startEditing(current, QString(), false);
            event->accept();
            return;
        }
        break;
    default:
        if (cellEditing() && active && DataLink::isTypedText(event)) {
            startEditing(current, event->text(), true);
            event->accept();
            return;
        }
        break;
    }
    QTableView::keyPressEvent(event);
}

bool DBGrid::editorKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return) {
        // The hook and the handlers read the row: the text goes in first.
        if (!finishEdit())
            return true;
        if (runKeyHook(event))
            return true;
        Guarded([this] { emit enterPressed(); });
        return true;
    }
    if (runKeyHook(event))
        return true;
    switch (key) {
    case Qt::Key_Escape:
        closeCellEditor();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (finishEdit()) {
            QScopedValueRollback<bool> hooked(m_hookDone, true);
            focusNextPrevChild(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (modifiers & Qt::AltModifier)
            return false; // opens a drop-down list
        forwardKey(event);
        return true;
    case Qt::Key_Insert:
        if (modifiers != Qt::NoModifier)
            return false;
        forwardKey(event);
        return true;
    case Qt::Key_Delete:
        if (modifiers != Qt::ControlModifier)
            return false;
        forwardKey(event);
        return true;
    default:
        return false;
    }
}

bool DBGrid::editorEvent(QWidget* editor, QEvent* event)
{
    if (editor != cellEditor())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return editorKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        enterGrid();
        return false;
    case QEvent::FocusOut:
        if (DataLink::isRealFocusMove(static_cast<QFocusEvent*>(event)->reason()) && !ownsFocusWidget())
            leaveGrid();
        return false;
    default:
        return false;
    }
}

void DBGrid::keyboardSearch(const QString&)
{
    // Typing never moves the current record: in an editable grid it edits,
    // elsewhere it goes to the key hook only.
}

// ---------------------------------------------------------------- record actions

void DBGrid::appendAtEnd()
{
    if (finishEditOrStay())
        Guarded([this] { m_model->appendRecord(); });
}

void DBGrid::insertRecord()
{
    if (finishEditOrStay())
        Guarded([this] { m_model->insertRecord(); });
}

void DBGrid::deleteRecord()
{
    closeCellEditor();
    if (m_model->link().confirmDelete())
        Guarded([this] { m_model->deleteRecord(); });
}

void DBGrid::cancelEdit()
{
    closeCellEditor();
    Guarded([this] { m_model->cancelEdit(); });
}

void DBGrid::discardUntouchedRow()
{
    Guarded([this] { m_model->dropUntouchedRecord(); });
}

// ---------------------------------------------------------------- focus and mouse

bool DBGrid::ownsFocusWidget() const
{
    // A drop-down list is a window of its own: walk the parents, not the
    // window's widgets.
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void DBGrid::enterGrid()
{
    if (m_inside)
        return;
    m_inside = true;
    Guarded([this] { emit focusEntered(); });
}

void DBGrid::leaveGrid()
{
    if (!m_inside)
        return;
    m_inside = false;
    if (!finishEdit()) {
        // The text was refused: the user goes back to the cell.
        m_inside = true;
        QTimer::singleShot(0, this, [this] {
            if (QWidget* editor = cellEditor())
                editor->setFocus();
        });
        return;
    }
    discardUntouchedRow();
    Guarded([this] { emit focusLeft(); });
}

void DBGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    enterGrid();
    // A click beside the cells while editing: the keys still belong to the cell.
    if (QWidget* editor = cellEditor())
        editor->setFocus();
}

void DBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (DataLink::isRealFocusMove(event->reason()) && !ownsFocusWidget())
        leaveGrid();
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    syncSelection(); // a refused move leaves the selection on the current cell
}

void DBGrid::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([this] { emit mouseMoved(); });
    QTableView::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        syncSelection();
}
