#include "DescriptionRules.h"

#include "NormalizaNome.h"
#include "data/ClientDataSet.h"
#include "data/DataModules.h"
#include "data/Field.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBEdit.h"
#include "platform/MessageBoxes.h"

#include <algorithm>

namespace {
// The column's size, when there is no description to limit the abbreviation.
constexpr int kAbbreviationSize = 40;
} // namespace

DescriptionRules::DescriptionRules(DBEdit& description, DBEdit& abbreviation, QObject* parent)
    : QObject(parent), m_description(description), m_abbreviation(abbreviation)
{
    connect(&m_description, &DBEdit::entered, this, &DescriptionRules::DBEdit1Enter);
    connect(&m_description, &DBEdit::exited, this, &DescriptionRules::DBEdit1Exit);
    connect(&m_abbreviation, &DBEdit::entered, this, &DescriptionRules::DBEdit3Enter);
    connect(&m_abbreviation, &DBEdit::exited, this, &DescriptionRules::DBEdit3Exit);
}

void DescriptionRules::normalize()
{
    const QString n = NormalizaNome(m_description.text());
    if (n == m_description.text())
        return;
    m_description.setText(n);
    if (m_description.link().editing())
        m_description.link().setModified(true);
}

void DescriptionRules::normalizeForSave()
{
    Field* f = m_description.link().field();
    if (!f || !m_description.link().editing())
        return;
    const QString text = f->asString();
    const QString n = NormalizaNome(text);
    if (n == text)
        return;
    if (f->dataSet()->state() == ClientDataSet::State::Edit && f->value() == f->oldValue())
        return;
    f->setAsString(n);
}

void DescriptionRules::DBEdit1Enter()
{
    normalize();
    m_description.selectAll();
    m_description.setReadOnly(true);
}

void DescriptionRules::DBEdit1Exit()
{
    // The text is in the row by now: the row gets the canonical form.
    const QString n = NormalizaNome(m_description.text());
    if (n != m_description.text() && m_description.link().editing())
        m_description.link().field()->setAsString(n);
    registerExitRules(n);
}

void DescriptionRules::DBEdit3Enter()
{
    // The abbreviation can not be typed longer than the description. While
    // the row is only browsed nothing is filled in: there is no edit for the
    // text to go into, and entering a field must not start one.
    const QString description = m_description.text();
    const int limit = description.isEmpty() ? kAbbreviationSize : int(description.size());
    m_abbreviation.setFixedMaxLength(std::max(limit, int(m_abbreviation.text().size())));
    if (m_abbreviation.text().isEmpty() && !description.isEmpty() && m_abbreviation.link().editing()) {
        m_abbreviation.setText(description);
        m_abbreviation.link().setModified(true);
        m_abbreviation.selectAll();
    }
}

void DescriptionRules::bindRegister(TDM& dm, TDM2& dm2, const MaterialRules& rules, DBEdit& code,
                                    DBEdit& price)
{
    m_register = {&dm, &dm2, &rules, &code, &price};
}

void DescriptionRules::registerExitRules(const QString& description)
{
    if (!m_register.dm)
        return;
    if (guardDuplicateName(description))
        return;
    if (m_register.code->text().isEmpty())
        return;
    if (description.isEmpty()) {
        askForDescription();
        return;
    }
    fillDcbCode();
}

bool DescriptionRules::guardDuplicateName(const QString& description)
{
    // An empty name is no name to find: it is asked for instead.
    if (!m_register.rules->NovoRegistro() || !m_register.price->text().isEmpty() || description.isEmpty())
        return false;
    ScratchQuery* q = m_register.dm->SQLQuery1;
    q->close();
    q->setSql(QStringLiteral("Select COMPONENTE,CODIGO from COMPONEN where COMPONENTE = ?"), {description});
    q->open();
    if (q->isEmpty() || q->asString(QStringLiteral("COMPONENTE")) != description) {
        q->close();
        return false;
    }
    const QString code = q->asString(QStringLiteral("CODIGO"));
    ClientDataSet* materials = m_register.dm->Componentes;
    materials->cancel();
    materials->locate(QStringLiteral("CODIGO"), code);
    q->close();
    return true;
}

void DescriptionRules::askForDescription()
{
    MessageBoxes::current().show(QStringLiteral("Favor digitar a Descrição do Produto."));
    // Back to the editor, which takes typing again; a focus that cannot
    // move leaves it read-only.
    m_description.setFocus(Qt::OtherFocusReason);
    if (m_description.hasFocus())
        m_description.setReadOnly(false);
}

void DescriptionRules::fillDcbCode()
{
    ClientDataSet* materials = m_register.dm->Componentes;
    if (!materials->active() || (materials->isEmpty() && !materials->isEditing()) ||
        !materials->fieldByName(QStringLiteral("DCB")).asString().isEmpty())
        return;
    const QString description = materials->fieldByName(QStringLiteral("COMPONENTE")).asString();
    ClientDataSet* dcb = m_register.dm2->DCB;
    // The reference gets its standing text back, and its rows when a panel
    // had them open; reopening a closed reference on every leave would read
    // the whole list for nothing.
    const bool wasOpen = dcb->active();
    const auto standing = [dcb] {
        dcb->close();
        dcb->setCommandText(TDM2::DcbSql);
    };
    dcb->close();
    dcb->setCommandText(QStringLiteral("select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, "
                                       "DOSEMAX, DENSIDADE, FC, CODIGO from DCB where DESCRICAO = ?"),
                        {description});
    try {
        dcb->open();
        if (!dcb->isEmpty() && dcb->fieldByName(QStringLiteral("DESCRICAO")).asString() == description) {
            const QString code = dcb->fieldByName(QStringLiteral("DCB")).asString();
            materials->edit();
            materials->fieldByName(QStringLiteral("DCB")).setAsString(code);
            materials->post();
        }
    } catch (...) {
        standing();
        throw;
    }
    standing();
    if (wasOpen)
        dcb->open();
}

void DescriptionRules::DBEdit3Exit()
{
    m_abbreviation.setFixedMaxLength(0);
}
