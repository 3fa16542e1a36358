#include "QualityTestsPanel.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "dbcontrols/DBGrid.h"
#include "dbcontrols/DBNavigator.h"
#include "dbcontrols/DBText.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowsColour.h"
#include "screenkit/PanelParts.h"
#include "screenkit/SiblingProgram.h"

#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr qint32 kCream = 0xF0FBFF;

} // namespace

const QString QualityTestsPanel::Statement = QStringLiteral(
    "select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO from ENSAIOS A, ESPECIFICACOES B WHERE "
    "(A.CODIGOCOMP = ?) AND (A.CODIGOESPEC=B.CODIGOESPEC) ORDER BY B.ENSAIO");

QualityTestsPanel::QualityTestsPanel(SidePanelHost& host, QTimer* timer1, QTimer* timer3,
                                     const QString& programFolder, QWidget* parent)
    : SidePanel(host, QStringLiteral("PainelEspecificacoes"), QRect(15, 78, 745, 447), parent),
      m_timer1(timer1), m_timer3(timer3), m_programFolder(programFolder)
{
    setColour(kCream);

    new TitleBar(QStringLiteral("Panel4"), QStringLiteral("Especificações para Controle de Qualidade"),
                 QRect(2, 2, 741, 28), this);

    auto* navigator = new DBNavigator(this);
    navigator->setObjectName(QStringLiteral("DBNavigator2"));
    navigator->setVisibleButtons({DBNavigator::Refresh});
    navigator->setGeometry(8, 38, 30, 26);
    navigator->setDataSource(host.dm().DS_Ensaios);
    navigator->setToolTip(QStringLiteral("Atualizar a lista"));

    auto* name = new DBText(this);
    name->setObjectName(QStringLiteral("DBText4"));
    name->setGeometry(48, 38, 600, 26);
    PanelParts::setBold(name, 1.15);
    name->setDataField(QStringLiteral("COMPONENTE"));
    name->setDataSource(host.dm().DS_Componentes);

    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid2"));
    m_grid->setGeometry(8, 70, 729, 326);
    m_grid->addColumn(QStringLiteral("ENSAIO"), QStringLiteral("Ensaio"), 180);
    m_grid->addColumn(QStringLiteral("ESPECIFICACAO"), QStringLiteral("Especificação"), 498);
    m_grid->setRowSelect(true);
    m_grid->setReadOnly(true);
    m_grid->setDataSource(host.dm().DS_Ensaios);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* remove = m_menu->addAction(QStringLiteral("Excluir"));
    remove->setObjectName(QStringLiteral("Excluir1"));
    connect(remove, &QAction::triggered, this, [this] { Guarded([this] { Excluir1Click(); }); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    m_add = PanelParts::button(this, QStringLiteral("BitBtn8"), QStringLiteral("Adicionar"),
                               QRect(537, 406, 96, 32), PanelParts::OnEnter::PassOn);
    m_back = PanelParts::button(this, QStringLiteral("BitBtn7"), QStringLiteral("Voltar"),
                                QRect(641, 406, 96, 32), PanelParts::OnEnter::PassOn);
    for (QPushButton* b : {m_add, m_back})
        b->setFocusPolicy(Qt::TabFocus);
    m_add->setToolTip(QStringLiteral("Incluir especificações pelo programa de especificações"));
    connect(m_add, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn8Click(); }); });
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(m_back);

    connect(m_timer1, &QTimer::timeout, this, &QualityTestsPanel::reread);
    // The flash lasts until the next tick of Timer3.
    connect(m_timer3, &QTimer::timeout, this, [this] {
        m_timer3->stop();
        setColour(kCream);
    });
}

void QualityTestsPanel::opened()
{
    ClientDataSet* tests = host().dm().Ensaios;
    try {
        tests->close();
        tests->setCommandText(Statement, {material("CODIGO")});
        tests->open();
    } catch (...) {
        close();
        throw;
    }
    m_timer1->start();
}

void QualityTestsPanel::Excluir1Click()
{
    ClientDataSet* tests = host().dm().Ensaios;
    if (!tests->active() || tests->isEmpty())
        return;
    host().dm().execute(QStringLiteral("delete from ENSAIOS where CODIGOCOMP = ? and CODIGOESPEC = ?"),
                        {tests->fieldByName(QStringLiteral("CODIGOCOMP")).asString(),
                         tests->fieldByName(QStringLiteral("CODIGOESPEC")).asInteger()});
    reread();
}

void QualityTestsPanel::BitBtn8Click()
{
    setColour(WindowsColour::ButtonFace);
    m_timer3->start();
    const QString code = material("CODIGO");
    SiblingProgram::start(m_programFolder, QString::fromLatin1(ToolName),
                          code.isEmpty() ? QStringList() : QStringList{code});
}

void QualityTestsPanel::closing()
{
    m_timer1->stop();
    host().dm().Ensaios->close();
}

void QualityTestsPanel::reread()
{
    // The tool writes at its own pace: a failed re-read waits for the next one.
    try {
        host().dm().Ensaios->refresh();
    } catch (...) {
    }
}

void QualityTestsPanel::setColour(qint32 windowsColour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, WindowsColour::toColor(windowsColour));
    setPalette(p);
}
