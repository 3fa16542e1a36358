#pragma once

#include "ChemicalCodes.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The code tool's window: the chemical-control codes with their
// descriptions, a search box, and "Copiar código", which puts the chosen
// code on the clipboard for the register's "Cod Siproquim 2" field.
class BrunsivarWindow : public QWidget {
    Q_OBJECT
public:
    explicit BrunsivarWindow(const QList<ChemicalCodes::Code>& codes, QWidget* parent = nullptr);

    static QString caption();

    // Copies the code of the current row; returns it (empty: none chosen).
    QString copyCode();

private:
    void showCodes();

    QList<ChemicalCodes::Code> m_codes;
    QLineEdit* m_search;
    QTableWidget* m_grid;
    QPushButton* m_copy;
    QLabel* m_status;
};
