#include "AssociatedItemsPanel.h"

#include "NameListRules.h"
#include "SidePanelHost.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBGrid.h"
#include "dbcontrols/RowTint.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"
#include "screenkit/FormBehaviour.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

const QString kSubject = QStringLiteral("ITENS ASSOCIADOS - Preenchimento dos campos");

NameListPanel::Names names()
{
    NameListPanel::Names n;
    n.panel = QStringLiteral("PainelItens");
    n.title = QStringLiteral("Panel6");
    n.titleText = QStringLiteral("Itens Associados");
    n.grid = QStringLiteral("GradeItens");
    n.button = QStringLiteral("BotFechaItens");
    n.buttonText = QStringLiteral("&OK");
    n.bounds = QRect(72, 136, 633, 361);
    return n;
}

} // namespace

const QString AssociatedItemsPanel::ChoiceSql = QStringLiteral(
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where GRUPO = 'MP' order by COMPONENTE");

MaterialChooser::Layout AssociatedItemsPanel::choiceList()
{
    MaterialChooser::Layout l;
    l.panel = QStringLiteral("PainelOpCompItens");
    l.title = QStringLiteral("Panel60");
    l.grid = QStringLiteral("GradeOpCompItens");
    l.label = QStringLiteral("Label258");
    l.enter = QStringLiteral("BotEnterOpItens");
    l.esc = QStringLiteral("BotEscOpItens");
    l.bounds = QRect(144, 88, 414, 314);
    l.labelText = QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar.");
    l.columns = {{QStringLiteral("COMPONENTE"), QString(), 360}};
    return l;
}

AssociatedItemsPanel::AssociatedItemsPanel(SidePanelHost& host, MaterialChooser& choice, QWidget* parent)
    : NameListPanel(host, names(), host.dm().ItensAss, QStringLiteral("CODIGOCOMP"), parent), m_choice(choice)
{
    DBGrid* g = grid();
    g->setGeometry(8, 32, 617, 278);
    g->addColumn(QStringLiteral("SUBSTANCIA"), QStringLiteral("Substância"), 396);
    g->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral(" % "), 60, Qt::AlignRight);
    g->addColumn(QStringLiteral("APLICARSOBRE"), QStringLiteral("Aplicar % sobre"), 120, Qt::AlignLeft, false,
                 {QStringLiteral("Tudo"), QStringLiteral("Componente")});
    g->setColumnVisible(g->addColumn(QStringLiteral("UNIDADE")), false);
    g->setColumnVisible(g->addColumn(QStringLiteral("CODIGODOITEMASS")), false);
    g->setDataSource(host.dm().DS_ItensAss);
    RowTint::apply(*g);
    g->keyPressHook = [this](QKeyEvent* key) { return GradeItensKeyPress(key); };
    connect(g, &DBGrid::columnExited, this, &AssociatedItemsPanel::GradeItensColExit);
    form().f1OpensManual(g);
    form().nameSubject(g, kSubject, FormBehaviour::FocusIn | FormBehaviour::MouseOver);

    button()->setGeometry(517, 318, 108, 34);
    connect(button(), &QPushButton::clicked, this, [this] { Guarded([this] { BotFechaItensClick(); }); });
}

bool AssociatedItemsPanel::atSubstance(int column) const
{
    return grid()->columnField(column).compare(QLatin1String("SUBSTANCIA"), Qt::CaseInsensitive) == 0;
}

bool AssociatedItemsPanel::GradeItensKeyPress(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const int column = grid()->currentColumn();
    const Outcome outcome = ValidaItemAssociado();
    // The list has the keys now; a row that named nothing leaves the cursor
    // on the substance, for the next name.
    if (outcome == Outcome::Choosing || outcome == Outcome::Removed)
        return true;
    // On to the next column of the cycle: substance, percentage, what it
    // applies to. The row was just validated: leaving its column does not
    // validate it again. The grid then opens or closes its cell editor.
    const int next = column == 0 ? 1 : column == 1 ? 2 : 0;
    QScopedValueRollback<bool> validated(m_validated, true);
    grid()->setCurrentColumn(next);
    return false;
}

void AssociatedItemsPanel::GradeItensColExit(int column)
{
    if (m_validated || !atSubstance(column))
        return;
    // The cursor stays on the row until the list of nearest materials is answered.
    if (ValidaItemAssociado() == Outcome::Choosing)
        throw AbortAction();
}

AssociatedItemsPanel::Outcome AssociatedItemsPanel::ValidaItemAssociado()
{
    if (!atSubstance(grid()->currentColumn()))
        return Outcome::Ignored;
    const QString typed = row("SUBSTANCIA");
    if (NameListRules::namesNothing(typed)) {
        removeRow();
        return Outcome::Removed;
    }
    const auto [description, found] = resolve(typed);
    if (!found) {
        MostraOpcoesItens(description);
        return Outcome::Choosing;
    }
    ClientDataSet* items = list();
    items->edit();
    setRow("SUBSTANCIA", NameListRules::fitted(found->componente));
    setRow("UNIDADE", found->unid);
    setRow("CODIGODOITEMASS", found->codigo);
    items->post();
    return Outcome::Stored;
}

void AssociatedItemsPanel::MostraOpcoesItens(const QString& name)
{
    m_choice.choose(
        ChoiceSql, name, [this](const MaterialChooser::Material& m) { BotEnterOpItensClick(m); },
        [this] { BotEscOpItensClick(); });
    button()->setEnabled(false);
    setEnabled(false);
}

void AssociatedItemsPanel::BotEnterOpItensClick(const MaterialChooser::Material& chosen)
{
    setEnabled(true);
    ClientDataSet* items = list();
    try {
        items->edit();
        setRow("SUBSTANCIA", NameListRules::fitted(chosen.componente));
        setRow("UNIDADE", chosen.unid);
        setRow("CODIGODOITEMASS", chosen.codigo);
        items->post();
        items->edit();
    } catch (...) {
        // A refused save stays in edit, its reason shown; the panel is usable again.
        listClosed("QUANTIDADE");
        throw;
    }
    listClosed("QUANTIDADE");
}

void AssociatedItemsPanel::BotEscOpItensClick()
{
    ClientDataSet* items = list();
    try {
        items->edit();
        removeRow();
        items->edit(); // the next row, or a blank one when none is left
    } catch (...) {
        setEnabled(true);
        listClosed("SUBSTANCIA");
        throw;
    }
    setEnabled(true);
    listClosed("SUBSTANCIA");
}

void AssociatedItemsPanel::listClosed(const char* column)
{
    // From now on Esc in the panel presses "OK".
    button()->setEnabled(true);
    setCancelButton(button());
    QScopedValueRollback<bool> validated(m_validated, true);
    focusGrid(column);
}

void AssociatedItemsPanel::BotFechaItensClick()
{
    if (!grid()->commitEdit())
        return;
    ClientDataSet* items = list();
    try {
        if (items->insertUntouched())
            items->cancel();
        else
            items->post();
    } catch (const AbortAction&) {
        // The database refused the row and said why: it stays on screen, in edit.
        if (items->isEditing())
            return;
    } catch (const std::exception&) {
        // A row that cannot be stored (no substance) is left as it is.
    }
    // Items never resolved (without a substance or a unit), of any material.
    host().dm().execute(QStringLiteral("delete from ItensAss where Substancia is null or Unidade is null"));
    close();
    host().materialScreen().focusDescription();
}
