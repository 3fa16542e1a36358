#pragma once

#include "platform/Decimal.h"
#include "sideregisters/SidePanel.h"

#include <optional>

class Gauge;

// Panel5: "Recalcular todos os preços" from the price menu. The panel shows
// the walk's progress on its gauge while every sale price is recalculated
// (PriceRecalculation) and closes when the walk ends.
class PriceRecalculationPanel : public SidePanel {
    Q_OBJECT
public:
    PriceRecalculationPanel(SidePanelHost& host, QWidget* parent);

    // Every row's new price is saved in one transaction as the gauge
    // advances, and the list is re-read once at the end. A row the database
    // refuses stops the walk with its error; the rows before it keep their
    // new price. Returns false when stopped.
    // With a minimum multiplier, raises every multiplier below it in the
    // same walk (PriceRecalculation::run).
    bool recalculaTodos(const std::optional<Decimal>& minimumMultiplier = std::nullopt);

private:
    Gauge* m_gauge;
};
