#include "IncompatibilitiesPanel.h"

#include "NameListRules.h"
#include "SidePanelHost.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBGrid.h"
#include "dbcontrols/RowTint.h"
#include "platform/MessageBoxes.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

NameListPanel::Names names()
{
    NameListPanel::Names n;
    n.panel = QStringLiteral("PainelIncompat");
    n.title = QStringLiteral("Panel8");
    n.titleText = QStringLiteral("Substâncias Incompatíveis");
    n.grid = QStringLiteral("GradeIncompat");
    n.button = QStringLiteral("BotFechInc");
    n.buttonText = QStringLiteral("&OK");
    n.bounds = QRect(72, 136, 625, 361);
    return n;
}

} // namespace

// Every group is offered but resale items.
const QString IncompatibilitiesPanel::ChoiceSql = QStringLiteral(
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where GRUPO <> 'REV' order by COMPONENTE");

MaterialChooser::Layout IncompatibilitiesPanel::choiceList()
{
    MaterialChooser::Layout l;
    l.panel = QStringLiteral("PainelOpCompIncom");
    l.title = QStringLiteral("Panel62");
    l.grid = QStringLiteral("GradeOpCompIncom");
    l.label = QStringLiteral("Label277");
    l.enter = QStringLiteral("BotOpIncom");
    l.esc = QStringLiteral("BotEscOpIncom");
    l.bounds = QRect(158, 88, 406, 321);
    l.labelText = QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar.");
    l.columns = {{QStringLiteral("COMPONENTE"), QString(), 362}};
    return l;
}

IncompatibilitiesPanel::IncompatibilitiesPanel(SidePanelHost& host, MaterialChooser& choice, QWidget* parent)
    : NameListPanel(host, names(), host.dm().Incompat, QStringLiteral("CODIGO"), parent), m_choice(choice)
{
    DBGrid* g = grid();
    g->setGeometry(8, 32, 609, 278);
    g->addColumn(QStringLiteral("SUBSTANCIA"), QStringLiteral("Substância"), 566);
    g->setDataSource(host.dm().DS_Incompat);
    RowTint::apply(*g);
    // Enter is the only validation: leaving a column or a row stores the row as typed.
    g->keyPressHook = [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        GradeIncompatKeyPress();
        return true;
    };

    button()->setGeometry(509, 318, 108, 34);
    connect(button(), &QPushButton::clicked, this, [this] { Guarded([this] { BotFechIncClick(); }); });
}

void IncompatibilitiesPanel::GradeIncompatKeyPress()
{
    const QString typed = row("SUBSTANCIA");
    if (NameListRules::namesNothing(typed)) {
        removeRow();
        return;
    }
    const auto [description, found] = resolve(typed);
    if (!found) {
        MostraOpcoesIncompat(description);
        return;
    }
    if (description == material("COMPONENTE")) {
        // The row keeps what was typed, to be corrected.
        MessageBoxes::current().show(NameListRules::selfIncompatible());
        return;
    }
    ClientDataSet* incompat = list();
    incompat->edit();
    setRow("SUBSTANCIA", NameListRules::fitted(description));
    setRow("CODIGODOINCOMPAT", found->codigo);
    incompat->post();
}

void IncompatibilitiesPanel::MostraOpcoesIncompat(const QString& name)
{
    m_choice.choose(
        ChoiceSql, name, [this](const MaterialChooser::Material& m) { BotOpIncomClick(m); },
        [this] { BotEscOpIncomClick(); });
    button()->setEnabled(false);
    setEnabled(false);
}

void IncompatibilitiesPanel::BotOpIncomClick(const MaterialChooser::Material& chosen)
{
    setEnabled(true);
    ClientDataSet* incompat = list();
    try {
        if (chosen.componente != material("COMPONENTE")) {
            incompat->edit();
            setRow("SUBSTANCIA", NameListRules::fitted(chosen.componente));
            setRow("CODIGO", material("CODIGO"));
            setRow("CODIGODOINCOMPAT", chosen.codigo);
            incompat->post();
        } else {
            MessageBoxes::current().show(NameListRules::selfIncompatible());
            incompat->edit();
            removeRow();
        }
        incompat->edit();
    } catch (...) {
        // A refused save stays in edit, its reason shown; the panel is usable again.
        listClosed();
        throw;
    }
    listClosed();
}

void IncompatibilitiesPanel::BotEscOpIncomClick()
{
    ClientDataSet* incompat = list();
    try {
        incompat->edit();
        removeRow();
        incompat->edit(); // the next row, or a blank one when none is left
    } catch (...) {
        setEnabled(true);
        listClosed();
        throw;
    }
    setEnabled(true);
    listClosed();
}

void IncompatibilitiesPanel::listClosed()
{
    if (grid()->isEnabled() && grid()->isVisible())
        grid()->setFocus(Qt::OtherFocusReason);
    // From now on Esc in the panel presses "OK".
    button()->setEnabled(true);
    setCancelButton(button());
}

void IncompatibilitiesPanel::BotFechIncClick()
{
    // What is being typed goes into the row, which stays pending: only Enter stores it.
    if (!grid()->commitEdit())
        return;
    // Rows without a substance, of any material.
    host().dm().execute(QStringLiteral("delete from Incompat where substancia is null"));
    close();
    host().materialScreen().focusDescription();
}
