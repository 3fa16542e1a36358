/*
 * Recalculates the sale price of every material in the list inside one database transaction,
 * posting each row while the rules are in bulk mode. It returns the database's reason for the
 * first refused row, or an empty text when every row was saved. Afterwards the list is read again
 * and the material that was current is sought.
 */
#include "PriceRecalculation.h"

#include "DataModules.h"
#include "MaterialRules.h"
#include "platform/AppError.h"
#include "registry/Price.h"

namespace PriceRecalculation {

QString run(TDM& dm, MaterialRules& rules, const Progress& progress)
{
    ClientDataSet* c = dm.Componentes;
    c->checkBrowseMode();
    const QString remembered = c->isEmpty() ? QString() : c->fieldByName(QStringLiteral("CODIGO")).asString();
    const int count = c->recordCount();
    if (progress.started)
        progress.started(count);

    QString error;
    // Bulk mode and disabled controls are undone by restore on every path: the catch restores
    // before rethrowing.
    rules.setBulk(true);
    c->disableControls();
    const auto restore = [&] {
        rules.setBulk(false);
        c->enableControls();
    };
    try {
        dm.sqlcon1->inTransaction([&] {
            // Column positions are looked up once, outside the row loop.
            const int custo = c->layout()->indexOf(QStringLiteral("CUSTOUNITR"));
            const int mult = c->layout()->indexOf(QStringLiteral("MULTIPLICADOR"));
            const int divisor = c->layout()->indexOf(QStringLiteral("DIVISORUNID"));
            const int preco = c->layout()->indexOf(QStringLiteral("PRECOR"));
            for (int rec = 1; rec <= count; ++rec) {
                c->moveTo(rec);
                c->edit();
                c->field(preco).setAsFloat(Price::recalcula(
                    c->field(custo).asFloat(), c->field(mult).asFloat(), c->field(divisor).asFloat()));
                try {
                    c->post();
                } catch (const AppError& e) {
                    // The walk's transaction still commits the rows before this one.
                    error = e.message();
                    // The refused row's cached change is dropped, and returning from the lambda
                    // ends the walk.
                    c->cancelUpdates();
                    return;
                }
                if (progress.advanced)
                    progress.advanced(rec);
            }
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
    c->refresh();
    // When nothing was current before, or that material is no longer in the re-read list, the
    // dependent lists are reloaded for whatever row is now current.
    if (remembered.isEmpty() || !c->locate(QStringLiteral("CODIGO"), remembered))
        rules.reloadDependents();
    return error;
}

} // namespace PriceRecalculation
