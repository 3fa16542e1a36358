#include "RenamingPanel.h"

#include "MaterialRenaming.h"
#include "NormalizaNome.h"
#include "RenameRules.h"
#include "data/DataModules.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/Gauge.h"
#include "platform/MessageBoxes.h"
#include "screenkit/InputBlock.h"
#include "screenkit/PanelParts.h"
#include "sideregisters/SidePanelHost.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

RenamingPanel::RenamingPanel(SidePanelHost& host, DBEdit& description, QAbstractButton& closedButton,
                             QAbstractButton& openButton, QWidget* parent)
    : SidePanel(host, QStringLiteral("PainelAlteraDescricao"), QRect(85, 105, 642, OpenHeight), parent),
      m_description(description), m_closedButton(closedButton), m_openButton(openButton)
{
    QLabel* label = PanelParts::label(this, QStringLiteral("Label5"),
                                      QStringLiteral("Digite a nova descrição"), QRect(16, 14, 610, 22));
    PanelParts::setBold(label);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setGeometry(16, 42, 610, 30);
    m_edit->setFont(label->font());
    m_edit->installEventFilter(this);

    m_confirm = PanelParts::button(this, QStringLiteral("BitBtn5"), QStringLiteral("Confirmar alteração"),
                                   QRect(318, 104, 170, 36), PanelParts::OnEnter::PassOn);
    m_cancel = PanelParts::button(this, QStringLiteral("BitBtn3"), QStringLiteral("Cancelar"),
                                  QRect(496, 104, 130, 36), PanelParts::OnEnter::PassOn);
    for (QPushButton* b : {m_confirm, m_cancel}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
    }
    setTabOrder(m_edit, m_confirm);
    setTabOrder(m_confirm, m_cancel);

    // Below the panel's opening height: uncovered while the renaming runs.
    m_progress =
        PanelParts::label(this, QStringLiteral("Label21"), QString(), QRect(16, OpenHeight + 6, 610, 22));
    m_gauge = new Gauge(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setGeometry(16, OpenHeight + 32, 610, 24);

    connect(m_confirm, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn5Click(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn3Click(); }); });
    connect(&m_closedButton, &QAbstractButton::clicked, this,
            [this] { Guarded([this] { BotCadFechadoClick(); }); });
    connect(&m_openButton, &QAbstractButton::clicked, this,
            [this] { Guarded([this] { BotCadAbertoClick(); }); });

    setLocksButtons(false);
    setCancelButton(m_cancel);
}

QString RenamingPanel::question()
{
    return QStringLiteral("Deseja alterar a DESCRIÇÃO deste componente?");
}

void RenamingPanel::showPadlock(bool open)
{
    m_openButton.setVisible(open);
    m_closedButton.setVisible(!open);
}

void RenamingPanel::BotCadFechadoClick()
{
    if (m_description.text().isEmpty())
        return;
    if (!MessageBoxes::current().ask(question()))
        return;
    showPadlock(true);
    open(); // at its opening bounds, 169 high
    m_edit->setFocus(Qt::OtherFocusReason);
}

void RenamingPanel::BotCadAbertoClick()
{
    showPadlock(false);
}

void RenamingPanel::BitBtn3Click()
{
    showPadlock(false);
    close();
}

void RenamingPanel::BitBtn5Click()
{
    const QString newName = NormalizaNome(m_edit->text());
    m_edit->setText(newName);
    TDM& dm = host().dm();
    ClientDataSet* list = dm.Componentes;
    if (!list->active() || (list->isEmpty() && !list->isEditing()))
        return;
    const QString code = list->fieldByName(QStringLiteral("CODIGO")).asString();
    const QString refused = MaterialRenaming::refusal(dm, code, newName);
    if (!refused.isEmpty()) {
        // Nothing was sent; the user corrects the text.
        MessageBoxes::current().show(refused, MessageBoxes::Icon::Warning);
        m_edit->setFocus(Qt::OtherFocusReason);
        return;
    }

    const QString oldName = m_description.text();
    setGeometry(x(), y(), width(), RunningHeight);
    m_gauge->setMinValue(0);
    m_gauge->setMaxValue(int(RenameRules::steps().size()));
    m_gauge->setProgress(0);
    std::exception_ptr failure;
    {
        InputBlock block;
        const auto progress = [&](int step, const QString& text) {
            m_gauge->setProgress(step - 1); // the steps done so far
            m_progress->setText(text);
            block.repaint();
        };
        try {
            MaterialRenaming::run(dm, oldName, newName, progress);
            m_gauge->setProgress(m_gauge->maximum());
            block.repaint();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The window takes input again before the error is shown; the panel
    // stays open on the step that failed.
    if (failure)
        std::rethrow_exception(failure);
    showPadlock(false);
    close();
}

bool RenamingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return SidePanel::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == m_edit) {
        // Edit1KeyPress: on to "Confirmar alteração", the text in canonical form.
        m_confirm->setFocus(Qt::TabFocusReason);
        m_edit->setText(NormalizaNome(m_edit->text()));
        return true;
    }
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        button->click(); // Enter presses the focused button
        return true;
    }
    return false;
}
