#include "NameListPanel.h"

#include "NameListRules.h"
#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "dbcontrols/DBGrid.h"
#include "registry/NormalizaNome.h"

#include <QPushButton>

NameListPanel::NameListPanel(SidePanelHost& host, const Names& names, ClientDataSet* list,
                             const QString& codeColumn, QWidget* parent)
    : SidePanel(host, names.panel, names.bounds, parent), m_list(list), m_codeColumn(codeColumn)
{
    new TitleBar(names.title, names.titleText, this);
    m_grid = new DBGrid(this);
    m_grid->setObjectName(names.grid);
    m_button = new QPushButton(names.buttonText, this);
    m_button->setObjectName(names.button);
    m_button->setAutoDefault(false);
}

void NameListPanel::opened()
{
    if (!m_list->active())
        m_list->open(); // closed by an earlier closing: the current material's rows again
    if (m_list->isEmpty() || row(m_codeColumn.toLatin1().constData()) != material("CODIGO"))
        m_list->append();
    if (m_grid->isVisible() && m_grid->isEnabled())
        m_grid->setFocus(Qt::OtherFocusReason);
}

QString NameListPanel::row(const char* column) const
{
    if (!m_list->active() || (m_list->isEmpty() && !m_list->isEditing()))
        return QString();
    return m_list->fieldByName(QString::fromLatin1(column)).asString();
}

void NameListPanel::setRow(const char* column, const QString& value)
{
    m_list->fieldByName(QString::fromLatin1(column)).setAsString(value);
}

void NameListPanel::removeRow()
{
    if (m_list->state() == ClientDataSet::State::Insert) {
        m_list->cancel();
        return;
    }
    m_list->cancel(); // a pending change of a stored row goes with the row
    if (!m_list->isEmpty())
        m_list->remove();
}

NameListPanel::Resolved NameListPanel::resolve(const QString& typed) const
{
    TDM& dm = host().dm();
    const QString name = NameListRules::fitted(NormalizaNome(typed));
    Resolved r;
    r.description = MaterialLookup::throughSynonym(dm, name, NormalizaNome(typed));
    r.found = MaterialLookup::described(dm, r.description);
    return r;
}

void NameListPanel::focusGrid(const char* column)
{
    if (!m_grid->isVisible() || !m_grid->isEnabled())
        return;
    m_grid->setFocus(Qt::OtherFocusReason);
    const int c = m_grid->columnOf(QString::fromLatin1(column));
    if (c >= 0)
        m_grid->setCurrentColumn(c);
}
