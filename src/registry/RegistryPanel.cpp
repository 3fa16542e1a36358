#include "RegistryPanel.h"

#include "NormalizaNome.h"
#include "app/Session.h"
#include "data/DataModules.h"
#include "dbcontrols/DBComboBox.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBNavigator.h"
#include "platform/MessageBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Columns of the screen: a left column from the cost to the capsule colour
// with the price below, a middle column from the abbreviated description to
// the compounding time, the code, the doses and the buttons on the right.
constexpr int kLeftLabel = 14, kLeftEditor = 128, kLeftWidth = 132;
constexpr int kMidLabel = 276, kMidEditor = 452, kMidWidth = 132;
constexpr int kRight = 598, kRowTop = 112, kRow = 26, kHeight = 23;

QRect left(int row, int width = kLeftWidth)
{
    return QRect(kLeftEditor, kRowTop + row * kRow, width, kHeight);
}
QRect leftLabel(int row)
{
    return QRect(kLeftLabel, kRowTop + row * kRow, kLeftEditor - kLeftLabel - 4, kHeight);
}
QRect mid(int row, int width = kMidWidth)
{
    return QRect(kMidEditor, kRowTop + row * kRow, width, kHeight);
}
QRect midLabel(int row)
{
    return QRect(kMidLabel, kRowTop + row * kRow, kMidEditor - kMidLabel - 4, kHeight);
}

const QStringList kSN = {QStringLiteral("S"), QStringLiteral("N")};

} // namespace

RegistryPanel::RegistryPanel(Session& session, QWidget* parent) : QFrame(parent), m_session(session)
{
    setObjectName(QStringLiteral("PainelComponentes"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setMouseTracking(true);

    // Frames that group the columns; created first so they lie below.
    for (const QRect& r : {QRect(8, 104, 258, 360), QRect(270, 104, 318, 450), QRect(592, 104, 200, 92)}) {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Sunken);
        f->setGeometry(r);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* title = new QLabel(QStringLiteral("Matérias Primas Alopáticas"), this);
    title->setObjectName(QStringLiteral("LabelTitulo"));
    title->setGeometry(330, 14, 460, 30);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.35);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: #1f3a68;"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(14, 14, 300, 30);

    Label2 = label(QStringLiteral("Descrição"), QRect(46, 56, 200, 18), "Label2");
    Label2->setToolTip(QStringLiteral("Consultar Descrição Padrao e Código DCB"));
    DBEdit1 = edit("DBEdit1", "COMPONENTE", QRect(46, 76, 400, 24));
    DBEdit1->setFixedMaxLength(40);
    QFont big = DBEdit1->font();
    big.setBold(true);
    DBEdit1->setFont(big);
    label(QStringLiteral("Código"), QRect(kRight, 56, 120, 18));
    DBEdit50 = edit("DBEdit50", "CODIGO", QRect(kRight, 76, 120, 24));
    DBEdit50->setReadOnly(true);
    DBEdit50->setFont(big);

    // Left column.
    label(QStringLiteral("Custo Unit. R$"), leftLabel(0));
    DBEdit2 = edit("DBEdit2", "CUSTOUNITR", left(0));
    label(QStringLiteral("Multiplicador"), leftLabel(1));
    DBEdit5 = edit("DBEdit5", "MULTIPLICADOR", left(1));
    label(QStringLiteral("Unid. Estoque"), leftLabel(2));
    DBCBUnid = combo("DBCBUnid", "UNID", left(2, 70), {QStringLiteral("g"), QStringLiteral("ml")});
    DBCBUnid->setListOnly(true);
    label(QStringLiteral("Div. de Unid."), leftLabel(3));
    DBEdit6 = edit("DBEdit6", "DIVISORUNID", left(3));
    label(QStringLiteral("Estoque Mín."), leftLabel(4));
    DBEdit25 = edit("DBEdit25", "ESTOQUECRITICO", left(4));
    label(QStringLiteral("Estoque Máx."), leftLabel(5));
    DBEdit90 = edit("DBEdit90", "ESTOQUEMAXIMO", left(5));
    label(QStringLiteral("Uso Contín."), leftLabel(6));
    DBComboBox6 = combo("DBComboBox6", "USOCONTINUO", left(6, 60), kSN);
    label(QStringLiteral("Fat. Corr. Refer."), leftLabel(7));
    DBEdit9 = edit("DBEdit9", "FATORCORRECAO", left(7));
    label(QStringLiteral("Fat. Diluição"), leftLabel(8));
    DBEdit10 = edit("DBEdit10", "FATORDILUICAO", left(8));
    label(QStringLiteral("Densidade"), leftLabel(9));
    DBDensidade = edit("DBDensidade", "DENSIDADE", left(9));
    label(QStringLiteral("Usa Excip.?"), leftLabel(10));
    DBUsaExcip = combo("DBUsaExcip", "USAEXCIPIENTE", left(10, 60), kSN);
    label(QStringLiteral("Unid.Venda"), leftLabel(11));
    DBCBUnidVenda = combo("DBCBUnidVenda", "UNID_VENDA", left(11, 70));
    label(QStringLiteral("Cor Cápsula"), leftLabel(12));
    DBComboBox4 = combo("DBComboBox4", "CORCAPSULA", left(12));

    // The sale price below the left column.
    Label9 = label(QStringLiteral("Valor Unit. Venda R$"), QRect(14, 474, 240, 20), "Label9");
    QFont priceFont = Label9->font();
    priceFont.setBold(true);
    Label9->setFont(priceFont);
    DBEdit8 = edit("DBEdit8", "PRECOR", QRect(14, 496, 246, 32));
    QFont pf = DBEdit8->font();
    pf.setPointSizeF(pf.pointSizeF() * 1.4);
    pf.setBold(true);
    DBEdit8->setFont(pf);
    DBEdit8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEdit8->setStyleSheet(QStringLiteral("color: #0b4f1c;"));

    // Middle column.
    label(QStringLiteral("Descr. Abreviada/Formatada"), midLabel(0));
    DBEdit3 = edit("DBEdit3", "EXCIPIENTE4", mid(0));
    label(QStringLiteral("Comissão"), midLabel(1));
    DBEdit12 = edit("DBEdit12", "COMISSAO", mid(1, 70));
    label(QStringLiteral("%"), QRect(kMidEditor + 74, kRowTop + kRow, 20, kHeight));
    label(QStringLiteral("Classe"), midLabel(2));
    DBComboBox3 = combo("DBComboBox3", "CLASSE", mid(2),
                        {QStringLiteral("Classe 1"), QStringLiteral("Classe 2"), QStringLiteral("Classe 3"),
                         QStringLiteral("Classe 4"), QStringLiteral("Higroscopico "),
                         QStringLiteral("Oxidaveis    "), QStringLiteral("Gelatina")});
    DBComboBox3->setToolTip(
        QStringLiteral("Prioridade das classes: Higroscópicos, Oxidáveis, Gelatinas, Classe 2, "
                       "Classe 4, Classe 1, Classe 3"));
    label(QStringLiteral("Grupo"), midLabel(3));
    DBGrupoS = combo("DBGrupoS", "GRUPOS", mid(3), {QStringLiteral("Solido"), QStringLiteral("Semi-solido")});
    label(QStringLiteral("Nome químico/orgânico"), midLabel(4));
    DBEdit14 = edit("DBEdit14", "FABRICANTE", mid(4));
    DBEdit14->setFixedMaxLength(40);
    label(QStringLiteral("Armazenam./conservação"), midLabel(5));
    DBEdit20 = edit("DBEdit20", "EXCIPIENTE5", mid(5));
    DBEdit20->setFixedMaxLength(40);
    label(QStringLiteral("Família"), midLabel(6));
    DBEdit13 = edit("DBEdit13", "FAMILIA", mid(6));
    LabelValidade = label(QStringLiteral("Validade após manipul."), midLabel(7), "LabelValidade");
    DBEditValidadeProdManip = edit("DBEditValidadeProdManip", "VALIDADEPRODMANIP", mid(7, 70));
    Label8 =
        label(QStringLiteral("meses"), QRect(kMidEditor + 74, kRowTop + 7 * kRow, 60, kHeight), "Label8");
    for (QWidget* w : {static_cast<QWidget*>(LabelValidade), static_cast<QWidget*>(DBEditValidadeProdManip),
                       static_cast<QWidget*>(Label8)})
        w->hide();
    label(QStringLiteral("Controlada"), midLabel(8));
    DBComboBox1 =
        combo("DBComboBox1", "CONTROLADA", mid(8, 70), {QStringLiteral("Sim"), QStringLiteral("Não")});
    label(QStringLiteral("Cod Siproquim 2"), midLabel(9));
    DBEdit19 = edit("DBEdit19", "FORNECEDOR", mid(9, kMidWidth - 28));
    Button1 =
        button("Button1", QString(), QRect(kMidEditor + kMidWidth - 24, kRowTop + 9 * kRow, 24, kHeight));
    Button1->setText(QStringLiteral("…"));
    Button1->setToolTip(QStringLiteral("Consultar Códigos Siproquim atualizados"));
    Button1->setFocusPolicy(Qt::TabFocus);
    label(QStringLiteral("Lista"), midLabel(10));
    DBCBLista = combo("DBCBLista", "LISTA", mid(10, 70));
    label(QStringLiteral("NCM"), midLabel(11));
    DBEdit18 = edit("DBEdit18", "LOTE", mid(11));
    label(QStringLiteral("Tipo Receita"), midLabel(12));
    DBLookupComboBox3 = new DBLookupComboBox(this);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox3->setGeometry(mid(12));
    DBLookupComboBox3->setDataField(QStringLiteral("TIPORECEITA"));
    label(QStringLiteral("DCB"), midLabel(13));
    DBEditDCB = edit("DBEditDCB", "DCB", mid(13));
    label(QStringLiteral("Custo Fixo"), midLabel(14));
    DBEdit16 = edit("DBEdit16", "CUSTOFIXO", mid(14));
    label(QStringLiteral("Usa Parâm. F. Preço"), midLabel(15));
    DBComboBox2 = combo("DBComboBox2", "USAR_FORMPRECO", mid(15, 60), kSN);
    DBComboBox2->setToolTip(QStringLiteral("Usar parâmetros de formação de preço"));
    label(QStringLiteral("Tempo Manip."), midLabel(16));
    DBEdit15 = edit("DBEdit15", "TEMPOMANIP", mid(16, 70));
    label(QStringLiteral("\""), QRect(kMidEditor + 74, kRowTop + 16 * kRow, 20, kHeight));

    // Doses on the right.
    label(QStringLiteral("Dose Min."), QRect(kRight + 6, 106, 90, 18));
    DBEdit69 = edit("DBEdit69", "DOSAGEMMIN", QRect(kRight + 6, 124, 76, kHeight));
    LabelUnidMin = label(QString(), QRect(kRight + 84, 124, 28, kHeight), "LabelUnidMin");
    DBEdit7 = edit("DBEdit7", "DOSEMINPERC", QRect(kRight + 114, 124, 58, kHeight));
    label(QStringLiteral("%"), QRect(kRight + 175, 124, 14, kHeight));
    label(QStringLiteral("Dose Máx."), QRect(kRight + 6, 148, 90, 18));
    DBEdit70 = edit("DBEdit70", "DOSAGEMMAX", QRect(kRight + 6, 166, 76, kHeight));
    LabelUnidMax = label(QString(), QRect(kRight + 84, 166, 28, kHeight), "LabelUnidMax");
    DBEdit17 = edit("DBEdit17", "DOSEMAXPERC", QRect(kRight + 114, 166, 58, kHeight));
    label(QStringLiteral("%"), QRect(kRight + 175, 166, 14, kHeight));

    // Tab order of the editors: the table's order, the price last.
    m_tabOrder = {
        DBNavigator1, DBEdit1,     DBEdit50,   DBEdit3,       DBEdit2,           DBEdit5,
        DBCBUnid,     DBEdit6,     DBEdit25,   DBEdit90,      DBComboBox6,       DBEdit9,
        DBEdit10,     DBDensidade, DBUsaExcip, DBCBUnidVenda, DBComboBox4,       DBEdit12,
        DBComboBox3,  DBGrupoS,    DBEdit14,   DBEdit20,      DBEdit13,          DBEditValidadeProdManip,
        DBComboBox1,  DBEdit19,    DBCBLista,  DBEdit18,      DBLookupComboBox3, DBEditDCB,
        DBEdit16,     DBComboBox2, DBEdit15,   DBEdit69,      DBEdit70,          DBEdit7,
        DBEdit17,     DBEdit8};
    DBEdit50->setFocusPolicy(Qt::ClickFocus);
    DBEdit8->setFocusPolicy(Qt::ClickFocus);

    // Side-register buttons.
    int y = 206;
    const auto side = [&](const char* name, const QString& caption) {
        QPushButton* b = button(name, caption, QRect(kRight, y, 192, 28));
        y += 31;
        return b;
    };
    BotPesqcomp = side("BotPesqcomp", QStringLiteral("Pes&quisar"));
    botgradecomp = side("botgradecomp", QStringLiteral("&Tabela"));
    botsinonimos = side("botsinonimos", QStringLiteral("Si&nônimos"));
    BotItens = side("BotItens", QStringLiteral("Itens &Assoc."));
    BotIncompat = side("BotIncompat", QStringLiteral("In&compatíveis"));
    BotExcipienteUsado = side("BotExcipienteUsado", QStringLiteral("E&xcipiente"));
    BotFichaTec = side("BotFichaTec", QStringLiteral("Fic&ha Técnica"));
    BotmEq = side("BotmEq", QStringLiteral("&mEq"));
    BitBtnUltimaCompra = side("BitBtnUltimaCompra", QStringLiteral("Ultima Compra"));
    BitBtn6 = side("BitBtn6", QStringLiteral("Especificações para o C.Q."));
    BitBtnUltimaCompra->setFocusPolicy(Qt::StrongFocus);
    BitBtn6->setFocusPolicy(Qt::StrongFocus);
    BotFecharComp = button("BotFecharComp", QStringLiteral("&Fechar"), QRect(kRight, 540, 192, 34));
    BotFecharComp->setStyleSheet(QStringLiteral("font-weight: bold;"));
    BotAvisos = button("BotAvisos", QStringLiteral("A&visos"), QRect(kRight, 500, 192, 28));
    BotAvisos->hide();
    m_sideButtons = {BotFecharComp,      botgradecomp, BotPesqcomp, BotIncompat,
                     BitBtnUltimaCompra, BotItens,     BotFichaTec, BotExcipienteUsado,
                     botsinonimos,       BotmEq,       BotAvisos};
    connect(BotFecharComp, &QPushButton::clicked, this, &RegistryPanel::closeRequested);

    BotCadAberto = button("BotCadAberto", QString(), QRect(20, 77, 23, 22));
    BotCadFechado = button("BotCadFechado", QString(), QRect(20, 77, 23, 22));
    BotCadFechado->setText(QStringLiteral("\u270E"));
    BotCadAberto->setText(QStringLiteral("\u2714"));
    BotCadFechado->setToolTip(QStringLiteral("Clique aqui para alterar a descrição do componente"));

    m_modeControls = {DBEdit50,      DBEdit2,     DBEdit5,
                      DBCBUnid,      DBEdit6,     DBEdit25,
                      DBEdit90,      DBComboBox6, DBEdit9,
                      DBEdit10,      DBDensidade, DBUsaExcip,
                      DBCBUnidVenda, DBComboBox4, DBEdit12,
                      DBComboBox3,   DBGrupoS,    DBEdit14,
                      DBEdit20,      DBEdit13,    DBEditValidadeProdManip,
                      DBComboBox1,   DBCBLista,   DBLookupComboBox3,
                      DBEditDCB,     DBEdit16,    DBComboBox2,
                      DBEdit15,      DBEdit69,    DBEdit70,
                      DBEdit7,       DBEdit17,    DBEdit8};

    for (int i = 0; i + 1 < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder.at(i), m_tabOrder.at(i + 1));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ManualdeOperao1 = PopupMenu1->addAction(QStringLiteral("Ajuda"));
    ManualdeOperao1->setObjectName(QStringLiteral("ManualdeOperao1"));
    connect(ManualdeOperao1, &QAction::triggered, this, [this] {
        if (abreManual)
            Guarded(abreManual);
    });
    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    Definirmenormultiplicador1 = PopupMenu5->addAction(QStringLiteral("Definir multiplicador mínimo"));
    Definirmenormultiplicador1->setObjectName(QStringLiteral("Definirmenormultiplicador1"));
    Recalculartodosospreos2 = PopupMenu5->addAction(QStringLiteral("Recalcular todos os preços"));
    Recalculartodosospreos2->setObjectName(QStringLiteral("Recalculartodosospreos2"));

    setUpHelp();
    setUpKeyboard();

    connect(DBEdit3, &DBEdit::entered, this, &RegistryPanel::DBEdit3Enter);
    connect(DBEdit1, &DBEdit::entered, this, &RegistryPanel::DBEdit1Enter);
    connect(DBEdit1, &DBEdit::exited, this, [this] {
        const QString n = NormalizaNome(DBEdit1->text());
        if (n != DBEdit1->text() && DBEdit1->link().editing()) {
            DBEdit1->link().field()->setAsString(n);
        }
    });
}

DBEdit* RegistryPanel::edit(const char* name, const char* column, const QRect& geometry)
{
    auto* e = new DBEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataField(QString::fromLatin1(column));
    e->setGeometry(geometry);
    return e;
}

DBComboBox* RegistryPanel::combo(const char* name, const char* column, const QRect& geometry,
                                 const QStringList& items)
{
    auto* c = new DBComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setDataField(QString::fromLatin1(column));
    c->setGeometry(geometry);
    c->setItems(items);
    return c;
}

QLabel* RegistryPanel::label(const QString& text, const QRect& geometry, const char* name)
{
    auto* l = new QLabel(text, this);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QPushButton* RegistryPanel::button(const char* name, const QString& caption, const QRect& geometry)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    return b;
}

void RegistryPanel::bind(TDM& dm)
{
    for (DBEdit* e : findChildren<DBEdit*>())
        e->setDataSource(dm.DS_Componentes);
    for (DBComboBox* c : findChildren<DBComboBox*>())
        c->setDataSource(dm.DS_Componentes);
    DBLookupComboBox3->setDataSource(dm.DS_Componentes);
    DBLookupComboBox3->setListSource(dm.DS_TiposReceita, QStringLiteral("CODIGO"),
                                     QStringLiteral("DESCRICAO"));
    DBNavigator1->setDataSource(dm.DS_Componentes);
    // The unit shown after the dose editors.
    const auto showUnit = [this, &dm] {
        ClientDataSet* c = dm.Componentes;
        const QString unit = c->active() && (!c->isEmpty() || c->isEditing())
                                 ? c->fieldByName(QStringLiteral("UNID")).asString()
                                 : QString();
        LabelUnidMin->setText(unit);
        LabelUnidMax->setText(unit);
    };
    connect(dm.DS_Componentes, &DataSource::recordChanged, this, showUnit);
    connect(dm.DS_Componentes, &DataSource::dataSetChanged, this, showUnit);
}

void RegistryPanel::BloqueiaBotoes()
{
    for (QPushButton* b : m_sideButtons)
        b->setEnabled(false);
}

void RegistryPanel::LiberaBotoes()
{
    for (QPushButton* b : m_sideButtons)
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
    DBEdit1->setEnabled(true);
    for (QWidget* w : m_modeControls)
        w->setEnabled(editing);
    if (NomeComponente)
        NomeComponente->setEnabled(editing);
    // These buttons work only while the row is browsed.
    for (QPushButton* b : {botsinonimos, BotExcipienteUsado, BotmEq, BotAvisos})
        b->setEnabled(!editing);
}

QString RegistryPanel::descriptionText() const
{
    return DBEdit1->text();
}

QString RegistryPanel::codeText() const
{
    return DBEdit50->text();
}

bool RegistryPanel::descriptionAvailable() const
{
    return DBEdit1->isEnabled() && DBEdit1->isVisible();
}

void RegistryPanel::focusDescription()
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
}

void RegistryPanel::setDescriptionWritable(bool writable)
{
    DBEdit1->setReadOnly(!writable);
}

void RegistryPanel::fillLists(TDM& dm, TDM2& dm2)
{
    const auto fill = [](DBComboBox* combo, ClientDataSet* ds, const QString& column) {
        combo->setItems({});
        ds->open();
        QStringList items;
        const int c = ds->layout()->indexOf(column);
        for (int row = 0; row < ds->recordCount(); ++row)
            items << ds->editText(row, c);
        ds->close();
        combo->setItems(items);
    };
    fill(DBCBUnidVenda, dm.Unidades, QStringLiteral("UNIDADE"));
    fill(DBCBLista, dm2.Listas, QStringLiteral("LISTA"));
    fill(DBComboBox4, dm.CorCap, QStringLiteral("COR"));
}

void RegistryPanel::setValidade(const QString& validade)
{
    if (validade == QLatin1String("Da Forma Farmaceutica"))
        return;
    DBEditValidadeProdManip->show();
    LabelValidade->show();
    Label8->setText(validade == QLatin1String("Do Componente em dias") ? QStringLiteral("dias")
                                                                       : QStringLiteral("meses"));
    Label8->show();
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

void RegistryPanel::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    // Moves over the controls reach the panel too; only its background names the subject.
    if (!childAt(event->position().toPoint()))
        m_session.setAssunto(QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
}

void RegistryPanel::normalizeDescription()
{
    const QString n = NormalizaNome(DBEdit1->text());
    if (n == DBEdit1->text())
        return;
    DBEdit1->setText(n);
    if (DBEdit1->link().editing())
        DBEdit1->link().setModified(true);
}

void RegistryPanel::DBEdit1Enter()
{
    normalizeDescription();
    DBEdit1->selectAll();
    DBEdit1->setReadOnly(true);
}

void RegistryPanel::DBEdit3Enter()
{
    // The abbreviation can not be typed longer than the description. While
    // the row is only browsed nothing is filled in: there is no edit for the
    // text to go into, and entering a field must not start one.
    const QString description = DBEdit1->text();
    const int limit = description.isEmpty() ? 40 : int(description.size());
    DBEdit3->setFixedMaxLength(std::max(limit, int(DBEdit3->text().size())));
    if (DBEdit3->text().isEmpty() && !description.isEmpty() && DBEdit3->link().editing()) {
        DBEdit3->setText(description);
        DBEdit3->link().setModified(true);
        DBEdit3->selectAll();
    }
}

void RegistryPanel::focusNext(QWidget* from)
{
    QWidget* w = from;
    for (int guard = 0; guard < 500; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == from)
            return;
        if (!isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->focusProxy())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void RegistryPanel::setUpKeyboard()
{
    for (QWidget* w : m_tabOrder)
        w->installEventFilter(this);
    for (DBComboBox* c : findChildren<DBComboBox*>())
        c->lineEdit()->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(DBCBUnid), static_cast<QWidget*>(DBComboBox6),
                       static_cast<QWidget*>(DBUsaExcip), static_cast<QWidget*>(DBCBUnidVenda),
                       static_cast<QWidget*>(DBComboBox4), static_cast<QWidget*>(DBComboBox3),
                       static_cast<QWidget*>(DBGrupoS), static_cast<QWidget*>(DBComboBox2)})
        m_f1Controls << w;
}

void RegistryPanel::setUpHelp()
{
    const std::pair<QWidget*, const char*> subjects[] = {
        {DBNavigator1, "NAVEGADOR"},
        {DBEdit1, "MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO"},
        {DBEdit50, "CÓDIGO"},
        {DBEdit3, "DESCRIÇÃO ABREVIADA"},
        {DBEdit2, "CUSTO UNITÁRIO R$"},
        {DBEdit5, "MULTIPLICADOR"},
        {DBCBUnid, "UNIDADE"},
        {DBEdit6, "DIVISOR DE UNIDADE"},
        {DBEdit25, "ESTOQUE MÍNIMO"},
        {DBEdit90, "ESTOQUE MÁXIMO"},
        {DBComboBox6, "USO CONTÍNUO"},
        {DBEdit9, "FATOR DE CORREÇÃO"},
        {DBEdit10, "FATOR DE DILUIÇÃO"},
        {DBDensidade, "DENSIDADE"},
        {DBUsaExcip, "USA EXCIPIENTE?"},
        {DBCBUnidVenda, "UNIDADE DE VENDA"},
        {DBComboBox4, "COR DA CÁPSULA"},
        {DBEdit12, "COMISSÃO"},
        {DBComboBox3, "CLASSE"},
        {DBGrupoS, "GRUPO"},
        {DBEdit14, "OBSERVACAO1"},
        {DBEdit20, "OBSERVACAO2"},
        {DBEdit13, "FAMÍLIA"},
        {DBEditValidadeProdManip, "VALIDADE APÓS MANIPULADO"},
        {DBComboBox1, "CONTROLADA"},
        {DBEdit19, "Cod Siproquim 2"},
        {DBCBLista, "LISTA"},
        {DBEdit18, "NCM"},
        {DBLookupComboBox3, "TIPO DE RECEITA"},
        {DBEditDCB, "DCB"},
        {DBEdit16, "CUSTO FIXO"},
        {DBComboBox2, "USAR PARÂMETROS DE FORMAÇÃO DE PRECO"},
        {DBEdit15, "TEMPO DE MANIPULAÇÃO"},
        {DBEdit69, "DOSE MÍNIMA"},
        {DBEdit70, "DOSE MÁXIMA"},
        {DBEdit7, "DOSE MÍNIMA %"},
        {DBEdit17, "DOSE MÁXIMA %"},
        {DBEdit8, "VALOR UNITÁRIO DE VENDA"},
        {Label9, "VALOR UNITÁRIO DE VENDA"},
        {BotFecharComp, "FECHAR - Cad. Matérias Primas"},
        {botgradecomp, "TABELA"},
        {BotPesqcomp, "PESQUISAR"},
        {botsinonimos, "SINÔNIMOS"},
        {BotItens, "ITENS ASSOCIADOS"},
        {BotIncompat, "INCOMPATÍVEIS"},
        {BotExcipienteUsado, "EXCIPIENTE"},
        {BotFichaTec, "FICHA TÉCNICA"},
        {BotmEq, "MILIEQUIVALENTE - mEq"},
    };
    for (const auto& s : subjects) {
        QWidget* w = s.first;
        m_subjects.insert(w, QString::fromUtf8(s.second));
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { contextRequested(w, w->mapToGlobal(pos)); });
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
            c->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(
                c->lineEdit(), &QWidget::customContextMenuRequested, this,
                [this, w, c](const QPoint& pos) { contextRequested(w, c->lineEdit()->mapToGlobal(pos)); });
        }
    }
    // The lookup list has no menu of its own: a right click only names the subject.
    DBLookupComboBox3->setContextMenuPolicy(Qt::DefaultContextMenu);
    DBLookupComboBox3->installEventFilter(this);
    connect(DBNavigator1, &DBNavigator::entered, this,
            [this] { m_session.setAssunto(QStringLiteral("NAVEGADOR")); });
    connect(DBCBUnid, &DBComboBox::clicked, this,
            [this] { m_session.setAssunto(QStringLiteral("UNIDADE")); });
    // The focus entering the panel from another control of the window; not
    // its return from a menu, a message box or another window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(now) && old && old->window() == window() && !inside(old))
            m_session.setAssunto(QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
    });
}

void RegistryPanel::contextRequested(QWidget* control, const QPoint& globalPos)
{
    m_session.setAssunto(m_subjects.value(control));
    if (control == DBEdit8 || control == Label9)
        PopupMenu5->popup(globalPos);
    else
        PopupMenu1->popup(globalPos);
}

bool RegistryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && watched == DBLookupComboBox3) {
        m_session.setAssunto(m_subjects.value(DBLookupComboBox3));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* control = qobject_cast<QWidget*>(watched);
    // A combo's line edit stands for its combo.
    if (auto* owner = control ? qobject_cast<QComboBox*>(control->parentWidget()) : nullptr;
        owner && owner->lineEdit() == control)
        control = owner;
    if (!control)
        return false;
    if (key->key() == Qt::Key_F1 && m_f1Controls.contains(control)) {
        if (abreManual)
            Guarded(abreManual);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto* c = qobject_cast<QComboBox*>(control); c && c->view() && c->view()->isVisible())
            return false; // Enter chooses in an open list
        if (control == DBEdit1)
            normalizeDescription();
        focusNext(control);
        return true;
    }
    return false;
}
