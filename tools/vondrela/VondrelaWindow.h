#pragma once

#include "SpecificationCatalogue.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The specification tool's window for one material: the tests it already
// has, the catalogue to choose more from (searched by test name), and a new
// catalogue entry that is given to the material at once.
class VondrelaWindow : public QWidget {
    Q_OBJECT
public:
    VondrelaWindow(SpecificationCatalogue& catalogue, const QString& material, const QString& name,
                   QWidget* parent = nullptr);

    static QString caption(const QString& material, const QString& name);

    // Gives the material the catalogue entries selected in the list.
    void includeSelected();
    // Adds the typed test and specification to the catalogue and to the material.
    void registerNew();
    // Re-reads the material's tests and the catalogue.
    void reload();

private:
    void showCatalogue();
    void updateButtons();

    SpecificationCatalogue& m_catalogue;
    QString m_material;
    QList<SpecificationCatalogue::Entry> m_entries;
    QSet<int> m_attached;
    QTableWidget* m_attachedGrid;
    QLineEdit* m_search;
    QTableWidget* m_catalogueGrid;
    QPushButton* m_include;
    QLineEdit* m_test;
    QLineEdit* m_specification;
    QPushButton* m_register;
    QLabel* m_status;
};
