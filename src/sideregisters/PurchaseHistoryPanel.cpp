#include "PurchaseHistoryPanel.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "dbcontrols/DBGrid.h"
#include "platform/MessageBoxes.h"
#include "screenkit/PanelParts.h"
#include "startup/AccessRights.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

const QColor kTint(0xD4, 0xD4, 0xD4);

struct Column {
    const char* field;
    const char* title;
    int width;
    Qt::Alignment alignment;
};

// The result columns in statement order; the telephone (3) is hidden.
const Column kColumns[] = {
    {"Loja", "Loja", 70, Qt::AlignLeft},
    {"Nota Fiscal", "Nota Fiscal", 60, Qt::AlignLeft},
    {"Fornecedor", "Fornecedor", 80, Qt::AlignLeft},
    {"TEL", "Tel", 0, Qt::AlignLeft},
    {"Data", "Data", 60, Qt::AlignLeft},
    {"Qde", "Qde", 60, Qt::AlignLeft},
    {"Unid", "Unid", 30, Qt::AlignRight},
    {"Preco Unit", "Preco Unit", 60, Qt::AlignRight},
    {"Total", "Total", 60, Qt::AlignRight},
};
constexpr int kTelColumn = 3;

} // namespace

const QString PurchaseHistoryPanel::Statement = QStringLiteral(
    "Select CP.LABORATORIO \"Loja\", CP.NOTAFISCAL \"Nota Fiscal\", CP.FORNECEDOR \"Fornecedor\", "
    "(Select First 1 forneced.tel from forneced where upper(forneced.nomefantasia) = upper(CP.fornecedor)) "
    "Tel, CP.DATA \"Data\", CP.QUANTIDADE \"Qde\", CP.UNIDADE \"Unid\", "
    "cast(cast(CP.PRECOUNITR as numeric(15,2)) as Varchar(15)) \"Preco Unit\", "
    "cast(cast(CP.SALDO as numeric(15,2)) as Varchar(15)) \"Total\" "
    "from COMPRAS CP, NFISCAL NF where NF.DATA=CP.DATA AND NF.NOTAFISCAL=CP.NOTAFISCAL AND "
    "NF.FORNECEDOR=CP.FORNECEDOR AND UPPER(CP.COMPONENTE) = ? order by CP.Data desc");

QString PurchaseHistoryPanel::nameValue(const QString& name)
{
    return AccessRights::upper(name); // the system's upper case: a to z only
}

bool PurchaseHistoryPanel::tinted(int recNo, bool selected)
{
    return recNo % 2 == 0 && !selected;
}

PurchaseHistoryPanel::PurchaseHistoryPanel(SidePanelHost& host, const QList<QPushButton*>& disabledWhileShown,
                                           QWidget* parent)
    : SidePanel(host, QStringLiteral("pnl_UltimaCompra"), QRect(252, 105, 525, 375), parent),
      m_disabled(disabledWhileShown)
{
    new TitleBar(QStringLiteral("PanelTituloUltCompra"), QStringLiteral("Ultimas Compras"),
                 QRect(2, 3, 522, 26), this);

    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridUltimaCompra"));
    m_grid->setGeometry(3, 27, 520, 296);
    // The column widths are laid out for a small 8-point face; narrowed a
    // little, a whole date fits its 60 pixels.
    QFont small = m_grid->font();
    small.setPointSizeF(8);
    small.setStretch(80);
    m_grid->setFont(small);
    for (const Column& c : kColumns)
        m_grid->addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.title), c.width, c.alignment);
    // Nothing typed here would ever be stored: the purchases belong to the
    // purchasing programs.
    m_grid->setReadOnly(true);
    m_grid->setDataSource(host.dm().DS_SQLDataSet1);
    m_grid->rowStyle = [](int recNo, bool selected, QStyleOptionViewItem& option) {
        if (tinted(recNo, selected))
            option.backgroundBrush = kTint;
    };

    m_supplier =
        PanelParts::label(this, QStringLiteral("lblFornecUltimaCompra"), QString(), QRect(2, 336, 73, 16));
    m_telephone =
        PanelParts::label(this, QStringLiteral("lblTelUltimaCompra"), QString(), QRect(2, 357, 47, 16));
    for (QLabel* l : {m_supplier, m_telephone})
        PanelParts::setBold(l);

    m_hide = PanelParts::button(this, QStringLiteral("BitBtnOcultarUltCompra"),
                                QStringLiteral("Ocultar - Ultimas Compras"), QRect(354, 341, 167, 30),
                                PanelParts::OnEnter::PassOn);
    m_hide->setFocusPolicy(Qt::TabFocus);
    connect(m_hide, &QPushButton::clicked, this, &QWidget::close);

    setLocksButtons(false);
    setCancelButton(m_hide);

    // The labels follow the cursor while the panel is shown. The dataset
    // may outlive the panel.
    host.dm().CDS_SQLDataSet1->afterScroll = [panel = QPointer<PurchaseHistoryPanel>(this)](ClientDataSet&) {
        if (panel && panel->isOpen())
            panel->showSupplier();
    };
}

void PurchaseHistoryPanel::opened()
{
    setButtonsEnabled(false);
    ClientDataSet* history = host().dm().CDS_SQLDataSet1;
    ClientDataSet* materials = host().dm().Componentes;
    const QString name = materials->active() && !materials->isEmpty()
                             ? materials->fieldByName(QStringLiteral("COMPONENTE")).asString()
                             : QString();
    try {
        history->close();
        history->setCommandText(Statement, {nameValue(name)});
        history->open();
    } catch (...) {
        close(); // nothing of another material stays on screen; the buttons come back
        throw;
    }
    showSupplier();
    layOutColumns();
}

void PurchaseHistoryPanel::closing()
{
    setButtonsEnabled(true);
    host().dm().CDS_SQLDataSet1->close();
}

void PurchaseHistoryPanel::materialChanged()
{
    if (isOpen())
        Guarded([this] { open(); });
}

void PurchaseHistoryPanel::showSupplier()
{
    ClientDataSet* history = host().dm().CDS_SQLDataSet1;
    QString supplier, telephone;
    if (history->active() && !history->isEmpty()) {
        supplier = history->fieldByName(QStringLiteral("Fornecedor")).asString();
        telephone = history->fieldByName(QStringLiteral("Tel")).asString();
    }
    m_supplier->setText(QStringLiteral("Fornecedor: ") + supplier);
    m_telephone->setText(QStringLiteral("Telefone....: ") + telephone);
    // The labels grow with their text from where they stand, up to the
    // hide button.
    for (QLabel* l : {m_supplier, m_telephone})
        l->resize(qMin(l->sizeHint().width(), m_hide->x() - l->x() - 4), l->height());
}

void PurchaseHistoryPanel::layOutColumns()
{
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        if (c == kTelColumn)
            m_grid->setColumnVisible(c, false);
        else
            m_grid->setColumnWidth(c, kColumns[c].width);
    }
}

void PurchaseHistoryPanel::setButtonsEnabled(bool enabled)
{
    for (QPushButton* b : m_disabled)
        b->setEnabled(enabled);
}
