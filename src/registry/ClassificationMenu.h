#pragma once

#include <QObject>
#include <QString>
#include <vector>

class ClientDataSet;
class QMenu;
class QPoint;
class QWidget;

// PopupMenu4: the right-click menu of the registry screen's background. It
// moves the current material into another product group of the suite by
// rewriting its group code; the record rules save the change at once, and a
// material outside "MP" leaves the register's list when it is re-read.
class ClassificationMenu : public QObject {
    Q_OBJECT
public:
    struct Item {
        const char* name;    // the action's object name
        const char* caption; // UTF-8
        const char* code;    // written to GRUPO
    };
    // The items in menu order.
    static const std::vector<Item>& items();

    // Shows the menu on right-clicks on `screen` itself (its background and
    // the labels without a menu of their own).
    ClassificationMenu(QWidget& screen, ClientDataSet& materials);

    QMenu* menu() const { return m_menu; }

    // Edits the current material, sets its group and posts it.
    void classify(const QString& code);

private:
    ClientDataSet& m_materials;
    QMenu* m_menu;
};
