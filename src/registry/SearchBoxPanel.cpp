#include "SearchBoxPanel.h"

#include "screenkit/FormBehaviour.h"

#include <QLabel>
#include <QLineEdit>

SearchBoxPanel::SearchBoxPanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("Panel9"), QRect(61, 97, 641, 98), parent)
{
    auto* hint = new QLabel(QStringLiteral("Digite o nome do componente desejado e tecle <ENTER>"), this);
    hint->setObjectName(QStringLiteral("Label41"));
    hint->setGeometry(16, 12, 600, 24);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NomeComponente"));
    m_name->setGeometry(16, 44, 600, 28);
    form().nameSubject(m_name, QStringLiteral("PESQUISAR DESCRIÇÃO"));
    // While the box is open "&Fechar" does not answer Esc: the box takes Esc itself.
    setCancelButton(nullptr);
}

void SearchBoxPanel::modeChanged(bool editing)
{
    m_name->setEnabled(editing);
}
