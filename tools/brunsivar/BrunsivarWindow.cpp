#include "BrunsivarWindow.h"

#include "ToolWidgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QString BrunsivarWindow::caption()
{
    return QStringLiteral("Consulta de Códigos Siproquim");
}

BrunsivarWindow::BrunsivarWindow(const QList<ChemicalCodes::Code>& codes, QWidget* parent)
    : QWidget(parent), m_codes(codes)
{
    setObjectName(QStringLiteral("FormBrunsivar"));
    setWindowTitle(caption());
    resize(640, 520);

    auto* hint = new QLabel(
        QStringLiteral("Produtos químicos controlados pela Polícia Federal. Escolha um e copie o código "
                       "para o campo \"Cod Siproquim 2\" do cadastro."),
        this);
    hint->setWordWrap(true);

    m_search = ToolWidgets::searchBox(QStringLiteral("Pesquisar pelo nome do produto ou pelo código"), this);

    m_grid = ToolWidgets::list(QStringLiteral("GradeCodigos"),
                               {QStringLiteral("Código"), QStringLiteral("Descrição")}, 110, this);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelSituacao"));
    m_copy = new QPushButton(QStringLiteral("&Copiar código"), this);
    m_copy->setObjectName(QStringLiteral("BotCopiar"));
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("BotFechar"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_copy);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(m_search, &QLineEdit::textChanged, this, &BrunsivarWindow::showCodes);
    // Enter in the search copies the code of the first product found.
    connect(m_search, &QLineEdit::returnPressed, this, &BrunsivarWindow::copyCode);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &BrunsivarWindow::copyCode);
    connect(m_copy, &QPushButton::clicked, this, &BrunsivarWindow::copyCode);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this] { m_copy->setEnabled(m_grid->currentRow() >= 0); });

    showCodes();
    m_search->setFocus();
}

void BrunsivarWindow::showCodes()
{
    const QList<ChemicalCodes::Code> found = ChemicalCodes::search(m_codes, m_search->text());
    m_grid->clearContents();
    m_grid->setRowCount(int(found.size()));
    for (int row = 0; row < found.size(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(found.at(row).code));
        auto* description = new QTableWidgetItem(found.at(row).description);
        description->setToolTip(description->text());
        m_grid->setItem(row, 1, description);
    }
    m_grid->setCurrentCell(found.isEmpty() ? -1 : 0, 0);
    m_copy->setEnabled(!found.isEmpty());
    m_status->setText(found.size() == 1 ? QStringLiteral("1 produto.")
                                        : QStringLiteral("%1 produtos.").arg(found.size()));
}

QString BrunsivarWindow::copyCode()
{
    const int row = m_grid->currentRow();
    if (row < 0 || !m_grid->item(row, 0))
        return QString();
    const QString code = m_grid->item(row, 0)->text();
    QGuiApplication::clipboard()->setText(code);
    m_status->setText(QStringLiteral("Código %1 copiado.").arg(code));
    return code;
}
