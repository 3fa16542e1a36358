#pragma once

#include "DataLink.h"

#include <QWidget>

#include <array>

class QToolButton;

// The ten buttons that move through, insert, delete, edit, save, cancel and
// re-read the rows of a data source. Each calls the dataset operation of the
// same name, so the record rules run; delete asks for confirmation first.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, Count };

    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setVisibleButtons(const QList<Button>& buttons);
    QToolButton* button(Button b) const { return m_buttons[b]; }
    // Runs the button's operation, as a click does.
    void click(Button b);
    void updateButtons();

signals:
    void entered();

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    DataLink m_link;
    std::array<QToolButton*, Count> m_buttons{};
};
