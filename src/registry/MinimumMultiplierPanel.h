#pragma once

#include "sideregisters/SidePanel.h"

class PriceRecalculationPanel;
class QLineEdit;
class QPushButton;

// Panel10: "Definir multiplicador mínimo" from the price menu. "Aplicar"
// raises every multiplier of the register below the typed minimum to it,
// then recalculates every price; "Cancelar" closes and changes nothing.
// The minimum is typed with a point (a comma becomes one) and is kept for
// the next time.
class MinimumMultiplierPanel : public SidePanel {
    Q_OBJECT
public:
    MinimumMultiplierPanel(SidePanelHost& host, PriceRecalculationPanel& recalculation, QWidget* parent);

    // "Aplicar" (or Enter in the minimum).
    void aplicaMinimo();

protected:
    void opened() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PriceRecalculationPanel& m_recalculation;
    QLineEdit* m_minimum;
    QPushButton* m_apply;
};
