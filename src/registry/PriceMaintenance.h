#pragma once

#include <QObject>

class Gauge;
class MaterialRules;
class QFrame;
class QLineEdit;
class QPushButton;
class RegistryPanel;
class TDM;

// The price menu's two operations over the whole register: recalculating
// every sale price, and raising every multiplier below a minimum first.
class PriceMaintenance : public QObject {
    Q_OBJECT
public:
    PriceMaintenance(RegistryPanel& panel, TDM& dm, MaterialRules& rules, QObject* parent = nullptr);

    // "Recalcular todos os preços": every row's new price is saved in one
    // transaction as the gauge advances, and the list is re-read once at the
    // end. A row the database refuses stops the walk with its error; the
    // rows before it keep their new price. Returns false when stopped.
    bool recalculaTodos();
    // "Definir multiplicador mínimo": shows Panel10.
    void defineMinimo();
    // "Aplicar".
    void aplicaMinimo();

    QFrame* Panel5;
    Gauge* Gauge2;
    QFrame* Panel10;
    QLineEdit* Edit2;
    QPushButton* BitBtn17;
    QPushButton* BitBtn9;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RegistryPanel& m_panel;
    TDM& m_dm;
    MaterialRules& m_rules;
};
