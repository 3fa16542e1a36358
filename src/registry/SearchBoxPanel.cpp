#include "SearchBoxPanel.h"

#include "NameSearch.h"
#include "NormalizaNome.h"
#include "data/DataModules.h"
#include "platform/MessageBoxes.h"
#include "screenkit/FormBehaviour.h"
#include "screenkit/PanelParts.h"
#include "sideregisters/SidePanelHost.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// What the two result lists share: the hint under the grid, the grid's help
// subject and F1 for the manual.
MaterialChooser::Layout resultList()
{
    MaterialChooser::Layout l;
    l.labelText = QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar");
    l.gridSubject = QStringLiteral("OPÇÕES MAIS PRÓXIMAS");
    l.f1 = true;
    return l;
}

} // namespace

SearchBoxPanel::SearchBoxPanel(SidePanelHost& host, MaterialChooser& materials, MaterialChooser& synonyms,
                               QWidget* parent)
    : SidePanel(host, QStringLiteral("Panel9"), QRect(61, 97, 641, 98), parent), m_materials(materials),
      m_synonyms(synonyms)
{
    PanelParts::label(this, QStringLiteral("Label41"),
                      QStringLiteral("Digite o nome do componente desejado e tecle <ENTER>"),
                      QRect(16, 12, 600, 24));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NomeComponente"));
    m_name->setGeometry(16, 44, 600, 28);
    m_name->installEventFilter(this);
    form().nameSubject(m_name, QStringLiteral("PESQUISAR DESCRIÇÃO"));
    // The box locks the buttons and takes Esc itself: the buttons stay
    // locked while a list it opened is on screen, after the box is gone.
    setLocksButtons(false);
}

MaterialChooser::Layout SearchBoxPanel::materialList()
{
    MaterialChooser::Layout l = resultList();
    l.panel = QStringLiteral("PainelPesqComp");
    l.title = QStringLiteral("Panel35");
    l.grid = QStringLiteral("GradeCompNomes");
    l.label = QStringLiteral("Label173");
    l.enter = QStringLiteral("AceitaComp");
    l.esc = QStringLiteral("AbandonaPesqComp");
    l.bounds = QRect(13, 72, 548, 464);
    return l;
}

MaterialChooser::Layout SearchBoxPanel::synonymList()
{
    MaterialChooser::Layout l = resultList();
    l.panel = QStringLiteral("PainelPesqSino");
    l.title = QStringLiteral("Panel11");
    l.titleText = QStringLiteral("Sinônimos mais próximos");
    l.grid = QStringLiteral("GradeSinoNomes");
    l.label = QStringLiteral("Label17");
    l.enter = QStringLiteral("BitBtn10");
    l.esc = QStringLiteral("BitBtn11");
    l.bounds = QRect(107, 80, 366, 321);
    l.columns = {{QStringLiteral("APELIDO"), QStringLiteral("Sinônimo"), 300}};
    l.list = MaterialChooser::Layout::List::Synonyms;
    l.keepsRows = true;
    return l;
}

QString SearchBoxPanel::notFoundMessage(const QString& text)
{
    return QStringLiteral("Não foi encontrado nenhum componente com a descrição iniciada por \"%1\".")
        .arg(text);
}

QString SearchBoxPanel::materialsSql(const QString& condition)
{
    return QStringLiteral("select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where %1 and GRUPO = 'MP' "
                          "order by COMPONENTE")
        .arg(condition);
}

QString SearchBoxPanel::synonymsSql(const QString& condition)
{
    return QStringLiteral(
               "select CODIGO, APELIDO, GRUPO from SINONIMO where %1 and GRUPO = 'MP' order by APELIDO")
        .arg(condition);
}

void SearchBoxPanel::modeChanged(bool editing)
{
    m_name->setEnabled(editing);
}

void SearchBoxPanel::opened()
{
    // BotPesqcompClick: while the box is open "&Fechar" does not answer
    // Esc; the box takes the key itself.
    holdEsc();
    host().BloqueiaBotoes();
    m_name->setEnabled(true);
    if (m_name->isVisible() && m_name->isEnabled())
        m_name->setFocus(Qt::OtherFocusReason);
}

void SearchBoxPanel::closing()
{
    giveBackEsc();
}

bool SearchBoxPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_name)
        return SidePanel::eventFilter(watched, event);
    const auto* key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride
                          ? static_cast<QKeyEvent*>(event)
                          : nullptr;
    if (!key || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // Enter and Esc belong to the box, not to the window's shortcuts
        return false;
    }
    const int pressed = key->key();
    Guarded([this, pressed] { NomeComponenteKeyPress(pressed); });
    return true;
}

void SearchBoxPanel::NomeComponenteKeyPress(int key)
{
    if (key == Qt::Key_Escape || m_name->text().isEmpty()) {
        host().LiberaBotoes();
        focusSearchButton();
        close();
        return;
    }
    PesquisaPorNome();
    // Not to the next control in line: leaving for it would run its rules.
    if (m_name->hasFocus())
        focusSearchButton();
    close();
}

void SearchBoxPanel::PesquisaPorNome()
{
    const QString text = NormalizaNome(m_name->text());
    m_name->setText(text);
    TDM& dm = host().dm();

    const NameSearch::Condition byName = NameSearch::beginsWith(QStringLiteral("COMPONENTE"), text);
    ClientDataSet* names = dm.CompNome;
    names->close();
    names->setCommandText(materialsSql(byName.sql), byName.params);
    names->open();
    if (names->recordCount() == 1) {
        jumpTo(names->fieldByName(QStringLiteral("CODIGO")).asString(),
               names->fieldByName(QStringLiteral("COMPONENTE")).asString());
        return;
    }
    if (names->recordCount() > 1) {
        offer(m_materials, true);
        return;
    }

    const NameSearch::Condition bySynonym = NameSearch::beginsWith(QStringLiteral("APELIDO"), text);
    ClientDataSet* synonyms = dm.SinoNome;
    synonyms->close();
    synonyms->setCommandText(synonymsSql(bySynonym.sql), bySynonym.params);
    synonyms->open();
    if (synonyms->recordCount() == 1) {
        jumpTo(synonyms->fieldByName(QStringLiteral("CODIGO")).asString(), QString());
        return;
    }
    if (synonyms->recordCount() > 1) {
        offer(m_synonyms, false);
        return;
    }
    synonyms->close();
    names->close();
    MessageBoxes::current().show(notFoundMessage(text));
    host().LiberaBotoes();
}

void SearchBoxPanel::jumpTo(const QString& code, const QString& name)
{
    showMaterial(code, name);
    finish();
    close();
}

void SearchBoxPanel::showMaterial(const QString& code, const QString& name)
{
    // Locate by the code, found among the rows of its name: the list is in
    // name order, so a large register is not walked row by row. A synonym
    // names its material by code alone: the name is read first. A code the
    // list does not hold leaves the current material as it is.
    TDM& dm = host().dm();
    QString ordered = name;
    if (ordered.isEmpty())
        ordered =
            dm.sqlcon1->scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {code})
                .toString();
    dm.Componentes->locateInOrder(ordered, QStringLiteral("CODIGO"), code);
}

void SearchBoxPanel::offer(MaterialChooser& list, bool names)
{
    giveBackEsc();
    // The list takes the focus straight from the box, so no control of the
    // registry is entered and left on the way.
    list.offer(
        [this, names](const MaterialChooser::Material& m) {
            showMaterial(m.codigo, m.componente);
            if (names)
                host().dm().Componentes->cancel(); // a pending edit of the registry row goes
            finish();
        },
        [this] { finish(); });
    close();
}

void SearchBoxPanel::finish()
{
    host().LiberaBotoes();
    focusSearchButton();
}

void SearchBoxPanel::focusSearchButton()
{
    // A focus that cannot move stays where it is.
    if (QWidget* button = parentWidget()->findChild<QWidget*>(QStringLiteral("BotPesqcomp")))
        button->setFocus(Qt::OtherFocusReason);
}
