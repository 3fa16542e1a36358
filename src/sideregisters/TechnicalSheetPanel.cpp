#include "TechnicalSheetPanel.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "dbcontrols/DBMemo.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"
#include "screenkit/FormBehaviour.h"
#include "screenkit/PanelParts.h"

#include <QKeyEvent>
#include <QPushButton>

TechnicalSheetPanel::TechnicalSheetPanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("PainelFichaTecnica"), QRect(12, 72, 761, 385), parent)
{
    new TitleBar(QStringLiteral("Panel58"), QStringLiteral("Ficha Técnica"), this);

    m_sheet = new DBMemo(this);
    m_sheet->setObjectName(QStringLiteral("DBFichaTec"));
    m_sheet->setGeometry(8, 32, 745, 302);
    m_sheet->setDataSource(host.dm().DS_Componentes);
    m_sheet->setDataField(QStringLiteral("FICHATECNICA"));
    m_sheet->installEventFilter(this);
    // A right click names the subject and shows the text's own edit menu.
    form().nameSubject(m_sheet, QStringLiteral("FICHA TÉCNICA"), FormBehaviour::RightClick,
                       FormBehaviour::Menu::Platform);

    // Enter on the focused button saves
    m_save = PanelParts::button(this, QStringLiteral("BotFecharFT"), QStringLiteral("Salvar"),
                                QRect(633, 343, 120, 34), PanelParts::OnEnter::Press);
    connect(m_save, &QPushButton::clicked, this, [this] { Guarded([this] { salva(); }); });
    setCancelButton(m_save);
}

void TechnicalSheetPanel::opened()
{
    host().dm().Componentes->edit();
    if (m_sheet->isVisible() && m_sheet->isEnabled())
        m_sheet->setFocus(Qt::OtherFocusReason);
}

void TechnicalSheetPanel::salva()
{
    ClientDataSet* c = host().dm().Componentes;
    try {
        if (c->isEditing()) {
            // A save the record rules end themselves (no description or
            // code) was cancelled with their message: the panel closes.
            c->post();
        } else if (c->changeCount() > 0) {
            // A save the database refused before: send it again.
            c->applyUpdates(-1);
            c->refresh();
        }
    } catch (const AbortAction&) {
        return;
    } catch (const std::exception& e) {
        // The sheet stays on screen, and in the record, until it is saved;
        // the open panel keeps the side buttons locked.
        host().BloqueiaBotoes();
        const QStringList refused = c->changeCount() > 0 ? c->lastApplyErrors() : QStringList();
        if (refused.isEmpty())
            ReportError(e);
        else
            ReportError(AppError(refused.join(QLatin1Char('\n'))));
        return;
    }
    close();
}

bool TechnicalSheetPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in the text does not save: the text area keeps the key.
    if (watched == m_sheet && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return SidePanel::eventFilter(watched, event);
}
