#include "DescriptionRules.h"

#include "NormalizaNome.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "dbcontrols/DBEdit.h"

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

void DescriptionRules::DBEdit3Exit()
{
    m_abbreviation.setFixedMaxLength(0);
}
