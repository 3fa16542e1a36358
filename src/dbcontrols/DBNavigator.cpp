#include "DBNavigator.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct ButtonInfo {
    const char* name;
    const char* glyph;
    const char* hint;
};

const ButtonInfo kInfo[DBNavigator::Count] = {
    {"nbFirst", "|\u25C0", "Primeiro registro"},   {"nbPrior", "\u25C0", "Registro anterior"},
    {"nbNext", "\u25B6", "Próximo registro"},      {"nbLast", "\u25B6|", "Último registro"},
    {"nbInsert", "+", "Incluir registro"},         {"nbDelete", "\u2212", "Excluir registro"},
    {"nbEdit", "\u270E", "Alterar registro"},      {"nbPost", "\u2714", "Gravar alterações"},
    {"nbCancel", "\u2716", "Cancelar alterações"}, {"nbRefresh", "\u21BB", "Atualizar dados"},
};

} // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFocusPolicy(Qt::TabFocus);
    for (int i = 0; i < Count; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kInfo[i].name));
        b->setText(QString::fromUtf8(kInfo[i].glyph));
        b->setToolTip(QString::fromUtf8(kInfo[i].hint));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() * 1.1);
        b->setFont(f);
        layout->addWidget(b);
        m_buttons[size_t(i)] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
    }
    connect(&m_link, &DataLink::dataSetChanged, this, &DBNavigator::updateButtons);
    connect(&m_link, &DataLink::recordChanged, this, [this](int column) {
        if (column < 0)
            updateButtons();
    });
    connect(&m_link, &DataLink::stateChanged, this, &DBNavigator::updateButtons);
    connect(&m_link, &DataLink::rowInserted, this, &DBNavigator::updateButtons);
    connect(&m_link, &DataLink::rowRemoved, this, &DBNavigator::updateButtons);
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<Button>& buttons)
{
    for (int i = 0; i < Count; ++i)
        m_buttons[size_t(i)]->setVisible(buttons.contains(Button(i)));
}

void DBNavigator::click(Button b)
{
    ClientDataSet* ds = m_link.dataSet();
    if (!ds)
        return;
    Guarded([&] {
        switch (b) {
        case First:
            ds->first();
            break;
        case Prior:
            ds->prior();
            break;
        case Next:
            ds->next();
            break;
        case Last:
            ds->last();
            break;
        case Insert:
            ds->insert();
            break;
        case Delete:
            if (m_link.confirmDelete())
                ds->remove();
            break;
        case Edit:
            ds->edit();
            break;
        case Post:
            ds->post();
            break;
        case Cancel:
            ds->cancel();
            break;
        case Refresh:
            ds->refresh();
            break;
        default:
            break;
        }
    });
    updateButtons();
}

void DBNavigator::updateButtons()
{
    ClientDataSet* ds = m_link.dataSet();
    const bool on = isEnabled() && ds && ds->active();
    const bool editing = on && ds->isEditing();
    const bool browsing = on && !editing;
    const bool empty = !on || ds->isEmpty();
    const int rec = on ? ds->recNo() : 0;
    const int count = on ? ds->recordCount() : 0;
    m_buttons[First]->setEnabled(browsing && rec > 1);
    m_buttons[Prior]->setEnabled(browsing && rec > 1);
    m_buttons[Next]->setEnabled(browsing && rec < count);
    m_buttons[Last]->setEnabled(browsing && rec < count);
    m_buttons[Insert]->setEnabled(browsing);
    m_buttons[Delete]->setEnabled(browsing && !empty);
    m_buttons[Edit]->setEnabled(browsing && !empty);
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[Refresh]->setEnabled(browsing);
}

void DBNavigator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateButtons();
}

void DBNavigator::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit entered();
}
