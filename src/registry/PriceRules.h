#pragma once

#include <QObject>

class DBEdit;
class QWidget;
class RegistryPanel;
struct Session;
class TDM;

// The unit, cost and price rules of the registry screen: the price follows
// cost, multiplier and divisor; the stock unit adjusts the sale unit; users
// without the financial right cannot enter the cost and price fields.
class PriceRules : public QObject {
    Q_OBJECT
public:
    PriceRules(RegistryPanel& panel, TDM& dm, const Session& session, QObject* parent = nullptr);

    // Recomputes the sale price of the current raw material.
    void CalculaPreco();

private:
    // CalculaPreco as an editor is left: a price the column cannot hold is
    // reported and the focus goes back to that editor.
    void priceLeaving(QWidget* editor);
    void denyAccess(DBEdit* editor, QWidget* focusTarget, const QString& clickMessage);

    TDM& m_dm;
    const Session& m_session;
};
