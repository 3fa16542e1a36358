#include "TFormCadCaps.h"

#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBNavigator.h"
#include "manual/TForm2.h"
#include "platform/MessageBoxes.h"
#include "platform/OperatingSystem.h"
#include "registry/PriceMaintenance.h"
#include "registry/PriceRules.h"
#include "registry/RegistryPanel.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

TFormCadCaps::TFormCadCaps(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(QStringLiteral("  Cadastro de Matérias Primas"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);

    m_registry = new RegistryPanel(m_session, this);
    m_registry->setGeometry(0, 0, 800, 600);
    m_login = new LoginPanel(m_session, *this, this);
    m_login->hide();
    createSidePanels();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(2000);

    // Esc presses the window's current cancel button, unless the focused
    // control uses the key itself.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (m_cancelButton && m_cancelButton->isVisible() && m_cancelButton->isEnabled())
            m_cancelButton->click();
    });
    setCancelButton(m_registry->BotFecharComp);

    connect(m_registry, &RegistryPanel::closeRequested, this, &QWidget::close);
    m_registry->abreManual = [this] { abreManual(); };

    FormCreate();
}

TFormCadCaps::~TFormCadCaps() = default;

void TFormCadCaps::createSidePanels()
{
    // The registry's side panels, each placed and filled by its own screen.
    const struct {
        const char* name;
        QRect bounds;
    } panels[] = {
        {"pnlTabelaComp", {5, 68, 769, 483}},
        {"PainelPesqComp", {13, 72, 548, 464}},
        {"PainelPesqSino", {107, 80, 366, 321}},
        {"Panel9", {61, 97, 641, 98}},
        {"PainelAlteraDescricao", {85, 105, 642, 169}},
        {"PainelSinonimos", {55, 130, 439, 235}},
        {"PainelItens", {72, 136, 633, 361}},
        {"PainelOpCompItens", {144, 88, 414, 314}},
        {"PainelIncompat", {72, 136, 633, 361}},
        {"PainelOpCompIncom", {144, 88, 414, 314}},
        {"PainelExcipienteUsado", {120, 102, 373, 251}},
        {"PainelFichaTecnica", {12, 72, 761, 385}},
        {"PainelMiliEquivalente", {322, 93, 231, 117}},
        {"PainelDCB", {12, 68, 760, 471}},
        {"pnl_UltimaCompra", {252, 105, 525, 375}},
        {"PanelPesqFabric", {144, 88, 414, 314}},
        {"PainelEspecificacoes", {15, 78, 745, 447}},
        {"PainelManual", {12, 72, 761, 385}},
        {"MediaPlayer1", {12, 72, 253, 30}},
        {"PainelAguarde", {250, 250, 300, 60}},
    };
    for (const auto& p : panels) {
        auto* f = new QFrame(m_registry);
        f->setObjectName(QString::fromLatin1(p.name));
        f->setFrameShape(QFrame::Panel);
        f->setFrameShadow(QFrame::Raised);
        f->setAutoFillBackground(true);
        f->setGeometry(p.bounds);
        f->hide();
    }
    auto* aguarde = m_registry->findChild<QFrame*>(QStringLiteral("PainelAguarde"));
    auto* text = new QLabel(QStringLiteral("Por favor, aguarde..."), aguarde);
    text->setGeometry(0, 0, 300, 60);
    text->setAlignment(Qt::AlignCenter);
    // The search box holds the name-search editor, switched with the modes.
    auto* panel9 = m_registry->findChild<QFrame*>(QStringLiteral("Panel9"));
    auto* hint = new QLabel(QStringLiteral("Digite o nome do componente desejado e tecle <ENTER>"), panel9);
    hint->setObjectName(QStringLiteral("Label41"));
    hint->setGeometry(16, 12, 600, 24);
    m_registry->NomeComponente = new QLineEdit(panel9);
    m_registry->NomeComponente->setObjectName(QStringLiteral("NomeComponente"));
    m_registry->NomeComponente->setGeometry(16, 44, 600, 28);
}

void TFormCadCaps::FormCreate()
{
    m_registry->BotCadAberto->setGeometry(20, 77, 23, 22);
    m_registry->BotCadAberto->hide();
    m_registry->BotCadFechado->setGeometry(20, 77, 23, 22);
    m_registry->BotCadFechado->show();
    m_session.CorDeFundo = WindowsColour::ButtonFace;
    applyWindowColour(m_session.CorDeFundo);
    setFixedSize(800, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (m_config.LeConfiguracao() == Configuracao::Result::Missing) {
        MessageBoxes::current().show(Configuracao::missingMessage());
        m_terminated = true;
        return;
    }
    if (!m_config.error.isEmpty())
        MessageBoxes::current().show(m_config.error, MessageBoxes::Icon::Error);
    m_session.CorDeFundo = m_config.values.corDeFundo;
}

void TFormCadCaps::applyWindowColour(qint32 colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, WindowsColour::toColor(colour));
    setPalette(p);
}

void TFormCadCaps::setDataModules(TDM* dm, TDM2* dm2)
{
    m_dm = dm;
    m_dm2 = dm2;
    m_registry->bind(*dm);
    m_login->bind(*dm);
    m_rules = new MaterialRules(*dm, *m_registry, this);
    m_priceRules = new PriceRules(*m_registry, *dm, m_session, this);
    m_priceMaintenance = new PriceMaintenance(*m_registry, *dm, *m_rules, this);
}

void TFormCadCaps::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The activation runs once, when the window is first shown; returns from
    // the manual, message boxes or other applications do not repeat it.
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

void TFormCadCaps::FormActivate()
{
    if (!m_dm)
        return;
    const bool done = Guarded([this] {
        m_dm->Componentes->open();
        m_dm->TipoRec->open();
        m_registry->setColour(m_session.CorDeFundo);
        applyWindowColour(m_session.CorDeFundo);
        m_registry->ModoConsulta();
        m_registry->setValidade(m_config.values.validadeManipulado());
        m_registry->fillLists(*m_dm, *m_dm2);
        BloqueiaBotoes();
        m_login->EditNome->setText(OperatingSystem::logonName());
        m_login->setGeometry(152, 109, 331, 130);
        m_login->show();
        m_login->raise();
        m_login->EditNome->setFocus(Qt::OtherFocusReason);
        setCancelButton(m_login->BotCancSenha);
        m_registry->DBNavigator1->setEnabled(false);
        m_registry->DBEdit1->setEnabled(false);
        m_rules->clearNovoRegistro();
        m_registry->hide();
    });
    if (!done)
        m_registry->hide(); // the register is never reachable without a login
}

void TFormCadCaps::loginAccepted()
{
    m_registry->show();
    m_login->hide();
    m_login->EditNome->clear();
    m_login->EditSenhaU->clear();
    setCancelButton(m_registry->BotFecharComp);
    m_registry->DBNavigator1->setEnabled(true);
    m_registry->DBEdit1->setEnabled(true);
    m_registry->DBEdit1->setFocus(Qt::OtherFocusReason);
    LiberaBotoes();
}

void TFormCadCaps::BloqueiaBotoes()
{
    m_registry->BloqueiaBotoes();
}

void TFormCadCaps::LiberaBotoes()
{
    m_registry->LiberaBotoes();
}

void TFormCadCaps::setCancelButton(QAbstractButton* button)
{
    m_cancelButton = button;
}

void TFormCadCaps::abreManual()
{
    if (manualOpener)
        manualOpener(m_session.AssuntoAjuda);
    else if (m_dm)
        TForm2::abre(*m_dm, m_session.AssuntoAjuda, this);
}

void TFormCadCaps::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        Guarded([this] { FormClose(); });
    }
    event->accept();
}

void TFormCadCaps::FormClose()
{
    if (!m_dm)
        return;
    m_dm->Componentes->setFiltered(false);
    m_dm->Componentes->close();
    m_dm2->DCB->close();
    m_dm->TipoRec->close();
}
