#include "PriceRecalculationPanel.h"

#include "PriceRecalculation.h"
#include "dbcontrols/Gauge.h"
#include "platform/MessageBoxes.h"
#include "screenkit/PanelParts.h"
#include "sideregisters/SidePanelHost.h"

#include <QApplication>
#include <QLabel>

PriceRecalculationPanel::PriceRecalculationPanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("Panel5"), QRect(168, 176, 561, 153), parent)
{
    PanelParts::setBold(PanelParts::label(this, QString(),
                                          QStringLiteral("Recalculando todos os valores unitários de venda"),
                                          QRect(20, 30, 520, 24)));
    m_gauge = new Gauge(this);
    m_gauge->setObjectName(QStringLiteral("Gauge2"));
    m_gauge->setGeometry(20, 70, 520, 30);
    setLocksButtons(false); // a menu opens it, not a side button
}

bool PriceRecalculationPanel::recalculaTodos(const std::optional<Decimal>& minimumMultiplier)
{
    m_gauge->setMinValue(0);
    m_gauge->setProgress(0);
    open();
    PriceRecalculation::Progress progress;
    progress.started = [this](int total) {
        m_gauge->setMaxValue(std::max(total, 1));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.advanced = [this](int done) {
        m_gauge->setProgress(done);
        // The window keeps painting; clicks wait for the end of the walk.
        if (done % 101 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString error;
    try {
        error = PriceRecalculation::run(host().dm(), host().materialRules(), progress, minimumMultiplier);
    } catch (...) {
        close();
        throw;
    }
    close();
    if (!error.isEmpty()) {
        MessageBoxes::current().show(error, MessageBoxes::Icon::Error);
        return false;
    }
    MessageBoxes::current().show(QStringLiteral("Procedimento concluído."));
    return true;
}
