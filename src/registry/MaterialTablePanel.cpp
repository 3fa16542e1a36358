#include "MaterialTablePanel.h"

#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBGrid.h"
#include "dbcontrols/RowTint.h"
#include "screenkit/PanelParts.h"
#include "sideregisters/SidePanelHost.h"
#include "sideregisters/TitleBar.h"

#include <QPushButton>

MaterialTablePanel::MaterialTablePanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("pnlTabelaComp"), QRect(5, 68, 769, 483), parent)
{
    const int w = bounds().width(), h = bounds().height();
    new TitleBar(QStringLiteral("Panel2"), QStringLiteral("Tabela de Componentes."), QRect(2, 2, w - 4, 26),
                 this);

    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("GradeComponentes"));
    m_grid->setGeometry(8, 34, w - 16, h - 88);
    for (const QString& column : columns()) {
        const bool code = column == QLatin1String("CODIGO");
        m_grid->addColumn(column, code ? QStringLiteral("Código") : column,
                          code ? 80 : (column == QLatin1String("COMPONENTE") ? 280 : 0));
    }
    m_grid->setRowSelect(true);
    m_grid->setDataSource(host.dm().DS_Componentes);
    RowTint::apply(*m_grid);

    m_close =
        PanelParts::button(this, QStringLiteral("BitBtn13"), QStringLiteral("&Fechar Tabela de Componentes"),
                           QRect(w - 288, h - 46, 276, 36), PanelParts::OnEnter::PassOn);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(m_close);
}

const QStringList& MaterialTablePanel::columns()
{
    static const QStringList all = {
        QStringLiteral("COMPONENTE"),    QStringLiteral("CODIGO"),        QStringLiteral("CUSTOUNITR"),
        QStringLiteral("MULTIPLICADOR"), QStringLiteral("UNID"),          QStringLiteral("DIVISORUNID"),
        QStringLiteral("PRECOR"),        QStringLiteral("FORNECEDOR"),    QStringLiteral("LOTE"),
        QStringLiteral("VALIDADE"),      QStringLiteral("USOCONTINUO"),   QStringLiteral("FATORCORRECAO"),
        QStringLiteral("DENSIDADE"),     QStringLiteral("USAEXCIPIENTE"), QStringLiteral("LISTA"),
        QStringLiteral("DCB"),           QStringLiteral("DOSAGEMMIN"),    QStringLiteral("DOSAGEMMAX"),
    };
    return all;
}

void MaterialTablePanel::opened()
{
    // botgradecompClick. Browse mode would free the buttons that work only
    // while browsing: they stay locked with the rest while the table is open.
    host().materialScreen().ModoConsulta();
    host().BloqueiaBotoes();
    host().setNavigatorEnabled(false);
    m_grid->setFocus(Qt::OtherFocusReason);
}

void MaterialTablePanel::closing()
{
    // BitBtn13Click; the buttons come back as the panel closes.
    host().materialScreen().ModoConsulta();
    host().setNavigatorEnabled(true);
    host().materialScreen().focusDescription();
}
