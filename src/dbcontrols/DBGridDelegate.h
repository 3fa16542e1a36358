#pragma once

#include <QStyledItemDelegate>

class DBGrid;

// Paints and edits the cells of a DBGrid: applies the grid's row style,
// opens a text or drop-down editor, and leaves the editing keys and the
// focus changes of the editor to the grid, which writes the text into the
// row itself.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(DBGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    static QString editorText(const QWidget* editor);
    static void setEditorText(QWidget* editor, const QString& text);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DBGrid* m_grid;
};
