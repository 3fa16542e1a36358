#include "RegistryPanel.h"

#include "ClassificationMenu.h"
#include "DescriptionRules.h"
#include "PriceRules.h"
#include "RegistryFields.h"
#include "data/DataModules.h"
#include "dbcontrols/DBComboBox.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBNavigator.h"
#include "platform/WindowsColour.h"
#include "screenkit/FormBehaviour.h"
#include "screenkit/HelpHost.h"
#include "screenkit/PanelParts.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString kScreenSubject = QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS");

// The buttons of the screen's right column. BloqueiaBotoes locks the
// eleven marked `locked`; those marked `browseOnly` work only while the
// row is browsed.
struct Button {
    const char* name;
    const char* caption;
    QRect geometry;
    const char* subject; // nullptr: none
    bool locked;
    bool browseOnly;
    bool tabStop;
};

QRect stacked(int row)
{
    return QRect(598, 206 + row * 31, 192, 28);
}

const Button kButtons[] = {
    {"BotPesqcomp", "Pes&quisar", stacked(0), "PESQUISAR", true, false, false},
    {"botgradecomp", "&Tabela", stacked(1), "TABELA", true, false, false},
    {"botsinonimos", "Si&nônimos", stacked(2), "SINÔNIMOS", true, true, false},
    {"BotItens", "Itens &Assoc.", stacked(3), "ITENS ASSOCIADOS", true, false, false},
    {"BotIncompat", "In&compatíveis", stacked(4), "INCOMPATÍVEIS", true, false, false},
    {"BotExcipienteUsado", "E&xcipiente", stacked(5), "EXCIPIENTE", true, true, false},
    {"BotFichaTec", "Fic&ha Técnica", stacked(6), "FICHA TÉCNICA", true, false, false},
    {"BotmEq", "&mEq", stacked(7), "MILIEQUIVALENTE - mEq", true, true, false},
    {"BitBtnUltimaCompra", "Ultima Compra", stacked(8), nullptr, true, false, true},
    {"BitBtn6", "Especificações para o C.Q.", stacked(9), nullptr, false, false, true},
    {"BotAvisos", "A&visos", QRect(598, 500, 192, 28), nullptr, true, true, false},
    {"BotFecharComp", "&Fechar", QRect(598, 540, 192, 34), "FECHAR - Cad. Matérias Primas", true, false,
     false},
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                        bool tabStop)
{
    auto* b =
        PanelParts::button(parent, QString::fromLatin1(name), caption, geometry, PanelParts::OnEnter::PassOn);
    b->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    return b;
}

} // namespace

RegistryPanel::RegistryPanel(HelpHost& help, QWidget* parent)
    : QFrame(parent), m_help(help), m_form(new FormBehaviour(this, help))
{
    setObjectName(QStringLiteral("PainelComponentes"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);

    // Frames that group the columns; created first so they lie below.
    for (const QRect& r : {QRect(8, 104, 258, 360), QRect(270, 104, 318, 450), QRect(592, 104, 200, 92)}) {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Sunken);
        f->setGeometry(r);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* title = label(QStringLiteral("Matérias Primas Alopáticas"), QRect(330, 14, 460, 30), "LabelTitulo");
    PanelParts::setBold(title, 1.35);
    title->setStyleSheet(QStringLiteral("color: #1f3a68;"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_priceMenu = new QMenu(this);
    m_priceMenu->setObjectName(QStringLiteral("PopupMenu5"));
    QAction* minimum = m_priceMenu->addAction(QStringLiteral("Definir multiplicador mínimo"));
    minimum->setObjectName(QStringLiteral("Definirmenormultiplicador1"));
    QAction* all = m_priceMenu->addAction(QStringLiteral("Recalcular todos os preços"));
    all->setObjectName(QStringLiteral("Recalculartodosospreos2"));

    createFields();
    createButtons();

    // The screen's own subject: the mouse over its background, or the focus
    // coming into it from another control of the window.
    m_form->nameSubject(this, kScreenSubject, FormBehaviour::MouseOver | FormBehaviour::FocusIn);
    m_description = new DescriptionRules(*field<DBEdit>(QStringLiteral("DBEdit1")),
                                         *field<DBEdit>(QStringLiteral("DBEdit3")), this);
    connect(m_form, &FormBehaviour::enterPressed, this, [this](QWidget* control) {
        if (control == field(QStringLiteral("DBEdit1")))
            m_description->normalize();
    });
}

void RegistryPanel::createFields()
{
    QWidget* previous = nullptr;
    for (const RegistryField& f : RegistryFields::all()) {
        const QString name = QString::fromLatin1(f.name);
        QWidget* control = nullptr;
        switch (f.kind) {
        case RegistryField::Kind::Navigator:
            control = new DBNavigator(this);
            break;
        case RegistryField::Kind::Edit: {
            auto* e = new DBEdit(this);
            e->setDataField(QString::fromLatin1(f.column));
            if (f.maxLength)
                e->setFixedMaxLength(f.maxLength);
            control = e;
            break;
        }
        case RegistryField::Kind::Combo: {
            auto* c = new DBComboBox(this);
            c->setDataField(QString::fromLatin1(f.column));
            c->setItems(f.items);
            control = c;
            break;
        }
        case RegistryField::Kind::Lookup: {
            auto* l = new DBLookupComboBox(this);
            l->setDataField(QString::fromLatin1(f.column));
            control = l;
            break;
        }
        }
        control->setObjectName(name);
        control->setGeometry(f.geometry);
        m_fields.insert(name, control);
        QLabel* caption = f.label ? label(QString::fromUtf8(f.label), f.labelGeometry, f.labelName) : nullptr;

        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
        m_form->enterMovesOn(control);
        if (f.f1)
            m_form->f1OpensManual(control);
        if (f.switched)
            m_switched << control;
        const QString subject = QString::fromUtf8(f.subject);
        switch (f.menu) {
        case RegistryField::Menu::Help:
            // The navigator names its subject when it receives the focus too.
            m_form->nameSubject(control, subject,
                                f.kind == RegistryField::Kind::Navigator
                                    ? FormBehaviour::RightClick | FormBehaviour::FocusIn
                                    : FormBehaviour::Triggers(FormBehaviour::RightClick));
            break;
        case RegistryField::Menu::Platform:
            m_form->nameSubject(control, subject, FormBehaviour::RightClick, FormBehaviour::Menu::Platform);
            break;
        case RegistryField::Menu::Price:
            // The price's label offers the price menu too.
            m_form->nameSubject(control, subject, m_priceMenu);
            m_form->nameSubject(caption, subject, m_priceMenu);
            break;
        }
    }

    // How some fields look and behave beyond the table.
    auto* description = field<DBEdit>(QStringLiteral("DBEdit1"));
    PanelParts::setBold(description);
    auto* descriptionLabel = findChild<QLabel*>(QStringLiteral("Label2"));
    descriptionLabel->setToolTip(QStringLiteral("Consultar Descrição Padrao e Código DCB"));
    descriptionLabel->installEventFilter(this);
    auto* code = field<DBEdit>(QStringLiteral("DBEdit50"));
    code->setReadOnly(true);
    code->setFont(description->font());
    code->setFocusPolicy(Qt::ClickFocus);
    field<DBComboBox>(QStringLiteral("DBCBUnid"))->setListOnly(true);
    field(QStringLiteral("DBComboBox3"))
        ->setToolTip(QStringLiteral("Prioridade das classes: Higroscópicos, Oxidáveis, Gelatinas, Classe 2, "
                                    "Classe 4, Classe 1, Classe 3"));
    field(QStringLiteral("DBComboBox2"))->setToolTip(QStringLiteral("Usar parâmetros de formação de preço"));
    auto* price = field<DBEdit>(QStringLiteral("DBEdit8"));
    PanelParts::setBold(price, 1.4);
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    price->setStyleSheet(QStringLiteral("color: #0b4f1c;"));
    price->setFocusPolicy(Qt::ClickFocus);
    PanelParts::setBold(findChild<QLabel*>(QStringLiteral("Label9")));
    connect(field<DBComboBox>(QStringLiteral("DBCBUnid")), &DBComboBox::clicked, this,
            [this] { m_help.setAssuntoAjuda(QStringLiteral("UNIDADE")); });

    // What follows some fields on screen.
    after("DBEdit12", QStringLiteral("%"), 20);
    after("DBEdit15", QStringLiteral("\""), 20);
    m_unitMin = after("DBEdit69", QString(), 28, "LabelUnidMin");
    after("DBEdit7", QStringLiteral("%"), 14);
    m_unitMax = after("DBEdit70", QString(), 28, "LabelUnidMax");
    after("DBEdit17", QStringLiteral("%"), 14);
    m_validityLabel = findChild<QLabel*>(QStringLiteral("LabelValidade"));
    m_validityUnit = after("DBEditValidadeProdManip", QStringLiteral("meses"), 60, "Label8");
    for (QWidget* w : {static_cast<QWidget*>(m_validityLabel), static_cast<QWidget*>(m_validityUnit),
                       field(QStringLiteral("DBEditValidadeProdManip"))})
        w->hide();
}

void RegistryPanel::createButtons()
{
    for (const Button& b : kButtons) {
        QPushButton* button = makeButton(this, b.name, QString::fromUtf8(b.caption), b.geometry, b.tabStop);
        m_buttons.insert(button->objectName(), button);
        if (b.subject)
            m_form->nameSubject(button, QString::fromUtf8(b.subject));
        if (b.locked)
            m_locked << button;
        if (b.browseOnly)
            m_browseOnly << button;
    }
    m_buttons.value(QStringLiteral("BotAvisos"))->hide();
    closeButton()->setStyleSheet(QStringLiteral("font-weight: bold;"));
    connect(closeButton(), &QPushButton::clicked, this, &RegistryPanel::closeRequested);

    // Beside the chemical-control code: the external code tool.
    auto* tool = makeButton(this, "Button1", QStringLiteral("…"), QRect(), false);
    tool->setGeometry(field(QStringLiteral("DBEdit19"))->geometry().translated(108, 0));
    tool->resize(24, tool->height());
    tool->setToolTip(QStringLiteral("Consultar Códigos Siproquim atualizados"));
    tool->setFocusPolicy(Qt::TabFocus);
    // The renaming buttons share one place: the closed one shows.
    auto* closed = makeButton(this, "BotCadFechado", QStringLiteral("\u270E"), QRect(20, 77, 23, 22), false);
    closed->setToolTip(QStringLiteral("Clique aqui para alterar a descrição do componente"));
    auto* open = makeButton(this, "BotCadAberto", QStringLiteral("\u2714"), QRect(20, 77, 23, 22), false);
    open->hide();
    for (QPushButton* b : {closed, open})
        m_buttons.insert(b->objectName(), b);
}

QLabel* RegistryPanel::label(const QString& text, const QRect& geometry, const char* name)
{
    QLabel* l = PanelParts::label(this, QString::fromLatin1(name), text, geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel* RegistryPanel::after(const char* fieldName, const QString& text, int width, const char* name)
{
    const QRect g = field(QString::fromLatin1(fieldName))->geometry();
    return label(text, QRect(g.x() + g.width() + 4, g.y(), width, g.height()), name);
}

void RegistryPanel::bind(TDM& dm, const Session& session)
{
    for (const RegistryField& f : RegistryFields::all()) {
        QWidget* control = field(QString::fromLatin1(f.name));
        if (auto* e = qobject_cast<DBEdit*>(control))
            e->setDataSource(dm.DS_Componentes);
        else if (auto* c = qobject_cast<DBComboBox*>(control))
            c->setDataSource(dm.DS_Componentes);
        else if (auto* l = qobject_cast<DBLookupComboBox*>(control))
            l->setDataSource(dm.DS_Componentes);
        else if (auto* n = qobject_cast<DBNavigator*>(control))
            n->setDataSource(dm.DS_Componentes);
    }
    field<DBLookupComboBox>(QStringLiteral("DBLookupComboBox3"))
        ->setListSource(dm.DS_TiposReceita, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    // The unit shown after the dose editors.
    const auto showUnit = [this, &dm] {
        ClientDataSet* c = dm.Componentes;
        const QString unit = c->active() && (!c->isEmpty() || c->isEditing())
                                 ? c->fieldByName(QStringLiteral("UNID")).asString()
                                 : QString();
        m_unitMin->setText(unit);
        m_unitMax->setText(unit);
    };
    connect(dm.DS_Componentes, &DataSource::recordChanged, this, showUnit);
    connect(dm.DS_Componentes, &DataSource::dataSetChanged, this, showUnit);
    m_priceRules = new PriceRules(*this, dm, session, this);
    new ClassificationMenu(*this, *dm.Componentes);
}

QPushButton* RegistryPanel::closeButton() const
{
    return m_buttons.value(QStringLiteral("BotFecharComp"));
}

void RegistryPanel::BloqueiaBotoes()
{
    for (QPushButton* b : m_locked)
        b->setEnabled(false);
}

void RegistryPanel::LiberaBotoes()
{
    for (QPushButton* b : m_locked)
        b->setEnabled(true);
}

void RegistryPanel::ModoConsulta()
{
    setMode(false);
}

void RegistryPanel::ModoEdicao()
{
    setMode(true);
}

void RegistryPanel::setMode(bool editing)
{
    field(QStringLiteral("DBEdit1"))->setEnabled(true);
    for (QWidget* w : m_switched)
        w->setEnabled(editing);
    for (QPushButton* b : m_browseOnly)
        b->setEnabled(!editing);
}

void RegistryPanel::bindRecordRules(TDM& dm, TDM2& dm2, const MaterialRules& rules)
{
    m_description->bindRegister(dm, dm2, rules, *field<DBEdit>(QStringLiteral("DBEdit50")),
                                *field<DBEdit>(QStringLiteral("DBEdit8")));
}

void RegistryPanel::setNavigatorEnabled(bool enabled)
{
    field(QStringLiteral("DBNavigator1"))->setEnabled(enabled);
}

void RegistryPanel::setLoginPending(bool pending)
{
    field(QStringLiteral("DBNavigator1"))->setEnabled(!pending);
    field(QStringLiteral("DBEdit1"))->setEnabled(!pending);
}

QString RegistryPanel::descriptionText() const
{
    return field<DBEdit>(QStringLiteral("DBEdit1"))->text();
}

QString RegistryPanel::codeText() const
{
    return field<DBEdit>(QStringLiteral("DBEdit50"))->text();
}

bool RegistryPanel::descriptionAvailable() const
{
    const QWidget* description = field(QStringLiteral("DBEdit1"));
    return description->isEnabled() && description->isVisible();
}

void RegistryPanel::focusDescription()
{
    field(QStringLiteral("DBEdit1"))->setFocus(Qt::OtherFocusReason);
}

void RegistryPanel::setDescriptionWritable(bool writable)
{
    field<DBEdit>(QStringLiteral("DBEdit1"))->setReadOnly(!writable);
}

void RegistryPanel::prepareSave()
{
    m_description->normalizeForSave();
}

void RegistryPanel::fillLists(TDM& dm, TDM2& dm2)
{
    const auto fill = [this](const QString& combo, ClientDataSet* ds, const QString& column) {
        auto* c = field<DBComboBox>(combo);
        c->setItems({});
        ds->open();
        QStringList items;
        const int col = ds->layout()->indexOf(column);
        for (int row = 0; row < ds->recordCount(); ++row)
            items << ds->editText(row, col);
        ds->close();
        c->setItems(items);
    };
    fill(QStringLiteral("DBCBUnidVenda"), dm.Unidades, QStringLiteral("UNIDADE"));
    fill(QStringLiteral("DBCBLista"), dm2.Listas, QStringLiteral("LISTA"));
    fill(QStringLiteral("DBComboBox4"), dm.CorCap, QStringLiteral("COR"));
}

void RegistryPanel::setValidade(const QString& validade)
{
    if (validade == QLatin1String("Da Forma Farmaceutica"))
        return;
    field(QStringLiteral("DBEditValidadeProdManip"))->show();
    m_validityLabel->show();
    m_validityUnit->setText(validade == QLatin1String("Do Componente em dias") ? QStringLiteral("dias")
                                                                               : QStringLiteral("meses"));
    m_validityUnit->show();
}

void RegistryPanel::setColour(qint32 windowsColour)
{
    m_colour = windowsColour;
    QPalette p = palette();
    p.setColor(QPalette::Window, WindowsColour::toColor(windowsColour));
    setPalette(p);
}

void RegistryPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // PainelComponentesDblClick: button face, white, grey-blue, button face.
    QFrame::mouseDoubleClickEvent(event);
    qint32 next = WindowsColour::ButtonFace;
    if (m_colour == WindowsColour::ButtonFace)
        next = WindowsColour::White;
    else if (m_colour == WindowsColour::White)
        next = WindowsColour::GreyBlue;
    setColour(next);
}

bool RegistryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched == findChild<QLabel*>(QStringLiteral("Label2"))) {
        emit dcbLookupRequested();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
