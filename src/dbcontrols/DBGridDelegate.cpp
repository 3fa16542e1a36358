#include "DBGridDelegate.h"

#include "DBGrid.h"
#include "DataSetModel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Set once the editor holds the cell's text; from then on the grid decides
// what the editor shows, so a repaint of the row cannot wipe typed text.
const char* const kLoaded = "dbgridLoaded";

} // namespace

DBGridDelegate::DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* DBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const
{
    const DataSetModel* model = m_grid->dataModel();
    const DBGridColumn& column = model->column(index.column());
    const int maxLength = model->maxLength(index.column());
    if (!column.pickList.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // typed text stays as typed
        combo->addItems(column.pickList);
        combo->setFrame(false);
        if (maxLength > 0)
            combo->lineEdit()->setMaxLength(maxLength);
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

void DBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (editor->property(kLoaded).toBool())
        return;
    setEditorText(editor, index.data(Qt::EditRole).toString());
    editor->setProperty(kLoaded, true);
}

void DBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, editorText(editor), Qt::EditRole);
}

QString DBGridDelegate::editorText(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    return QString();
}

void DBGridDelegate::setEditorText(QWidget* editor, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findText(text));
        combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

void DBGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_grid->rowStyle)
        return;
    // Painting cannot stop for an error: a failing style leaves the
    // default colours.
    try {
        m_grid->rowStyle(index.row() + 1, option->state.testFlag(QStyle::State_Selected), *option);
    } catch (...) {
    }
}

bool DBGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && m_grid->editorEvent(editor, event))
        return true;
    switch (event->type()) {
    case QEvent::FocusOut:
        return false; // the grid writes the text when the focus leaves it
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
            return false;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
