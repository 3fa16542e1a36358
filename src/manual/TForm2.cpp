#include "TForm2.h"

#include "ManualDatabase.h"
#include "data/DataModules.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBMemo.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemFolder.h"
#include "screenkit/PanelParts.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

const QColor kNavy(0, 0, 128);
// Left edge of the subject and the text; the page buttons' formulas put the
// previous-page button's right edge at half - 9, so it starts a little further
// left to stay clear of the next-page button.
constexpr int kMargin = 4;
constexpr int kPreviousLeft = 3;
constexpr int kSubjectTop = 4;
constexpr int kSubjectHeight = 28;
constexpr int kTextTop = 36;
constexpr int kButtonHeight = 30;

} // namespace

const QString TForm2::PageListSql =
    QStringLiteral("Select Assunto, Pagina, Texto from TUTORIAL where Assunto = ? order by ASSUNTO, PAGINA");
const QString TForm2::LastPageSql =
    QStringLiteral("Select Max(Pagina) as QdePaginas from Tutorial where ASSUNTO = ?");

QStringList TForm2::avisoLines()
{
    return {QStringLiteral("PROBLEMA:"),
            QStringLiteral("Foi ultrapassado o limite de"),
            QStringLiteral("1000 caracteres por página."),
            QStringLiteral("O texto excedente não será"),
            QStringLiteral("gravado no tutorial."),
            QStringLiteral("SOLUÇAO:"),
            QStringLiteral("Crie uma nova página e "),
            QStringLiteral("cole nela o texto excedente.")};
}

TForm2::TForm2(TDM& dm, const QString& assunto, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_assunto(assunto.left(60))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Manual do TORVANEX"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setMinimumSize(200, 180);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Light));
    setPalette(p);
    setAutoFillBackground(true);

    DBEdit1 = new DBEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setAlignment(Qt::AlignCenter);
    DBEdit1->setFocusPolicy(Qt::ClickFocus);
    QFont subjectFont;
    subjectFont.setFamilies({QStringLiteral("Arial Rounded MT Bold"), QStringLiteral("Arial")});
    subjectFont.setPointSize(11);
    subjectFont.setBold(true);
    DBEdit1->setFont(subjectFont);
    QPalette sp = DBEdit1->palette();
    sp.setColor(QPalette::Text, kNavy);
    DBEdit1->setPalette(sp);

    DBRichEdit1 = new DBMemo(this);
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    DBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBRichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont textFont;
    textFont.setFamilies({QStringLiteral("Arial")});
    textFont.setPointSize(10);
    DBRichEdit1->setFont(textFont);
    QPalette tp = DBRichEdit1->palette();
    tp.setColor(QPalette::Text, kNavy);
    DBRichEdit1->setPalette(tp);
    DBRichEdit1->setToolTip(QStringLiteral("0"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Incluirnovapgina1 = PopupMenu1->addAction(QStringLiteral("Incluir nova página"));
    Incluirnovapgina1->setObjectName(QStringLiteral("Incluirnovapgina1"));
    Excluirpginacorrente1 = PopupMenu1->addAction(QStringLiteral("Excluir página corrente"));
    Excluirpginacorrente1->setObjectName(QStringLiteral("Excluirpginacorrente1"));
    DBRichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBRichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBRichEdit1->viewport()->mapToGlobal(pos)); });
    connect(Incluirnovapgina1, &QAction::triggered, this,
            [this] { Guarded([this] { Incluirnovapgina1Click(); }); });
    connect(Excluirpginacorrente1, &QAction::triggered, this,
            [this] { Guarded([this] { Excluirpginacorrente1Click(); }); });

    const auto pageButton = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setAutoDefault(false); // Enter belongs to the text, not to a page button
        b->setEnabled(false);
        return b;
    };
    BitBtn2 = pageButton("BitBtn2", QStyle::SP_ArrowLeft);
    BitBtn1 = pageButton("BitBtn1", QStyle::SP_ArrowRight);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn2Click(); }); });

    Aviso = new QFrame(this);
    Aviso->setObjectName(QStringLiteral("Aviso"));
    Aviso->setFrameShape(QFrame::Panel);
    Aviso->setFrameShadow(QFrame::Raised);
    Aviso->setLineWidth(2);
    Aviso->setAutoFillBackground(true);
    QPalette ap = Aviso->palette();
    ap.setColor(QPalette::Window, Qt::yellow);
    ap.setColor(QPalette::WindowText, Qt::black);
    Aviso->setPalette(ap);
    m_avisoText = new QLabel(avisoLines().join(QLatin1Char('\n')), Aviso);
    m_avisoText->setObjectName(QStringLiteral("AvisoTexto"));
    PanelParts::setBold(m_avisoText);
    auto* avisoLayout = new QVBoxLayout(Aviso);
    avisoLayout->setContentsMargins(12, 8, 12, 8);
    avisoLayout->addWidget(m_avisoText);
    Aviso->adjustSize();
    Aviso->hide();

    // The page text is bound for the window's life; the page list itself is
    // chosen when the window is activated.
    DBEdit1->setDataSource(m_dm.DS_Tutorial);
    DBEdit1->setDataField(QStringLiteral("ASSUNTO"));
    DBRichEdit1->setDataSource(m_dm.DS_Tutorial);
    DBRichEdit1->setDataField(QStringLiteral("TEXTO"));
    connect(DBRichEdit1, &DBMemo::changed, this, &TForm2::DBRichEdit1Change);

    const ManualGeometry::Values defaults;
    resize(defaults.width, defaults.height);
}

TForm2::~TForm2() = default;

void TForm2::abre(TDM& dm, const QString& assunto, QWidget* parent)
{
    QPointer<TForm2> form = new TForm2(dm, assunto, parent);
    form->exec();
    delete form.data(); // null when its parent already went with it
}

QString TForm2::geometryPath() const
{
    return SystemFolder::localPath(ManualGeometry::SystemPath);
}

QRect TForm2::availableArea(const ManualGeometry::Values& v) const
{
    // The screen the window was on, when it is still there; otherwise the
    // main window's.
    const auto middle = [](int start, int length) {
        return int(std::clamp(qint64(start) + length / 2, qint64(INT_MIN), qint64(INT_MAX)));
    };
    const QPoint centre(middle(v.left, v.width), middle(v.top, v.height));
    QScreen* s = QGuiApplication::screenAt(centre);
    if (!s)
        s = parentWidget() ? parentWidget()->screen() : screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, v.width, v.height);
}

ManualGeometry::Values TForm2::outerGeometry() const
{
    const QRect f = frameGeometry();
    ManualGeometry::Values v;
    v.top = f.y();
    v.left = f.x();
    v.height = f.height();
    v.width = f.width();
    return v;
}

void TForm2::setOuterGeometry(const ManualGeometry::Values& v)
{
    const QSize frame = frameGeometry().size() - geometry().size();
    move(v.left, v.top);
    resize(v.width - frame.width(), v.height - frame.height());
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once per opening, when the window is up and active.
    if (!m_activated)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TForm2::FormActivate()
{
    if (m_activated || m_closed)
        return;
    m_activated = true;
    Guarded([this] {
        const ManualGeometry::Values stored = ManualGeometry::load(geometryPath());
        const QSize frame = frameGeometry().size() - geometry().size();
        setOuterGeometry(ManualGeometry::fit(stored, availableArea(stored), minimumSize() + frame));

        ManualDatabase::ensureExists(*m_dm.tutorialConnection);
        ClientDataSet* t = m_dm.Tutorial;
        t->close();
        t->setCommandText(PageListSql, {m_assunto});
        t->open();
        t->first();
        if (t->isEmpty())
            IniciaPagina();
        AtualizaBotoes();
        t->edit();
    });
    // Without its page list the window has nothing to write into.
    DBRichEdit1->setReadOnly(!m_dm.Tutorial->active());
}

void TForm2::IniciaPagina()
{
    ClientDataSet* t = m_dm.Tutorial;
    t->insert();
    t->fieldByName(QStringLiteral("ASSUNTO")).setAsString(m_assunto);
    t->fieldByName(QStringLiteral("PAGINA")).setAsInteger(1);
    DBRichEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm2::AtualizaBotoes()
{
    ClientDataSet* t = m_dm.Tutorial;
    int stored = t->active() ? t->recordCount() : 0;
    if (t->state() == ClientDataSet::State::Insert)
        --stored; // a started page is not stored yet
    BitBtn1->setEnabled(stored >= 2);
    BitBtn2->setEnabled(stored >= 2);
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TForm2::FormResize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    const int w = width() + frame.width();
    const int h = height() + frame.height();
    const int half = ManualGeometry::half(w);
    DBEdit1->setGeometry(kMargin, kSubjectTop, w - 24, kSubjectHeight);
    DBRichEdit1->setGeometry(kMargin, kTextTop, w - 24, h - 130);
    BitBtn2->setGeometry(kPreviousLeft, h - 60, half - 11, kButtonHeight);
    BitBtn1->setGeometry(half - 8, h - 60, half - 11, kButtonHeight);
    placeAviso();
}

void TForm2::placeAviso()
{
    Aviso->move(qMax(0, kMargin + (DBRichEdit1->width() - Aviso->width()) / 2), kTextTop + 4);
}

void TForm2::DBRichEdit1Change()
{
    const int n = int(DBRichEdit1->toPlainText().size());
    DBRichEdit1->setToolTip(QString::number(n));
    if (n > LimitePagina) {
        MessageBoxes::current().beep();
        placeAviso();
        Aviso->raise();
        Aviso->show();
    } else {
        Aviso->hide();
    }
}

void TForm2::BitBtn1Click()
{
    m_dm.Tutorial->next();
}

void TForm2::BitBtn2Click()
{
    m_dm.Tutorial->prior();
}

void TForm2::Incluirnovapgina1Click()
{
    ClientDataSet* t = m_dm.Tutorial;
    if (t->isEditing())
        t->post(); // a started page becomes page 1 here

    ScratchQuery* q = m_dm.SQLQueryTutorial;
    q->close();
    q->setSql(LastPageSql, {m_assunto});
    q->open();
    const QVariant highest = q->value(QStringLiteral("QdePaginas"));
    const int pagina = highest.isNull() ? 1 : q->asInteger(QStringLiteral("QdePaginas")) + 1;

    t->append();
    t->fieldByName(QStringLiteral("ASSUNTO")).setAsString(m_assunto);
    t->fieldByName(QStringLiteral("PAGINA")).setAsInteger(pagina);
    t->post();

    q->close();
    DBRichEdit1->setFocus(Qt::OtherFocusReason);
    AtualizaBotoes();
}

void TForm2::Excluirpginacorrente1Click()
{
    ClientDataSet* t = m_dm.Tutorial;
    // The page is normally being edited; its unsaved text goes with it. A
    // started page was never stored, so dropping it is its deletion.
    const bool started = t->state() == ClientDataSet::State::Insert;
    t->cancel();
    if (!started)
        t->remove();
    // The window always shows a page: with the subject's last page gone, a
    // new page 1 is started, as for a subject that never had one.
    if (t->isEmpty())
        IniciaPagina();
    AtualizaBotoes();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // The window closes by its close box only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        if (m_activated && !FormClose()) {
            m_closed = false; // the window stays open with its text
            return;
        }
    }
    QDialog::done(result);
}

QString TForm2::discardQuestion()
{
    return QStringLiteral("A página não foi gravada e o texto digitado continua na janela. Fechar o manual "
                          "assim mesmo e perder esse texto?");
}

bool TForm2::FormClose()
{
    ClientDataSet* t = m_dm.Tutorial;
    if (t->active() && t->isEditing() && !Guarded([t] { t->post(); })) {
        // The page was refused and its reason shown: its text stays on
        // screen, to be copied or corrected, unless the user gives it up.
        if (!MessageBoxes::current().ask(discardQuestion()))
            return false;
        Guarded([t] { t->cancel(); });
    }
    // The page is already saved: a geometry file that cannot be written is
    // reported, and the window still closes.
    Guarded([this] { ManualGeometry::save(geometryPath(), outerGeometry()); });
    Guarded([t] { t->close(); });
    return true;
}
