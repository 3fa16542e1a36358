#include "PriceRules.h"

#include "Price.h"
#include "RegistryPanel.h"
#include "app/Session.h"
#include "data/DataModules.h"
#include "dbcontrols/DBComboBox.h"
#include "dbcontrols/DBEdit.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"

namespace {

const QString kDenied = QStringLiteral("Acesso negado");

} // namespace

PriceRules::PriceRules(RegistryPanel& panel, TDM& dm, const Session& session, QObject* parent)
    : QObject(parent), m_panel(panel), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("PriceRules"));
    RegistryPanel& p = panel;

    // DBEdit2: minimum-cost test, then the price.
    connect(p.DBEdit2, &DBEdit::exited, this, [this] {
        if (!m_session.AcessoFinanceiro) {
            m_panel.DBCBUnid->setFocus(Qt::TabFocusReason);
            return;
        }
        // The cost as entered, at full precision (the editor now shows it rounded).
        const QString entered = m_dm.Componentes->fieldByName(QStringLiteral("CUSTOUNITR")).text();
        if (Price::custoAbaixoDoMinimo(entered)) {
            MessageBoxes::current().show(Price::mensagemCustoMinimo());
            m_panel.DBEdit2->setFocus(Qt::OtherFocusReason);
            return;
        }
        CalculaPreco();
    });
    connect(p.DBEdit5, &DBEdit::exited, this, [this] {
        if (!m_session.AcessoFinanceiro) {
            m_panel.DBCBUnid->setFocus(Qt::TabFocusReason);
            return;
        }
        CalculaPreco();
    });
    connect(p.DBCBUnid, &DBComboBox::exited, this, [this] {
        ClientDataSet* c = m_dm.Componentes;
        const QString current = m_panel.DBCBUnidVenda->text();
        const QString sale = Price::unidadeVenda(m_panel.DBCBUnid->text(), current);
        if (sale != current && c->isEditing()) {
            c->fieldByName(QStringLiteral("UNID_VENDA")).setAsString(sale);
        }
        if (m_panel.DBEdit6->isEnabled() && m_panel.DBEdit6->isVisible())
            m_panel.DBEdit6->setFocus(Qt::TabFocusReason);
    });
    connect(p.DBEdit6, &DBEdit::exited, this, [this] { CalculaPreco(); });
    connect(p.DBEdit9, &DBEdit::exited, this, [this] {
        CalculaPreco();
        const QString t = m_panel.DBEdit9->text();
        if (t.isEmpty() || t == QLatin1String("0"))
            m_panel.DBEdit9->link().field()->setAsString(QStringLiteral("1"));
    });
    connect(p.DBEdit10, &DBEdit::exited, this, [this] {
        CalculaPreco();
        if (m_panel.DBEdit10->text().isEmpty())
            m_panel.DBEdit10->link().field()->setAsString(QStringLiteral("1"));
    });
    connect(p.DBDensidade, &DBEdit::exited, this, [this] {
        if (m_panel.DBDensidade->text().isEmpty() && m_dm.Componentes->isEditing())
            m_panel.DBDensidade->link().field()->setAsString(QStringLiteral("1"));
    });
    // Leaving the last dose saves the row; its errors go no further than
    // the post-error message.
    connect(p.DBEdit17, &DBEdit::exited, this, [this] {
        try {
            m_dm.Componentes->post();
        } catch (...) {
        }
    });

    // Without the financial right the cost and price fields refuse entry.
    denyAccess(p.DBEdit2, p.DBCBUnid, kDenied);
    denyAccess(
        p.DBEdit5, p.DBCBUnid,
        QStringLiteral("Acesso negado. Você precisa ter permissão para acessar o módulo financeiro para "
                       "alterar este campo."));
    connect(p.DBEdit5, &DBEdit::doubleClicked, this, [this] {
        if (!m_session.AcessoFinanceiro)
            MessageBoxes::current().show(kDenied);
    });
    denyAccess(p.DBEdit8, p.DBComboBox3, kDenied);
    denyAccess(p.DBEdit12, p.DBComboBox3, kDenied);
    denyAccess(p.DBEdit16, p.DBEdit15, kDenied);
    connect(p.DBComboBox2, &DBComboBox::entered, this, [this] {
        if (!m_session.AcessoFinanceiro)
            m_panel.DBEdit15->setFocus(Qt::TabFocusReason);
    });
    connect(p.DBComboBox2, &DBComboBox::clicked, this, [this] {
        if (!m_session.AcessoFinanceiro)
            MessageBoxes::current().show(kDenied);
    });
}

void PriceRules::denyAccess(QWidget* editor, QWidget* focusTarget, const QString& clickMessage)
{
    auto* e = static_cast<DBEdit*>(editor);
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
    c->fieldByName(QStringLiteral("PRECOR")).setAsFloat(price);
}
