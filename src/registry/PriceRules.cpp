#include "PriceRules.h"

#include "Price.h"
#include "RegistryPanel.h"
#include "data/DataModules.h"
#include "data/Field.h"
#include "dbcontrols/DBComboBox.h"
#include "dbcontrols/DBEdit.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"
#include "startup/Session.h"

#include <QAction>

namespace {

const QString kDenied = QStringLiteral("Acesso negado");

} // namespace

PriceRules::PriceRules(RegistryPanel& panel, TDM& dm, const Session& session, QObject* parent)
    : QObject(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("PriceRules"));
    const auto edit = [&panel](const char* name) { return panel.field<DBEdit>(QString::fromLatin1(name)); };
    const auto combo = [&panel](const char* name) {
        return panel.field<DBComboBox>(QString::fromLatin1(name));
    };
    DBEdit* cost = edit("DBEdit2");
    DBEdit* multiplier = edit("DBEdit5");
    DBComboBox* stockUnit = combo("DBCBUnid");
    DBComboBox* saleUnit = combo("DBCBUnidVenda");
    DBEdit* divisor = edit("DBEdit6");
    DBEdit* correction = edit("DBEdit9");
    DBEdit* dilution = edit("DBEdit10");
    DBEdit* density = edit("DBDensidade");
    DBEdit* fixedCost = edit("DBEdit16");
    DBEdit* manipulationTime = edit("DBEdit15");
    DBComboBox* classCombo = combo("DBComboBox3");
    DBComboBox* priceParameters = combo("DBComboBox2");

    // DBEdit2: minimum-cost test, then the price.
    connect(cost, &DBEdit::exited, this, [this, cost, stockUnit] {
        if (!m_session.AcessoFinanceiro) {
            stockUnit->setFocus(Qt::TabFocusReason);
            return;
        }
        // The cost as entered, at full precision (the editor now shows it rounded).
        const QString entered = m_dm.Componentes->fieldByName(QStringLiteral("CUSTOUNITR")).text();
        if (Price::custoAbaixoDoMinimo(entered)) {
            MessageBoxes::current().show(Price::mensagemCustoMinimo());
            cost->setFocus(Qt::OtherFocusReason);
            return;
        }
        priceLeaving(cost);
    });
    connect(multiplier, &DBEdit::exited, this, [this, stockUnit, multiplier] {
        if (!m_session.AcessoFinanceiro) {
            stockUnit->setFocus(Qt::TabFocusReason);
            return;
        }
        priceLeaving(multiplier);
    });
    connect(stockUnit, &DBComboBox::exited, this, [this, stockUnit, saleUnit, divisor] {
        ClientDataSet* c = m_dm.Componentes;
        const QString current = saleUnit->text();
        const QString sale = Price::unidadeVenda(stockUnit->text(), current);
        if (sale != current && c->isEditing()) {
            c->fieldByName(QStringLiteral("UNID_VENDA")).setAsString(sale);
        }
        if (divisor->isEnabled() && divisor->isVisible())
            divisor->setFocus(Qt::TabFocusReason);
    });
    connect(divisor, &DBEdit::exited, this, [this, divisor] { priceLeaving(divisor); });
    connect(correction, &DBEdit::exited, this, [this, correction] {
        priceLeaving(correction);
        const QString t = correction->text();
        if (t.isEmpty() || t == QLatin1String("0"))
            correction->link().field()->setAsString(QStringLiteral("1"));
    });
    connect(dilution, &DBEdit::exited, this, [this, dilution] {
        priceLeaving(dilution);
        if (dilution->text().isEmpty())
            dilution->link().field()->setAsString(QStringLiteral("1"));
    });
    connect(density, &DBEdit::exited, this, [this, density] {
        if (density->text().isEmpty() && m_dm.Componentes->isEditing())
            density->link().field()->setAsString(QStringLiteral("1"));
    });
    // Leaving the last dose saves the row. A row the cache refuses was
    // reported by the post-error rule, a save the database refuses by the
    // save itself (the row stays in edit with what was typed); anything else
    // reaches the error report.
    connect(edit("DBEdit17"), &DBEdit::exited, this, [this] {
        try {
            m_dm.Componentes->post();
        } catch (const DataSetError&) {
        }
    });

    // The bulk price changes rewrite every price: the financial right only.
    const auto menuItem = [&panel, this](const char* name, void (RegistryPanel::*request)()) {
        connect(panel.findChild<QAction*>(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, &panel, request] {
                    if (!m_session.AcessoFinanceiro) {
                        MessageBoxes::current().show(kDenied);
                        return;
                    }
                    emit(panel.*request)();
                });
    };
    menuItem("Definirmenormultiplicador1", &RegistryPanel::minimumMultiplierRequested);
    menuItem("Recalculartodosospreos2", &RegistryPanel::recalculateAllRequested);

    // Without the financial right the cost and price fields refuse entry.
    denyAccess(cost, stockUnit, kDenied);
    denyAccess(
        multiplier, stockUnit,
        QStringLiteral("Acesso negado. Você precisa ter permissão para acessar o módulo financeiro para "
                       "alterar este campo."));
    connect(multiplier, &DBEdit::doubleClicked, this, [this] {
        if (!m_session.AcessoFinanceiro)
            MessageBoxes::current().show(kDenied);
    });
    denyAccess(edit("DBEdit8"), classCombo, kDenied);
    denyAccess(edit("DBEdit12"), classCombo, kDenied);
    denyAccess(fixedCost, manipulationTime, kDenied);
    connect(priceParameters, &DBComboBox::entered, this, [this, manipulationTime] {
        if (!m_session.AcessoFinanceiro)
            manipulationTime->setFocus(Qt::TabFocusReason);
    });
    connect(priceParameters, &DBComboBox::clicked, this, [this] {
        if (!m_session.AcessoFinanceiro)
            MessageBoxes::current().show(kDenied);
    });
}

void PriceRules::denyAccess(DBEdit* e, QWidget* focusTarget, const QString& clickMessage)
{
    connect(e, &DBEdit::entered, this, [this, focusTarget] {
        if (!m_session.AcessoFinanceiro)
            focusTarget->setFocus(Qt::TabFocusReason);
    });
    connect(e, &DBEdit::clicked, this, [this, clickMessage] {
        if (!m_session.AcessoFinanceiro)
            MessageBoxes::current().show(clickMessage);
    });
}

void PriceRules::CalculaPreco()
{
    ClientDataSet* c = m_dm.Componentes;
    c->edit();
    Field divisor = c->fieldByName(QStringLiteral("DIVISORUNID"));
    if (divisor.asFloat() == 0)
        divisor.setAsFloat(1);
    const double price =
        Price::calcula(c->fieldByName(QStringLiteral("CUSTOUNITR")).asFloat(),
                       c->fieldByName(QStringLiteral("MULTIPLICADOR")).asFloat(), divisor.asFloat());
    try {
        c->fieldByName(QStringLiteral("PRECOR")).setAsFloat(price);
    } catch (const ConversionError& e) {
        throw AppError(QStringLiteral("O preço de venda calculado não pode ser gravado. %1 Confira o custo, "
                                      "o multiplicador e o divisor.")
                           .arg(e.message()));
    }
}

void PriceRules::priceLeaving(QWidget* editor)
{
    try {
        CalculaPreco();
    } catch (const AppError&) {
        // The value just typed gives a price the column cannot hold: it is
        // corrected where it was typed.
        editor->setFocus(Qt::OtherFocusReason);
        throw;
    }
}
