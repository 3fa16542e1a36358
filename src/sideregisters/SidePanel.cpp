#include "SidePanel.h"

#include "SidePanelHost.h"
#include "data/DataModules.h"
#include "screenkit/FormBehaviour.h"

#include <QAbstractButton>
#include <QCloseEvent>

SidePanel::SidePanel(SidePanelHost& host, const QString& objectName, const QRect& bounds, QWidget* parent)
    : QFrame(parent), m_host(host), m_form(new FormBehaviour(this, host)), m_bounds(bounds)
{
    setObjectName(objectName);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setGeometry(bounds);
    hide();
}

void SidePanel::open()
{
    if (!m_open) {
        m_open = true;
        if (m_locksButtons)
            m_host.BloqueiaBotoes();
        if (m_holdsCancel) {
            m_previousCancel = m_host.cancelButton();
            m_host.setCancelButton(m_cancelButton);
        }
    }
    setGeometry(m_bounds);
    raise();
    show();
    opened();
}

void SidePanel::closeEvent(QCloseEvent* event)
{
    QFrame::closeEvent(event);
    if (!m_open)
        return;
    closing();
    m_open = false;
    if (m_locksButtons)
        m_host.LiberaBotoes();
    if (m_holdsCancel && m_host.cancelButton() == m_cancelButton)
        m_host.setCancelButton(m_previousCancel);
}

void SidePanel::setCancelButton(QAbstractButton* button)
{
    if (m_open && !m_holdsCancel)
        m_previousCancel = m_host.cancelButton();
    m_holdsCancel = true;
    m_cancelButton = button;
    if (m_open)
        m_host.setCancelButton(button);
}

void SidePanel::setHelpSubject(const QString& subject)
{
    m_form->nameSubject(this, subject, FormBehaviour::MouseOver);
}

void SidePanel::holdEsc()
{
    if (m_holdsEsc)
        return;
    m_holdsEsc = true;
    m_escBefore = m_host.cancelButton();
    m_host.setCancelButton(nullptr);
}

void SidePanel::giveBackEsc()
{
    if (!m_holdsEsc)
        return;
    m_holdsEsc = false;
    if (!m_host.cancelButton())
        m_host.setCancelButton(m_escBefore);
    m_escBefore = nullptr;
}

QString SidePanel::material(const char* column) const
{
    ClientDataSet* c = m_host.dm().Componentes;
    if (!c->active() || (c->isEmpty() && !c->isEditing()))
        return QString();
    return c->fieldByName(QString::fromLatin1(column)).asString();
}
