#include "TFormCadCaps.h"

#include "data/DataModules.h"
#include "dbcontrols/DBEdit.h"
#include "manual/TForm2.h"
#include "platform/MessageBoxes.h"
#include "platform/OperatingSystem.h"
#include "platform/WindowsColour.h"
#include "registry/MaterialTablePanel.h"
#include "registry/MinimumMultiplierPanel.h"
#include "registry/PriceRecalculationPanel.h"
#include "registry/RegistryFields.h"
#include "registry/RegistryPanel.h"
#include "registry/RenamingPanel.h"
#include "registry/SearchBoxPanel.h"
#include "screenkit/SiblingProgram.h"
#include "sideregisters/AssociatedItemsPanel.h"
#include "sideregisters/DcbLookupPanel.h"
#include "sideregisters/ExcipientPanel.h"
#include "sideregisters/IncompatibilitiesPanel.h"
#include "sideregisters/MilliequivalentPanel.h"
#include "sideregisters/PurchaseHistoryPanel.h"
#include "sideregisters/QualityTestsPanel.h"
#include "sideregisters/SynonymsPanel.h"
#include "sideregisters/TechnicalSheetPanel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

const QString TFormCadCaps::DesignCaption = QStringLiteral("  Cadastro de Matérias Primas");

TFormCadCaps::TFormCadCaps(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(DesignCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);

    m_registry = new RegistryPanel(*this, this);
    m_registry->setGeometry(0, 0, 800, 600);
    m_login = new LoginPanel(m_session, *this, this);
    m_login->hide();
    createTimers();

    // Esc presses the window's current cancel button, unless the focused
    // control uses the key itself.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (m_cancelButton && m_cancelButton->isVisible() && m_cancelButton->isEnabled())
            m_cancelButton->click();
    });
    setCancelButton(m_registry->closeButton());
    connect(m_registry, &RegistryPanel::closeRequested, this, &QWidget::close);

    FormCreate();
}

TFormCadCaps::~TFormCadCaps() = default;

void TFormCadCaps::createTimers()
{
    // The quality-test panel's timers; the window owns them, off
    // until that panel starts them.
    for (const auto& [name, interval] : {std::pair{"Timer1", 3000}, std::pair{"Timer3", 2000}}) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
    }
}

void TFormCadCaps::createPanels()
{
    auto* recalculation = new PriceRecalculationPanel(*this, m_registry);
    auto* minimum = new MinimumMultiplierPanel(*this, *recalculation, m_registry);
    auto* dcb = new DcbLookupPanel(*this, m_registry);
    auto* materialList = new MaterialChooser(*this, SearchBoxPanel::materialList(), m_registry);
    auto* synonymList = new MaterialChooser(*this, SearchBoxPanel::synonymList(), m_registry);
    auto* itemChoice = new MaterialChooser(*this, AssociatedItemsPanel::choiceList(), m_registry);
    auto* incompatChoice = new MaterialChooser(*this, IncompatibilitiesPanel::choiceList(), m_registry);
    // The purchase history disables these while it is shown.
    QList<QPushButton*> purchaseLocks;
    for (const char* name : {"botgradecomp", "botsinonimos", "BotIncompat", "BitBtnUltimaCompra", "BotItens",
                             "BotFichaTec", "BotExcipienteUsado", "BotmEq"})
        purchaseLocks << m_registry->sideButton(QString::fromLatin1(name));
    // The panels over the registry screen and the side button that opens
    // each. A new panel is created here and gets its line.
    m_panels = {
        {new SearchBoxPanel(*this, *materialList, *synonymList, m_registry), "BotPesqcomp"},
        {recalculation, nullptr}, // the price menu
        {minimum, nullptr},       // the price menu
        {new ExcipientPanel(*this, m_registry), "BotExcipienteUsado"},
        {new TechnicalSheetPanel(*this, m_registry), "BotFichaTec"},
        {new MilliequivalentPanel(*this, m_registry), "BotmEq"},
        {dcb, nullptr},          // the double click on the description's label
        {materialList, nullptr}, // the search's results
        {synonymList, nullptr},  // the search's results
        {new MaterialTablePanel(*this, m_registry), "botgradecomp"},
        // the padlock beside the description
        {new RenamingPanel(*this, *m_registry->field<DBEdit>(QStringLiteral("DBEdit1")),
                           *m_registry->sideButton(QStringLiteral("BotCadFechado")),
                           *m_registry->sideButton(QStringLiteral("BotCadAberto")), m_registry),
         nullptr},
        {new PurchaseHistoryPanel(*this, purchaseLocks, m_registry), "BitBtnUltimaCompra"},
        {new QualityTestsPanel(*this,
                               findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly),
                               findChild<QTimer*>(QStringLiteral("Timer3"), Qt::FindDirectChildrenOnly),
                               m_config.PastaPrograma, m_registry),
         "BitBtn6"},
        {new SynonymsPanel(*this, m_registry), "botsinonimos"},
        {itemChoice, nullptr}, // the associated items' unresolved names
        {new AssociatedItemsPanel(*this, *itemChoice, m_registry), "BotItens"},
        {incompatChoice, nullptr}, // the incompatibilities' unresolved names
        {new IncompatibilitiesPanel(*this, *incompatChoice, m_registry), "BotIncompat"},
    };
    for (const PanelEntry& entry : m_panels) {
        if (!entry.button)
            continue;
        SidePanel* panel = entry.panel;
        connect(m_registry->sideButton(QString::fromLatin1(entry.button)), &QPushButton::clicked, panel,
                [panel] { Guarded([panel] { panel->open(); }); });
    }
    connect(m_registry, &RegistryPanel::minimumMultiplierRequested, minimum, &SidePanel::open);
    connect(m_registry, &RegistryPanel::recalculateAllRequested, recalculation,
            [recalculation] { Guarded([recalculation] { recalculation->recalculaTodos(); }); });
    connect(m_registry, &RegistryPanel::dcbLookupRequested, dcb, [dcb] { Guarded([dcb] { dcb->abre(); }); });
    // Button1: the chemical-control code tool, started without arguments.
    connect(m_registry->findChild<QPushButton*>(QStringLiteral("Button1")), &QPushButton::clicked, this,
            [this] {
                Guarded([this] {
                    SiblingProgram::start(m_config.PastaPrograma, QStringLiteral("Brunsivar.exe"));
                });
            });
}

void TFormCadCaps::FormCreate()
{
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
    m_registry->bind(*dm, m_session);
    m_login->bind(*dm);
    m_rules = new MaterialRules(*dm, *this, this);
    m_registry->bindRecordRules(*dm, *dm2, *m_rules);
    createPanels();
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
        ModoConsulta();
        m_registry->setValidade(m_config.values.validadeManipulado());
        m_registry->fillLists(*m_dm, *m_dm2);
        BloqueiaBotoes();
        m_login->start(OperatingSystem::logonName());
        setCancelButton(m_login->cancelButton());
        m_registry->setLoginPending(true);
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
    setCancelButton(m_registry->closeButton());
    m_registry->setLoginPending(false);
    m_registry->focusDescription();
    LiberaBotoes();
}

void TFormCadCaps::loginWithdrawn()
{
    BloqueiaBotoes();
    setCancelButton(m_login->cancelButton());
    m_registry->setLoginPending(true);
    m_registry->hide();
    setWindowTitle(DesignCaption);
}

void TFormCadCaps::BloqueiaBotoes()
{
    m_registry->BloqueiaBotoes();
}

void TFormCadCaps::LiberaBotoes()
{
    m_registry->LiberaBotoes();
}

void TFormCadCaps::setNavigatorEnabled(bool enabled)
{
    m_registry->setNavigatorEnabled(enabled);
}

void TFormCadCaps::ModoConsulta()
{
    m_registry->ModoConsulta();
    for (const PanelEntry& entry : m_panels)
        entry.panel->modeChanged(false);
}

void TFormCadCaps::ModoEdicao()
{
    m_registry->ModoEdicao();
    for (const PanelEntry& entry : m_panels)
        entry.panel->modeChanged(true);
}

bool TFormCadCaps::registryVisible() const
{
    return m_registry->isVisible();
}

QString TFormCadCaps::descriptionText() const
{
    return m_registry->descriptionText();
}

QString TFormCadCaps::codeText() const
{
    return m_registry->codeText();
}

bool TFormCadCaps::descriptionAvailable() const
{
    return m_registry->descriptionAvailable();
}

void TFormCadCaps::focusDescription()
{
    m_registry->focusDescription();
}

void TFormCadCaps::setDescriptionWritable(bool writable)
{
    m_registry->setDescriptionWritable(writable);
}

void TFormCadCaps::materialChanged()
{
    for (const PanelEntry& entry : m_panels)
        entry.panel->materialChanged();
}

void TFormCadCaps::prepareSave()
{
    m_registry->prepareSave();
}

QString TFormCadCaps::fieldLabel(const QString& column) const
{
    for (const RegistryField& f : RegistryFields::all())
        if (f.column && f.label && column == QLatin1String(f.column))
            return QString::fromUtf8(f.label);
    return column;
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
        const bool closed = Guarded([this] { FormClose(); });
        // A material whose save the database refused at closing stays on
        // screen, in edit, to be corrected or cancelled: closing never loses it.
        if (!closed && m_dm && m_dm->Componentes->isEditing()) {
            m_closed = false;
            event->ignore();
            return;
        }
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
