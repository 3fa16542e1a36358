#include "MilliequivalentPanel.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "platform/MessageBoxes.h"
#include "screenkit/FormBehaviour.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

MilliequivalentPanel::MilliequivalentPanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("PainelMiliEquivalente"), QRect(322, 93, 231, 117), parent)
{
    new TitleBar(QStringLiteral("Panel3"), QStringLiteral("mili-Equivalente"), this);

    auto* equals = new QLabel(QStringLiteral("1 mEq = "), this);
    equals->setObjectName(QStringLiteral("Label14"));
    equals->setGeometry(12, 40, 56, 24);
    m_value = new DBEdit(this);
    m_value->setObjectName(QStringLiteral("DBEdit11"));
    m_value->setGeometry(68, 40, 104, 24);
    m_value->setDataSource(host.dm().DS_Componentes);
    m_value->setDataField(QStringLiteral("MEQ"));
    m_value->installEventFilter(this);
    // Entering the value starts the edit of the material.
    connect(m_value, &DBEdit::entered, this, [this] { this->host().dm().Componentes->edit(); });
    auto* unit = new DBText(this);
    unit->setObjectName(QStringLiteral("DBText2"));
    unit->setGeometry(178, 40, 46, 24);
    unit->setDataSource(host.dm().DS_Componentes);
    unit->setDataField(QStringLiteral("UNID"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn2"));
    m_ok->setGeometry(70, 76, 90, 30);
    m_ok->setAutoDefault(true); // Enter on the focused button closes
    QWidget::setTabOrder(m_value, m_ok);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);

    // The side buttons are not locked by the opening; closing frees them.
    setLocksButtons(false);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasInside = old && isAncestorOf(old);
        const bool isInside = now && isAncestorOf(now);
        if (isInside && !wasInside)
            holdEsc();
        else if (wasInside && !isInside)
            releaseEsc();
    });
}

void MilliequivalentPanel::opened()
{
    host().materialScreen().ModoEdicao();
    m_value->setFocus(Qt::OtherFocusReason);
}

void MilliequivalentPanel::closing()
{
    releaseEsc();
    host().LiberaBotoes();
}

void MilliequivalentPanel::holdEsc()
{
    if (m_holdsEsc)
        return;
    m_holdsEsc = true;
    m_escButton = host().cancelButton();
    host().setCancelButton(nullptr);
}

void MilliequivalentPanel::releaseEsc()
{
    if (!m_holdsEsc)
        return;
    m_holdsEsc = false;
    if (!host().cancelButton())
        host().setCancelButton(m_escButton);
    m_escButton = nullptr;
}

bool MilliequivalentPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_value)
        return SidePanel::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Esc belongs to the value, not to the window.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    ClientDataSet* c = host().dm().Componentes;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (Guarded([c] { c->post(); }))
            form().focusNext(m_value);
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (Guarded([c] { c->cancel(); }))
            form().focusNext(m_value);
        return true;
    }
    return false;
}
