#include "SynonymsPanel.h"

#include "NameListRules.h"
#include "SidePanelHost.h"
#include "data/DataModules.h"
#include "dbcontrols/DBGrid.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"
#include "registry/NormalizaNome.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

NameListPanel::Names names()
{
    NameListPanel::Names n;
    n.panel = QStringLiteral("PainelSinonimos");
    n.title = QStringLiteral("Panel22");
    n.titleText = QStringLiteral("Sinônimos");
    n.grid = QStringLiteral("GradeSinonimos");
    n.button = QStringLiteral("BotFechSinon");
    n.buttonText = QStringLiteral("&Fechar");
    n.bounds = QRect(55, 130, 439, 235);
    return n;
}

} // namespace

SynonymsPanel::SynonymsPanel(SidePanelHost& host, QWidget* parent)
    : NameListPanel(host, names(), host.dm().Sinonimos, QStringLiteral("CODIGO"), parent)
{
    DBGrid* g = grid();
    g->setGeometry(8, 32, 284, 195);
    g->addColumn(QStringLiteral("APELIDO"), QString(), 258);
    g->setDataSource(host.dm().DS_Sinonimos);
    g->keyPressHook = [this](QKeyEvent* key) { return GradeSinonimosKeyPress(key); };

    auto* note = new QFrame(this);
    note->setFrameShape(QFrame::StyledPanel);
    note->setFrameShadow(QFrame::Sunken);
    note->setGeometry(302, 40, 127, 96);
    const char* const lines[] = {"Tecle <enter>", "após digitar", "o nome do", "sinônimo."};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(lines[i]), note);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setGeometry(10, 8 + i * 20, 110, 20);
    }

    button()->setGeometry(302, 193, 127, 34);
    connect(button(), &QPushButton::clicked, this, [this] { Guarded([this] { BotFechSinonClick(); }); });
}

bool SynonymsPanel::GradeSinonimosKeyPress(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    ValidaSinonimo();
    return true;
}

SynonymsPanel::Outcome SynonymsPanel::ValidaSinonimo()
{
    TDM& dm = host().dm();
    // Rows without a name, of any material, go first.
    dm.execute(QStringLiteral("Delete from Sinonimo where Apelido is null"));
    const QString s = NameListRules::fitted(NormalizaNome(row("APELIDO")));
    if (s.isEmpty()) {
        removeAndEditNext();
        return Outcome::Removed;
    }

    ScratchQuery* q = dm.SQLQuery1;
    q->close();
    q->setSql(QStringLiteral("Select Componente from Componen where Componente = ?"), {s});
    q->open();
    const bool isMaterial = q->asString(QStringLiteral("Componente")) == s;
    q->close();
    if (isMaterial) {
        // A name leads the search to one material only.
        MessageBoxes::current().show(NameListRules::synonymIsMaterial(s));
        removeAndEditNext();
        return Outcome::Removed;
    }

    ClientDataSet* synonyms = list();
    synonyms->edit();
    setRow("APELIDO", s);
    setRow("CODIGO", material("CODIGO"));
    setRow("GRUPO", material("GRUPO"));
    try {
        synonyms->post();
    } catch (const AbortAction&) {
        // The database refused the row and its reason is on screen; the row
        // stays in edit with the name as checked, to be corrected or discarded.
        if (!synonyms->isEditing())
            throw;
        MessageBoxes::current().show(NameListRules::synonymNotStored(s, material("COMPONENTE")));
        return Outcome::Refused;
    } catch (const std::exception&) {
        MessageBoxes::current().show(NameListRules::synonymNotStored(s, material("COMPONENTE")));
        synonyms->cancel();
    }
    synonyms->edit();
    return Outcome::Checked;
}

void SynonymsPanel::removeAndEditNext()
{
    removeRow();
    list()->edit();
}

bool SynonymsPanel::sweep()
{
    ClientDataSet* synonyms = list();
    const auto holdsTyped = [synonyms] {
        return synonyms->isEditing() && synonyms->modified() && !synonyms->insertUntouched();
    };
    if (!synonyms->active() || row("APELIDO").isEmpty())
        return true;
    try {
        synonyms->first();
        int at = 0;
        while (at < synonyms->recordCount()) {
            if (synonyms->insertUntouched())
                synonyms->cancel(); // the blank row left by a removal
            if (at >= synonyms->recordCount())
                break;
            synonyms->moveTo(at + 1);
            if (NameListRules::namesNothing(row("APELIDO"))) {
                removeRow(); // the next row takes its place
                continue;
            }
            const Outcome outcome = ValidaSinonimo();
            if (outcome == Outcome::Refused)
                return false;
            if (outcome == Outcome::Checked)
                ++at;
        }
    } catch (const AbortAction&) {
        // A save the database refused: its reason is on screen.
    } catch (const std::exception& e) {
        // Errors end the sweep; one that leaves a typed row unstored is told.
        if (holdsTyped())
            ReportError(e);
    }
    return !holdsTyped();
}

void SynonymsPanel::BotFechSinonClick()
{
    if (!grid()->commitEdit())
        return;
    // A row the database would not store stays on screen, in edit.
    if (!sweep())
        return;
    list()->close();
    close();
}
