#include "MilliequivalentPanel.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "platform/MessageBoxes.h"
#include "screenkit/FormBehaviour.h"
#include "screenkit/PanelParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

MilliequivalentPanel::MilliequivalentPanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("PainelMiliEquivalente"), QRect(322, 93, 231, 117), parent)
{
    new TitleBar(QStringLiteral("Panel3"), QStringLiteral("mili-Equivalente"), this);

    PanelParts::label(this, QStringLiteral("Label14"), QStringLiteral("1 mEq = "), QRect(12, 40, 56, 24));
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

    // Enter on the focused button closes
    m_ok = PanelParts::button(this, QStringLiteral("BitBtn2"), QStringLiteral("OK"), QRect(70, 76, 90, 30),
                              PanelParts::OnEnter::Press);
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
            giveBackEsc();
    });
}

void MilliequivalentPanel::opened()
{
    host().materialScreen().ModoEdicao();
    m_value->setFocus(Qt::OtherFocusReason);
}

void MilliequivalentPanel::closing()
{
    giveBackEsc();
    host().LiberaBotoes();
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
