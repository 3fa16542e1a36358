#include "ControlWindow.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

ControlWindow::ControlWindow(QWidget* control)
{
    auto* layout = new QVBoxLayout(this);
    control->setParent(this);
    m_other = new QLineEdit(this);
    layout->addWidget(control);
    layout->addWidget(m_other);
}

bool ControlWindow::showActive()
{
    show();
    return QTest::qWaitForWindowActive(this);
}
