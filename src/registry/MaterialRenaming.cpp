#include "MaterialRenaming.h"

#include "RenameRules.h"
#include "data/DataModules.h"
#include "platform/AppError.h"

namespace MaterialRenaming {

namespace {

const QString kCodigo = QStringLiteral("CODIGO");
const QString kComponente = QStringLiteral("COMPONENTE");

// After a rollback: the list holds no pending change and shows the material
// with the name the database kept.
void restore(ClientDataSet& list, const QString& code, const QString& oldName)
{
    if (list.isEditing())
        list.cancel();
    if (list.changeCount() > 0)
        list.cancelUpdates();
    const bool found = list.locate(kCodigo, code);
    if (!found || list.fieldByName(kComponente).asString() != oldName) {
        // The save was applied and re-read before the rollback undid it.
        list.refresh();
        list.locate(kCodigo, code);
    }
}

} // namespace

QString refusal(TDM& dm, const QString& code, const QString& newName)
{
    const QString refused = RenameRules::refusal(newName);
    if (!refused.isEmpty())
        return refused;
    const QVariant other = dm.sqlcon1->scalar(
        QStringLiteral("select first 1 CODIGO from COMPONEN where COMPONENTE = ? and CODIGO <> ?"),
        {newName, code});
    if (other.isValid() && !other.isNull())
        return RenameRules::duplicateMessage(newName, other.toString());
    return QString();
}

void run(TDM& dm, const QString& oldName, const QString& newName, const Progress& progress)
{
    ClientDataSet* list = dm.Componentes;
    const QString code = list->fieldByName(kCodigo).asString();
    SqlConnection& connection = *dm.sqlcon1;
    try {
        connection.inTransaction([&] {
            int step = 0;
            for (const RenameRules::Step& s : RenameRules::steps()) {
                progress(++step, QString::fromUtf8(s.progress));
                connection.run(RenameRules::statement(s), {newName, oldName});
            }
            progress(++step, RenameRules::finishing());
            // The record rules save the row and apply it; the apply joins
            // this transaction, so the row commits or rolls back with the rest.
            list->edit();
            list->fieldByName(kComponente).setAsString(newName);
            if (!list->post())
                throw AbortAction(); // the record rules refused it and said why
            if (list->changeCount() > 0)
                throw DatabaseError(list->lastApplyErrors().value(0));
        });
    } catch (const AbortAction&) {
        restore(*list, code, oldName);
        throw;
    } catch (const AppError& e) {
        // A refused apply surfaces as the re-read that follows it; the
        // database's own reason is the one to show.
        const bool refused = list->active() && list->changeCount() > 0 && !list->lastApplyErrors().isEmpty();
        const DatabaseError reason(refused ? list->lastApplyErrors().value(0) : e.message(), e.className());
        restore(*list, code, oldName);
        throw reason;
    }
    // Re-read in the new order, the renamed material is current again.
    list->locate(kCodigo, code);
}

} // namespace MaterialRenaming
