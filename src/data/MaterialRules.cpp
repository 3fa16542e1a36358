#include "MaterialRules.h"

#include "DataModules.h"
#include "NextCode.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"

#include <QScopedValueRollback>

namespace {

const QString kIncompatSql =
    QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT where CODIGO = ?");
const QString kItensAssSql = QStringLiteral(
    "select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS from ITENSASS "
    "where CODIGOCOMP = ?");
const QString kSinonimosSql = QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = ?");

// Saves of a new material that find their code taken by another workstation
// try the next free code this many times before the refusal is shown.
constexpr int kCodeAttempts = 5;

} // namespace

MaterialRules::MaterialRules(TDM& dm, MaterialScreen& screen, QObject* parent)
    : QObject(parent), m_dm(dm), m_screen(screen)
{
    setObjectName(QStringLiteral("MaterialRules"));
    attachMaterials();
    attachDependent(dm.Sinonimos, QStringLiteral("CODIGO"));
    attachDependent(dm.ItensAss, QStringLiteral("CODIGOCOMP"));
    attachDependent(dm.Incompat, QStringLiteral("CODIGO"));

    dm.Tutorial->afterPost = [](ClientDataSet& ds) {
        applyOrRefuse(ds, 1);
        ds.refresh();
    };
    dm.Tutorial->afterDelete = dm.Tutorial->afterPost;
}

QString MaterialRules::blankMessage()
{
    return QStringLiteral("Descrição e/ou Código em branco. Cadastro será Cancelado.");
}

QString MaterialRules::codeChangedMessage(const QString& taken, const QString& saved)
{
    return QStringLiteral("O código %1 foi usado por outra estação enquanto esta matéria-prima era "
                          "cadastrada. Ela foi gravada com o código %2.")
        .arg(taken, saved);
}

QList<QStringList> MaterialRules::priceColumns()
{
    return {{QStringLiteral("CUSTOUNITR"), QStringLiteral("MULTIPLICADOR"), QStringLiteral("DIVISORUNID"),
             QStringLiteral("PRECOR")}};
}

void MaterialRules::applyOrRefuse(ClientDataSet& list, int maxErrors)
{
    QString reason;
    try {
        if (list.applyUpdates(maxErrors) == 0)
            return;
        reason = list.lastApplyErrors().join(QLatin1Char('\n'));
    } catch (const AppError& e) {
        reason = e.message(); // the transaction itself failed: nothing of it is stored
    }
    list.reopenRefused();
    showStored(list);
    MessageBoxes::current().show(reason, MessageBoxes::Icon::Error);
    throw AbortAction();
}

void MaterialRules::showStored(ClientDataSet& list)
{
    if (list.changedElsewhere() == 0 || list.isEditing() || list.changeCount() > 0)
        return;
    const QStringList& keys = list.provider()->keyColumns();
    const bool keyed = keys.size() == 1 && !list.isEmpty() && list.hasField(keys.first());
    const QVariant key = keyed ? list.fieldByName(keys.first()).value() : QVariant();
    list.refresh();
    if (keyed && list.fieldByName(keys.first()).value() != key)
        list.locate(keys.first(), key);
}

QString MaterialRules::currentCode() const
{
    ClientDataSet* c = m_dm.Componentes;
    if (!c->active() || (c->isEmpty() && !c->isEditing()))
        return QString();
    return c->fieldByName(QStringLiteral("CODIGO")).asString();
}

int MaterialRules::UltimoCodigo()
{
    ScratchQuery* q = m_dm.SQLQuery1;
    q->close();
    q->setSql(QStringLiteral("select Max(CODIGO) as UltCod from Componen"));
    q->open();
    const NextCode::Greatest g = NextCode::parse(q->asString(QStringLiteral("UltCod")));
    q->close();
    m_prefixoCodigo = g.prefix;
    return g.number;
}

void MaterialRules::reloadDependents()
{
    const QString code = currentCode();
    m_listedCode = code;
    const QVariantList params{code};
    const struct {
        ClientDataSet* list;
        const QString& sql;
    } lists[] = {
        {m_dm.Incompat, kIncompatSql}, {m_dm.ItensAss, kItensAssSql}, {m_dm.Sinonimos, kSinonimosSql}};
    // One read-only transaction for the three reads, whose statements are
    // kept prepared from one move to the next.
    m_dm.sqlcon1->reading([&] {
        for (const auto& l : lists) {
            l.list->close();
            l.list->setCommandText(l.sql, params);
            l.list->open();
        }
    });
}

void MaterialRules::attachMaterials()
{
    ClientDataSet* c = m_dm.Componentes;

    c->beforeInsert = [this](ClientDataSet&) {
        m_screen.BloqueiaBotoes();
        m_screen.ModoEdicao();
        if (m_screen.descriptionAvailable()) {
            m_screen.focusDescription();
            m_screen.setDescriptionWritable(true);
        }
        try {
            m_ultimoNumero = UltimoCodigo();
        } catch (...) {
            // The insertion does not start: leave the screen as it was.
            m_screen.ModoConsulta();
            m_screen.LiberaBotoes();
            throw;
        }
    };

    c->afterInsert = [this](ClientDataSet& ds) {
        ds.fieldByName(QStringLiteral("CODIGO"))
            .setAsString(NextCode::format(m_prefixoCodigo, m_ultimoNumero + 1));
        m_novoRegistro = true;
        const std::pair<const char*, QVariant> defaults[] = {
            {"GRUPO", QStringLiteral("MP")},
            {"UNID", QStringLiteral("g")},
            {"UNID_VENDA", QStringLiteral("mg")},
            {"DIVISORUNID", 1},
            {"USAR_FORMPRECO", QStringLiteral("S")},
            {"FATORCORRECAO", 1},
            {"FATORDILUICAO", 1},
            {"DENSIDADE", 1},
            {"GRUPOF", QStringLiteral("N")},
            {"USOCONTINUO", QStringLiteral("N")},
            {"USAEXCIPIENTE", QStringLiteral("S")},
            {"CONTROLADA", QStringLiteral("Não")},
        };
        for (const auto& d : defaults)
            ds.fieldByName(QString::fromLatin1(d.first)).setValue(d.second);
        if (m_screen.descriptionAvailable())
            m_screen.focusDescription();
    };

    c->beforeEdit = [this](ClientDataSet&) {
        if (m_bulk || !m_screen.registryVisible())
            return;
        m_screen.BloqueiaBotoes();
        m_screen.ModoEdicao();
        if (m_screen.descriptionAvailable() && !m_screen.codeText().isEmpty() &&
            m_screen.descriptionText().isEmpty()) {
            m_screen.setDescriptionWritable(true);
            m_screen.focusDescription();
        }
    };

    c->beforePost = [this](ClientDataSet& ds) {
        m_savingInsert = ds.state() == ClientDataSet::State::Insert;
        if (!m_bulk)
            m_screen.prepareSave();
        const bool blank = m_bulk ? (ds.fieldByName(QStringLiteral("COMPONENTE")).asString().isEmpty() ||
                                     ds.fieldByName(QStringLiteral("CODIGO")).asString().isEmpty())
                                  : (m_screen.descriptionText().isEmpty() || m_screen.codeText().isEmpty());
        if (blank) {
            MessageBoxes::current().show(blankMessage());
            ds.cancel();
            throw AbortAction();
        }
    };

    c->onPostError = [](ClientDataSet&, const std::exception& e) { ReportError(e); };

    c->afterPost = [this](ClientDataSet& ds) {
        if (m_bulk || m_resending)
            return; // the walk sends its rows itself, many at a time
        saveMaterial(ds);
    };

    c->afterCancel = [this](ClientDataSet&) {
        if (m_bulk)
            return;
        m_screen.ModoConsulta();
        m_screen.LiberaBotoes();
    };

    c->provider()->setLinkedColumns(priceColumns());

    // Deleting a material takes its synonyms, incompatibilities and
    // associated items with it, in the same transaction as its own delete,
    // so a refused delete leaves all of them in place.
    m_dm.Componentes->provider()->beforeApplyKinds = {RowChange::Delete};
    m_dm.Componentes->provider()->beforeApply = [](SqlConnection& connection, const RowLayout& layout,
                                                   const RowChange& change) {
        const QVariant code = change.original.value(layout, layout.indexOf(QStringLiteral("CODIGO")));
        for (const char* sql :
             {"delete from Sinonimo where Codigo = ?", "delete from Incompat where Codigo = ?",
              "delete from ItensAss where CodigoComp = ?"})
            connection.run(QString::fromLatin1(sql), {code});
    };

    // A refused delete puts the material back, current, with its lists.
    c->afterDelete = [](ClientDataSet& ds) {
        applyOrRefuse(ds, -1);
        ds.refresh();
    };

    c->afterScroll = [this](ClientDataSet&) {
        if (m_bulk)
            return;
        reloadDependents();
        m_screen.materialChanged();
    };

    // A re-read keeps the position, not the record: when another material
    // now stands there, the dependent lists follow it.
    c->afterRefresh = [this](ClientDataSet&) {
        if (m_bulk || currentCode() == m_listedCode)
            return;
        reloadDependents();
        m_screen.materialChanged();
    };

    c->beforeClose = [](ClientDataSet& ds) {
        ds.applyUpdates(-1);
        ds.refresh();
    };
}

void MaterialRules::saveMaterial(ClientDataSet& ds)
{
    QString code = ds.fieldByName(QStringLiteral("CODIGO")).asString();
    QString taken;
    for (int attempt = 1;; ++attempt) {
        QString reason;
        try {
            if (ds.applyUpdates(-1) == 0)
                break;
            reason = ds.lastApplyErrors().join(QLatin1Char('\n'));
        } catch (const AppError& e) {
            reason = e.message();
        }
        // Back to editing with what the user typed: nothing is reported saved
        // that the database does not hold. A material another workstation
        // changed meanwhile shows what that one stored instead.
        ds.reopenRefused();
        if (ds.changedElsewhere() > 0 && !ds.isEditing()) {
            m_screen.ModoConsulta();
            m_screen.LiberaBotoes();
            // An editor left as browse mode disables it may have started an
            // edit of its own: nothing typed is in it.
            if (ds.isEditing())
                ds.cancel();
            const QString typed = refusedValuesText(ds);
            showStored(ds);
            MessageBoxes::current().show(reason + typed, MessageBoxes::Icon::Error);
            throw AbortAction();
        }
        QString next;
        if (m_savingInsert && attempt <= kCodeAttempts && codeTakenMeanwhile(code, reason)) {
            m_ultimoNumero = UltimoCodigo();
            next = NextCode::format(m_prefixoCodigo, m_ultimoNumero + 1);
        }
        if (next.isEmpty() || next == code) {
            MessageBoxes::current().show(reason, MessageBoxes::Icon::Error);
            throw AbortAction();
        }
        if (taken.isEmpty())
            taken = code;
        code = next;
        ds.fieldByName(QStringLiteral("CODIGO")).setAsString(code);
        QScopedValueRollback<bool> resending(m_resending, true);
        ds.post();
    }
    m_screen.ModoConsulta();
    m_screen.LiberaBotoes();
    m_novoRegistro = false;
    // The saved material stays current, wherever its description puts it.
    ds.refresh();
    if (currentCode() != code)
        ds.locate(QStringLiteral("CODIGO"), code);
    if (!taken.isEmpty())
        MessageBoxes::current().show(codeChangedMessage(taken, code));
}

QString MaterialRules::refusedValuesText(const ClientDataSet& ds) const
{
    QStringList lines;
    for (const ClientDataSet::RefusedValue& r : ds.refusedValues()) {
        const QString label = m_screen.fieldLabel(ds.layout()->column(r.column).name);
        const QString text = ds.formatValue(r.column, r.value, true);
        lines << QStringLiteral("%1: %2").arg(label, text.isEmpty() ? QStringLiteral("(vazio)") : text);
    }
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("\n\nSua alteração, que não foi gravada:\n") + lines.join(QLatin1Char('\n'));
}

bool MaterialRules::codeTakenMeanwhile(const QString& code, const QString& reason)
{
    if (!reason.contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive))
        return false;
    return m_dm.sqlcon1->scalar(QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {code})
               .toInt() > 0;
}

void MaterialRules::attachDependent(ClientDataSet* list, const QString& codeColumn)
{
    list->afterInsert = [this, codeColumn](ClientDataSet& ds) {
        ds.fieldByName(codeColumn).setAsString(currentCode());
    };
    list->afterPost = [](ClientDataSet& ds) {
        applyOrRefuse(ds, -1);
        ds.refresh();
    };
    list->afterDelete = [](ClientDataSet& ds) { applyOrRefuse(ds, -1); };
}
