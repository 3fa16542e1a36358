#pragma once

#include "SidePanel.h"

#include <QList>

class DBGrid;
class QLabel;
class QPushButton;

// pnl_UltimaCompra: every recorded purchase of the current raw material
// that has its invoice header, newest first, with the supplier and the
// supplier's telephone of the purchase under the cursor. Read-only; it
// follows the current material while it is shown.
//
// It does not lock the side-register buttons: it disables the eight buttons
// it is given while shown and enables them again when hidden. A history that
// cannot be read is reported and the panel hides.
class PurchaseHistoryPanel : public SidePanel {
    Q_OBJECT
public:
    PurchaseHistoryPanel(SidePanelHost& host, const QList<QPushButton*>& disabledWhileShown, QWidget* parent);

    // The history statement; the material's name, upper-cased, is its one value.
    static const QString Statement;
    // The name as the statement compares it: letters a to z upper-cased.
    static QString nameValue(const QString& name);
    // Even records (counted from 1) are tinted, except the selected cell.
    static bool tinted(int recNo, bool selected);

    // Opening ("Ultima Compra") reads the history of the current material;
    // opening the shown panel reads it again.
    void materialChanged() override;

protected:
    void opened() override;
    void closing() override;

private:
    void showSupplier();
    void layOutColumns();
    void setButtonsEnabled(bool enabled);

    QList<QPushButton*> m_disabled;
    DBGrid* m_grid;
    QLabel* m_supplier;
    QLabel* m_telephone;
    QPushButton* m_hide;
};
