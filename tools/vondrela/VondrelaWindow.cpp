/*
 * Shows a window for one material with three parts: the tests it already has, a catalogue that can
 * be searched, and a form for a new catalogue entry. reload reads the catalogue entries and the
 * material's attached codes from QualityTestCatalogue into m_entries and m_attached, then fills
 * both grids. showCatalogue filters only these cached lists, so typing a search never re-reads the
 * catalogue. includeSelected and registerNew write through attach and create, then call reload so
 * both grids show the new state. The button handlers run their actions inside Guarded.
 */
#include "VondrelaWindow.h"

#include "ToolWidgets.h"
#include "platform/MessageBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a two-column grid (test, criterion) through ToolWidgets::list.
QTableWidget* makeGrid(const QString& name, QWidget* parent)
{
    return ToolWidgets::list(name, {QStringLiteral("Ensaio"), QStringLiteral("Especificação")}, 200, parent);
}

// Replaces all rows with one row per entry, so an empty list leaves zero rows. An entry whose code
// is in marked gets no item flags, so its row can be neither enabled nor selected.
void fill(QTableWidget* grid, const QList<QualityTestCatalogue::Entry>& entries, const QSet<int>& marked)
{
    grid->clearContents();
    grid->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const QualityTestCatalogue::Entry& e = entries.at(row);
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem(column == 0 ? e.test : e.criterion);
            // Both cells carry the entry's code, so a selected row maps back to its code even
            // after the list is filtered.
            item->setData(Qt::UserRole, e.code);
            item->setToolTip(item->text());
            // The material already has it: shown, not chosen again.
            if (marked.contains(e.code))
                item->setFlags(Qt::NoItemFlags);
            grid->setItem(row, column, item);
        }
    }
}

} // namespace

// For example, material "M01" and name "Talco" give "Especificações para o C.Q. - M01 - Talco".
QString VondrelaWindow::caption(const QString& material, const QString& name)
{
    return QStringLiteral("Especificações para o C.Q. - %1 - %2").arg(material, name);
}

VondrelaWindow::VondrelaWindow(QualityTestCatalogue& catalogue, const QString& material, const QString& name,
                               QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_material(material)
{
    setObjectName(QStringLiteral("FormVondrela"));
    setWindowTitle(caption(material, name));
    resize(780, 640);

    auto* heading = new QLabel(QStringLiteral("%1 - %2").arg(material, name), this);
    heading->setObjectName(QStringLiteral("LabelComponente"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading->setFont(f);

    m_attachedGrid = makeGrid(QStringLiteral("GradeIncluidos"), this);
    // The attached grid is for viewing only, and nothing in it can be chosen.
    m_attachedGrid->setSelectionMode(QAbstractItemView::NoSelection);

    m_search = ToolWidgets::searchBox(QStringLiteral("Pesquisar pelo nome do ensaio"), this);
    m_catalogueGrid = makeGrid(QStringLiteral("GradeCatalogo"), this);
    // Extended selection lets several entries be included in one action.
    m_catalogueGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_include = new QPushButton(QStringLiteral("&Incluir selecionados"), this);
    m_include->setObjectName(QStringLiteral("BotIncluir"));

    auto* newBox = new QGroupBox(QStringLiteral("Nova especificação no catálogo"), this);
    m_test = new QLineEdit(newBox);
    m_test->setObjectName(QStringLiteral("EditEnsaio"));
    // The catalogue's length limits bound what can be typed, so create never receives longer text.
    m_test->setMaxLength(QualityTestCatalogue::TestLength);
    m_criterion = new QLineEdit(newBox);
    m_criterion->setObjectName(QStringLiteral("EditEspecificacao"));
    m_criterion->setMaxLength(QualityTestCatalogue::CriterionLength);
    m_register = new QPushButton(QStringLiteral("&Cadastrar e incluir"), newBox);
    m_register->setObjectName(QStringLiteral("BotCadastrar"));
    auto* newLayout = new QGridLayout(newBox);
    newLayout->addWidget(new QLabel(QStringLiteral("Ensaio:"), newBox), 0, 0);
    newLayout->addWidget(m_test, 0, 1);
    newLayout->addWidget(new QLabel(QStringLiteral("Especificação:"), newBox), 1, 0);
    newLayout->addWidget(m_criterion, 1, 1);
    newLayout->addWidget(m_register, 1, 2);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelSituacao"));
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("BotFechar"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Ensaios deste componente:"), this));
    layout->addWidget(m_attachedGrid, 2);
    layout->addWidget(new QLabel(QStringLiteral("Catálogo de especificações:"), this));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_include);
    layout->addLayout(searchRow);
    layout->addWidget(m_catalogueGrid, 3);
    layout->addWidget(newBox);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // A change in the search text refilters the cached entries without reading the catalogue
    // again.
    connect(m_search, &QLineEdit::textChanged, this, &VondrelaWindow::showCatalogue);
    connect(m_catalogueGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VondrelaWindow::updateButtons);
    connect(m_catalogueGrid, &QTableWidget::cellDoubleClicked, this,
            [this] { Guarded([this] { includeSelected(); }); });
    connect(m_include, &QPushButton::clicked, this, [this] { Guarded([this] { includeSelected(); }); });
    connect(m_test, &QLineEdit::textChanged, this, &VondrelaWindow::updateButtons);
    connect(m_register, &QPushButton::clicked, this, [this] { Guarded([this] { registerNew(); }); });
    // Enter in the criterion field acts like the register button, and does nothing while that
    // button is disabled.
    connect(m_criterion, &QLineEdit::returnPressed, m_register, &QPushButton::click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // Filling the grids here also sets the buttons' first enabled state.
    reload();
    m_search->setFocus();
}

void VondrelaWindow::reload()
{
    // The attached grid keeps catalogue order. An attached code with no catalogue entry is not
    // shown.
    m_entries = m_catalogue.entries();
    m_attached = m_catalogue.attachedTo(m_material);
    QList<QualityTestCatalogue::Entry> mine;
    for (const QualityTestCatalogue::Entry& e : m_entries)
        if (m_attached.contains(e.code))
            mine.append(e);
    fill(m_attachedGrid, mine, {});
    showCatalogue();
}

void VondrelaWindow::showCatalogue()
{
    // Rows the material already has appear in the list but stay disabled.
    fill(m_catalogueGrid, QualityTestCatalogue::search(m_entries, m_search->text()), m_attached);
    updateButtons();
}

void VondrelaWindow::updateButtons()
{
    m_include->setEnabled(m_catalogueGrid->selectionModel()->hasSelection());
    // Only the test name is required, and the criterion may be left blank.
    m_register->setEnabled(!m_test->text().trimmed().isEmpty());
}

void VondrelaWindow::includeSelected()
{
    QList<int> codes;
    // Disabled rows cannot be selected, so codes never holds a test the material already has.
    for (const QModelIndex& index : m_catalogueGrid->selectionModel()->selectedRows())
        codes << index.data(Qt::UserRole).toInt();
    // With nothing selected, the grids and the status text stay as they are.
    if (codes.isEmpty())
        return;
    const int added = m_catalogue.attach(m_material, codes);
    reload();
    // For example, added 3 shows "3 ensaios incluídos.", and added 0 shows "0 ensaios incluídos.".
    m_status->setText(added == 1 ? QStringLiteral("1 ensaio incluído.")
                                 : QStringLiteral("%1 ensaios incluídos.").arg(added));
}

void VondrelaWindow::registerNew()
{
    // If create or attach throws, the code below does not run, so the typed text stays in the
    // fields to be tried again.
    const int code = m_catalogue.create(m_test->text(), m_criterion->text());
    const int added = m_catalogue.attach(m_material, {code});
    m_test->clear();
    m_criterion->clear();
    reload();
    // When attach adds nothing (0), the material already had this entry.
    m_status->setText(added ? QStringLiteral("Especificação cadastrada e incluída.")
                            : QStringLiteral("O componente já tinha esta especificação."));
    m_test->setFocus();
}
