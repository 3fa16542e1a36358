#include "MaterialChooser.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "dbcontrols/DBGrid.h"
#include "platform/MessageBoxes.h"
#include "screenkit/FormBehaviour.h"
#include "screenkit/PanelParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

MaterialChooser::MaterialChooser(SidePanelHost& host, const Layout& layout, QWidget* parent)
    : SidePanel(host, layout.panel, layout.bounds, parent), m_list(layout.list), m_keepsRows(layout.keepsRows)
{
    const int w = layout.bounds.width(), h = layout.bounds.height();
    new TitleBar(layout.title, layout.titleText, QRect(2, 2, w - 4, 26), this);

    m_grid = new DBGrid(this);
    m_grid->setObjectName(layout.grid);
    m_grid->setGeometry(8, 34, w - 16, h - 112);
    for (const Column& c : layout.columns)
        m_grid->addColumn(c.field, c.title, c.width);
    m_grid->setRowSelect(true);
    m_grid->setReadOnly(true);
    m_grid->setDataSource(m_list == Layout::List::Synonyms ? host.dm().DS_SinoNome : host.dm().DS_CompNome);
    m_grid->installEventFilter(this);

    PanelParts::label(this, layout.label, layout.labelText, QRect(8, h - 74, w - 16, 24));
    m_enter = PanelParts::button(this, layout.enter, QStringLiteral("Enter"), QRect(w - 228, h - 44, 104, 32),
                                 PanelParts::OnEnter::PassOn);
    m_esc = PanelParts::button(this, layout.esc, QStringLiteral("Esc"), QRect(w - 116, h - 44, 104, 32),
                               PanelParts::OnEnter::PassOn);
    for (QPushButton* b : {m_enter, m_esc})
        b->setFocusPolicy(Qt::TabFocus);
    connect(m_enter, &QPushButton::clicked, this, [this] { Guarded([this] { accept(); }); });
    connect(m_esc, &QPushButton::clicked, this, [this] { Guarded([this] { abandon(); }); });

    setLocksButtons(false);
    setCancelButton(m_esc);
    if (!layout.gridSubject.isEmpty())
        form().nameSubject(m_grid, layout.gridSubject, FormBehaviour::MouseOver);
    if (layout.f1)
        form().f1OpensManual(m_grid);
}

void MaterialChooser::choose(const QString& selection, const QString& name,
                             std::function<void(const Material&)> chosen, std::function<void()> abandoned)
{
    m_chosen = std::move(chosen);
    m_abandoned = std::move(abandoned);
    ClientDataSet* names = host().dm().CompNome;
    names->close();
    names->setCommandText(selection);
    names->open();
    names->findNearest(name);
    openFocused();
}

void MaterialChooser::offer(std::function<void(const Material&)> chosen, std::function<void()> abandoned)
{
    m_chosen = std::move(chosen);
    m_abandoned = std::move(abandoned);
    openFocused();
}

void MaterialChooser::openFocused()
{
    open();
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->setCurrentColumn(0);
}

ClientDataSet* MaterialChooser::rows() const
{
    return m_list == Layout::List::Synonyms ? host().dm().SinoNome : host().dm().CompNome;
}

void MaterialChooser::accept()
{
    ClientDataSet* list = rows();
    if (!list->active() || list->isEmpty()) {
        abandon(); // nothing to choose
        return;
    }
    const auto text = [list](const char* column) {
        const QString name = QString::fromLatin1(column);
        return list->hasField(name) ? list->fieldByName(name).asString() : QString();
    };
    Material m;
    m.codigo = text("CODIGO");
    m.componente = text("COMPONENTE");
    m.grupo = text("GRUPO");
    m.unid = text("UNID");
    const auto chosen = m_chosen;
    finish();
    if (chosen)
        chosen(m);
}

void MaterialChooser::abandon()
{
    const auto abandoned = m_abandoned;
    finish();
    if (abandoned)
        abandoned();
}

void MaterialChooser::finish()
{
    m_chosen = nullptr;
    m_abandoned = nullptr;
    // The focus waits on the panel below for the caller to place it, rather
    // than passing to the next control of the window and running its rules.
    if (isAncestorOf(QApplication::focusWidget()) && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    close();
    if (!m_keepsRows)
        rows()->close();
}

bool MaterialChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress || !isOpen())
        return SidePanel::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_enter->click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_esc->click();
        return true;
    }
    return false;
}
