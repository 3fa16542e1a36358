#include "PriceRecalculation.h"

#include "Price.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "platform/AppError.h"

namespace PriceRecalculation {

QString run(TDM& dm, MaterialRules& rules, const Progress& progress,
            const std::optional<Decimal>& minimumMultiplier)
{
    ClientDataSet* c = dm.Componentes;
    c->checkBrowseMode();
    const QString remembered = c->isEmpty() ? QString() : c->fieldByName(QStringLiteral("CODIGO")).asString();
    // Prices are computed from the costs stored now, not from those read
    // when the list was: other workstations may have changed them since (a
    // re-read fetches only what changed). A row changed while the walk runs
    // is refused when saved, and stops the walk.
    if (c->changeCount() == 0)
        c->refresh();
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
        const int custo = c->layout()->indexOf(QStringLiteral("CUSTOUNITR"));
        const int mult = c->layout()->indexOf(QStringLiteral("MULTIPLICADOR"));
        const int divisor = c->layout()->indexOf(QStringLiteral("DIVISORUNID"));
        const int preco = c->layout()->indexOf(QStringLiteral("PRECOR"));
        // Each run of saved rows goes to the database in a transaction of its
        // own, so a material stays locked for the other workstations only
        // while its run travels. The first row the database refuses stops the
        // walk; the rows before it keep their new price.
        const auto send = [&] {
            if (c->applyUpdates(-1, true) == 0)
                return true;
            error = c->lastApplyErrors().value(0);
            return false;
        };
        for (int rec = 1; rec <= count; ++rec) {
            c->moveTo(rec);
            c->edit();
            try {
                if (minimumMultiplier) {
                    const std::optional<Decimal> m = c->field(mult).asDecimal();
                    if (m && *m < *minimumMultiplier)
                        c->field(mult).setAsDecimal(*minimumMultiplier);
                }
                c->field(preco).setAsFloat(Price::recalcula(
                    c->field(custo).asFloat(), c->field(mult).asFloat(), c->field(divisor).asFloat()));
                c->post();
            } catch (const AppError& e) {
                // Refused before it travels: the rows saved before it still go.
                error = QStringLiteral("%1 (código %2): %3")
                            .arg(c->fieldByName(QStringLiteral("COMPONENTE")).asString(),
                                 c->fieldByName(QStringLiteral("CODIGO")).asString(), e.message());
                c->cancel();
                const QString refused = error;
                send();
                error = refused;
                break;
            }
            if (progress.advanced)
                progress.advanced(rec);
            if (rec % RowsPerRun == 0 && !send())
                break;
        }
        if (error.isEmpty())
            send();
    } catch (const AppError& e) {
        // The database itself failed (a commit refused, the server lost): the
        // run in flight is not stored.
        if (error.isEmpty())
            error = e.message();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Whatever stopped the walk, the list shows what is stored: the rows
    // that did not travel are dropped and the list is read again.
    c->cancelUpdates();
    c->refresh();
    if (remembered.isEmpty() || !c->locate(QStringLiteral("CODIGO"), remembered))
        rules.reloadDependents();
    return error;
}

} // namespace PriceRecalculation
