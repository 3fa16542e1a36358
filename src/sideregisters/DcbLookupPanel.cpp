#include "DcbLookupPanel.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBGrid.h"
#include "platform/MessageBoxes.h"
#include "screenkit/PanelParts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

DcbLookupPanel::DcbLookupPanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("PainelDCB"), QRect(12, 68, 760, 471), parent)
{
    new TitleBar(QStringLiteral("Panel1"), QStringLiteral("Descrição Padrão e Código DCB"), this);

    PanelParts::label(this, QString(), QStringLiteral("Descrição"), QRect(10, 36, 70, 24));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("EditDescr"));
    m_search->setGeometry(80, 36, 420, 24);
    m_search->setMaxLength(60);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { Guarded([this, &text] { procura(text); }); });

    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setGeometry(8, 68, 744, 350);
    m_grid->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 324, Qt::AlignLeft, true);
    m_grid->addColumn(QStringLiteral("DCB"), QStringLiteral("DCB"), 0, Qt::AlignLeft, true);
    m_grid->addColumn(QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 70);
    m_grid->addColumn(QStringLiteral("UNIDADE"), QStringLiteral("Unidade"), 54);
    m_grid->addColumn(QStringLiteral("DOSEMIN"), QStringLiteral("Dose Mín."), 62, Qt::AlignRight);
    m_grid->addColumn(QStringLiteral("DOSEMAX"), QStringLiteral("Dose Máx."), 62, Qt::AlignRight);
    m_grid->addColumn(QStringLiteral("FC"), QStringLiteral("Fat. Corr."), 56, Qt::AlignRight);
    m_grid->setDataSource(host.dm2().DS_DCB);
    // The titles fit the narrow dose columns.
    QFont titles = m_grid->horizontalHeader()->font();
    titles.setPointSizeF(titles.pointSizeF() * 0.9);
    m_grid->horizontalHeader()->setFont(titles);
    m_grid->keyPressHook = [this](QKeyEvent* key) { return recomeca(key); };

    m_use = PanelParts::button(this, QStringLiteral("BitBtn4"), QStringLiteral("Usar Código &DCB"),
                               QRect(472, 428, 150, 34), PanelParts::OnEnter::Press);
    m_back = PanelParts::button(this, QStringLiteral("BitBtn1"), QStringLiteral("&Voltar"),
                                QRect(630, 428, 122, 34), PanelParts::OnEnter::Press);
    // The code can be taken only once the user has been in the list.
    connect(m_grid, &DBGrid::focusEntered, m_use, [this] { m_use->setEnabled(true); });
    connect(m_use, &QPushButton::clicked, this, [this] { Guarded([this] { usaCodigo(); }); });
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);

    // The opening and the closing switch the modes and the buttons themselves.
    setLocksButtons(false);
    setCancelButton(m_back);
}

QString DcbLookupPanel::failureMessage()
{
    return QStringLiteral("Não foi possível salvar Código DCB no Cadastro de DM.Componentes.");
}

void DcbLookupPanel::openReference()
{
    ClientDataSet* dcb = host().dm2().DCB;
    // An open list is not read again, unless someone left it open on
    // another statement.
    if (dcb->active() && dcb->commandText() == TDM2::DcbSql)
        return;
    dcb->close();
    dcb->setCommandText(TDM2::DcbSql);
    dcb->open();
}

void DcbLookupPanel::abre()
{
    openReference();
    open();
    MaterialScreen& screen = host().materialScreen();
    screen.ModoConsulta();
    host().BloqueiaBotoes();
    // A blank first, so that the name counts as a change even when the
    // box already holds it: the list always moves to the name.
    m_search->setText(QStringLiteral(" "));
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->setText(screen.descriptionText());
    m_use->setEnabled(false);
}

void DcbLookupPanel::procura(const QString& text)
{
    if (!isOpen())
        return;
    openReference();
    host().dm2().DCB->findNearest(text);
}

bool DcbLookupPanel::recomeca(const QKeyEvent* key)
{
    if (m_grid->currentColumn() != 0 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString typed = key->text();
    if (typed.size() != 1 || typed.at(0).unicode() < 32 || typed.at(0).unicode() > 122)
        return false;
    if (m_search->text() == typed)
        procura(typed); // the same text is no change, but the search starts anew
    else
        m_search->setText(typed);
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->deselect();
    m_search->setCursorPosition(int(typed.size()));
    return true;
}

void DcbLookupPanel::usaCodigo()
{
    ClientDataSet* dcb = host().dm2().DCB;
    if (dcb->active() && !dcb->isEmpty()) {
        const QString code = dcb->fieldByName(QStringLiteral("DCB")).asString();
        ClientDataSet* c = host().dm().Componentes;
        try {
            c->edit();
            c->fieldByName(QStringLiteral("DCB")).setAsString(code);
            c->post();
        } catch (const AbortAction&) {
            // The record rules said why themselves; a save the database
            // refused leaves the row being edited, and is named as well.
            if (c->isEditing())
                MessageBoxes::current().show(failureMessage());
        } catch (const std::exception&) {
            MessageBoxes::current().show(failureMessage());
        }
    }
    close();
}

void DcbLookupPanel::closing()
{
    host().materialScreen().ModoEdicao();
    host().LiberaBotoes();
    // Whatever was typed into the list goes with it.
    host().dm2().DCB->close();
}

bool DcbLookupPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_grid->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return SidePanel::eventFilter(watched, event);
}
