#pragma once

#include "QualityTestCatalogue.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The quality-test tool's window for one material: the tests it already
// has, the catalogue to choose more from (searched by test name), and a new
// catalogue entry that is given to the material at once.
class VondrelaWindow : public QWidget {
    Q_OBJECT
public:
    VondrelaWindow(QualityTestCatalogue& catalogue, const QString& material, const QString& name,
                   QWidget* parent = nullptr);

    static QString caption(const QString& material, const QString& name);

    // Gives the material the catalogue entries selected in the list.
    void includeSelected();
    // Adds the typed test and criterion to the catalogue and to the material.
    void registerNew();
    // Re-reads the material's tests and the catalogue.
    void reload();

private:
    void showCatalogue();
    void updateButtons();

    QualityTestCatalogue& m_catalogue;
    QString m_material;
    QList<QualityTestCatalogue::Entry> m_entries;
    QSet<int> m_attached;
    QTableWidget* m_attachedGrid;
    QLineEdit* m_search;
    QTableWidget* m_catalogueGrid;
    QPushButton* m_include;
    QLineEdit* m_test;
    QLineEdit* m_criterion;
    QPushButton* m_register;
    QLabel* m_status;
};
