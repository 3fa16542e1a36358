#include "PriceRecalculation.h"

#include "Price.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "platform/AppError.h"

namespace PriceRecalculation {

namespace {
// Rows sent to the database together.
constexpr int kRun = 50;
} // namespace

QString run(TDM& dm, MaterialRules& rules, const Progress& progress)
{
    ClientDataSet* c = dm.Componentes;
    c->checkBrowseMode();
    const QString remembered = c->isEmpty() ? QString() : c->fieldByName(QStringLiteral("CODIGO")).asString();
    const int count = c->recordCount();
    if (progress.started)
        progress.started(count);

    QString error;
    rules.setBulk(true);
    c->disableControls();
    const auto restore = [&] {
        rules.setBulk(false);
        c->enableControls();
    };
    try {
        dm.sqlcon1->inTransaction([&] {
            const int custo = c->layout()->indexOf(QStringLiteral("CUSTOUNITR"));
            const int mult = c->layout()->indexOf(QStringLiteral("MULTIPLICADOR"));
            const int divisor = c->layout()->indexOf(QStringLiteral("DIVISORUNID"));
            const int preco = c->layout()->indexOf(QStringLiteral("PRECOR"));
            // Saved rows go to the database a run at a time; the first one
            // the database refuses stops the walk, and the rows before it
            // keep their new price when the transaction commits.
            const auto send = [&] {
                if (c->applyUpdates(-1, true) == 0)
                    return true;
                error = c->lastApplyErrors().value(0);
                c->cancelUpdates();
                return false;
            };
            for (int rec = 1; rec <= count; ++rec) {
                c->moveTo(rec);
                c->edit();
                c->field(preco).setAsFloat(Price::recalcula(
                    c->field(custo).asFloat(), c->field(mult).asFloat(), c->field(divisor).asFloat()));
                try {
                    c->post();
                } catch (const AppError& e) {
                    error = e.message();
                    c->cancelUpdates();
                    return;
                }
                if (progress.advanced)
                    progress.advanced(rec);
                if (rec % kRun == 0 && !send())
                    return;
            }
            send();
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
    c->refresh();
    if (remembered.isEmpty() || !c->locate(QStringLiteral("CODIGO"), remembered))
        rules.reloadDependents();
    return error;
}

} // namespace PriceRecalculation
