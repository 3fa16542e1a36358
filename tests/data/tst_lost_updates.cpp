#include "DataSetChain.h"
#include "TestDatabase.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "data/SqlConnection.h"

#include <QtTest>

#include <memory>

// Two workstations read the same material and both save it: the second save
// must not overwrite unseen what the first one stored.

namespace {

using Values = QList<QPair<QString, QString>>; // column, value typed

const QString kPrices = QStringLiteral(
    "select cast(CUSTOUNITR as varchar(30)) || '|' || cast(MULTIPLICADOR as varchar(30)) || '|' || "
    "cast(DIVISORUNID as varchar(30)) || '|' || cast(PRECOR as varchar(30)) || '|' || coalesce(FAMILIA, '') "
    "|| '|' || coalesce(CLASSE, '') from COMPONEN where CODIGO = ?");

// The register as a workstation holds it, with the price columns linked as
// the program links them.
std::unique_ptr<DataSetChain> materials(SqlConnection* connection)
{
    auto chain = std::make_unique<DataSetChain>(connection, TDM::ComponentesSql, QStringList{"CODIGO"});
    chain->provider->setLinkedColumns(MaterialRules::priceColumns());
    chain->data->open();
    return chain;
}

void edit(ClientDataSet& ds, const QString& code, const Values& values)
{
    QVERIFY(ds.locate(QStringLiteral("CODIGO"), code));
    ds.edit();
    for (const auto& v : values)
        ds.fieldByName(v.first).setValue(v.second);
    QVERIFY(ds.post());
}

} // namespace

class TestLostUpdates : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<SqlConnection> here;  // this workstation
    std::unique_ptr<SqlConnection> there; // another workstation
    QString code;

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        here = db->connect(QStringLiteral("sqlcon1"));
        there = db->connect(QStringLiteral("outra"));
        ClientDataSet::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        code = db->scalar(QStringLiteral("select min(CODIGO) from COMPONEN where GRUPO = 'MP'")).toString();
        db->execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 10, MULTIPLICADOR = 3, DIVISORUNID = 1, "
                                   "PRECOR = 30, FAMILIA = 'F', CLASSE = 'C' where CODIGO = ?"),
                    {code});
    }
    void cleanup()
    {
        here.reset();
        there.reset();
        db.reset();
    }

    // Both read the material (cost 10, multiplier 3, divisor 1, price 30,
    // with `start` set first), the other workstation saves first; then this
    // one saves.
    void aSaveOverWhatAnotherWorkstationSaved_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Values>("first");
        QTest::addColumn<Values>("second");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the same cost") << QString() << Values{{"CUSTOUNITR", "11"}, {"PRECOR", "33"}}
                                       << Values{{"CUSTOUNITR", "22"}, {"PRECOR", "66"}} << true
                                       << "11.00000000|3.00000000|1.00000000|33.00000000|F|C";
        QTest::newRow("cost against multiplier")
            << QString() << Values{{"CUSTOUNITR", "11"}, {"PRECOR", "33"}}
            << Values{{"MULTIPLICADOR", "4"}, {"PRECOR", "40"}} << true
            << "11.00000000|3.00000000|1.00000000|33.00000000|F|C";
        QTest::newRow("a price typed against a divisor")
            << QString() << Values{{"PRECOR", "45"}} << Values{{"DIVISORUNID", "2"}, {"PRECOR", "15"}} << true
            << "10.00000000|3.00000000|1.00000000|45.00000000|F|C";
        // At cost 0 a new multiplier leaves the price at 0: the second save
        // writes the multiplier alone, and beside the first one's price it
        // would match neither.
        QTest::newRow("a multiplier whose price stays")
            << "CUSTOUNITR = 0, PRECOR = 0" << Values{{"CUSTOUNITR", "10"}, {"PRECOR", "30"}}
            << Values{{"MULTIPLICADOR", "4"}} << true << "10.00000000|3.00000000|1.00000000|30.00000000|F|C";
        QTest::newRow("another column: both are kept")
            << QString() << Values{{"FAMILIA", "Da outra"}} << Values{{"CLASSE", "Desta"}} << false
            << "10.00000000|3.00000000|1.00000000|30.00000000|Da outra|Desta";
        QTest::newRow("the price against another column")
            << QString() << Values{{"FAMILIA", "Da outra"}} << Values{{"CUSTOUNITR", "20"}, {"PRECOR", "60"}}
            << false << "20.00000000|3.00000000|1.00000000|60.00000000|Da outra|C";
        QTest::newRow("changed nowhere else")
            << QString() << Values{} << Values{{"CUSTOUNITR", "20"}, {"PRECOR", "60"}} << false
            << "20.00000000|3.00000000|1.00000000|60.00000000|F|C";
    }
    void aSaveOverWhatAnotherWorkstationSaved()
    {
        QFETCH(QString, start);
        QFETCH(Values, first);
        QFETCH(Values, second);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        if (!start.isEmpty())
            db->execute(QStringLiteral("update COMPONEN set %1 where CODIGO = ?").arg(start), {code});
        auto mine = materials(here.get());
        auto theirs = materials(there.get());
        if (!first.isEmpty()) {
            edit(*theirs->data, code, first);
            QCOMPARE(theirs->data->applyUpdates(-1), 0);
        }
        edit(*mine->data, code, second);
        QCOMPARE(mine->data->applyUpdates(-1), refused ? 1 : 0);
        QCOMPARE(db->scalar(kPrices, {code}).toString(), stored);
        if (!refused)
            return;
        QCOMPARE(mine->data->lastApplyErrors(), QStringList{RowChangedElsewhere::updateMessage()});
        // This workstation's change is taken back, not left pending: the row
        // read again shows what the other stored, and the change made again
        // is saved.
        mine->data->reopenRefused();
        QCOMPARE(mine->data->changedElsewhere(), 1);
        QCOMPARE(mine->data->state(), ClientDataSet::State::Browse);
        QCOMPARE(mine->data->changeCount(), 0);
        mine->data->refresh();
        QVERIFY(mine->data->locate(QStringLiteral("CODIGO"), code));
        for (const auto& v : first)
            QCOMPARE(mine->data->fieldByName(v.first).asFloat(), v.second.toDouble());
        edit(*mine->data, code, second);
        QCOMPARE(mine->data->applyUpdates(-1), 0);
        for (const auto& v : second)
            QCOMPARE(
                db->scalar(QStringLiteral("select %1 from COMPONEN where CODIGO = ?").arg(v.first), {code})
                    .toDouble(),
                v.second.toDouble());
    }

    // A delete of a material another workstation changed meanwhile is
    // refused too; one deleted elsewhere is not found, as before.
    void aDeleteOfAChangedRowAndAnUpdateOfADeletedOne()
    {
        auto mine = materials(here.get());
        db->execute(QStringLiteral("update COMPONEN set FAMILIA = 'Da outra' where CODIGO = ?"), {code});
        QVERIFY(mine->data->locate(QStringLiteral("CODIGO"), code));
        mine->data->remove();
        QCOMPARE(mine->data->applyUpdates(-1), 1);
        QCOMPARE(mine->data->lastApplyErrors(), QStringList{RowChangedElsewhere::deleteMessage()});
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {code}).toInt(),
                 1);
        mine->data->reopenRefused();
        QCOMPARE(mine->data->changedElsewhere(), 1);
        QCOMPARE(mine->data->fieldByName(QStringLiteral("CODIGO")).asString(), code);

        db->execute(QStringLiteral("delete from COMPONEN where CODIGO = ?"), {code});
        edit(*mine->data, code, {{"CLASSE", "Desta"}});
        QCOMPARE(mine->data->applyUpdates(-1), 1);
        QCOMPARE(mine->data->lastApplyErrors(),
                 QStringList{QStringLiteral("Record not found or changed by another user")});
    }

    // A row saved here and changed again before the list is read again is
    // found by its key: nothing but this workstation wrote it.
    void aRowSavedHereIsChangedAgainBeforeAReRead()
    {
        auto mine = materials(here.get());
        edit(*mine->data, code, {{"FAMILIA", "Primeira"}});
        QCOMPARE(mine->data->applyUpdates(-1), 0);
        edit(*mine->data, code, {{"FAMILIA", "Segunda"}});
        QCOMPARE(mine->data->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select FAMILIA from COMPONEN where CODIGO = ?"), {code}).toString(),
            QStringLiteral("Segunda"));
        QVERIFY(mine->data->locate(QStringLiteral("CODIGO"), code));
        mine->data->remove();
        QCOMPARE(mine->data->applyUpdates(-1), 0);
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {code}).toInt(),
                 0);
    }

    // Updates sent many in one statement keep the check: a run of rows,
    // one of which another workstation changed.
    void runsOfUpdatesAreCheckedRowByRow_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<int>("refused");
        QTest::newRow("the same column") << "FAMILIA = 'Da outra'" << 1;
        QTest::newRow("another column") << "CLASSE = 'Da outra'" << 0;
    }
    void runsOfUpdatesAreCheckedRowByRow()
    {
        QFETCH(QString, elsewhere);
        QFETCH(int, refused);
        auto mine = materials(here.get());
        ClientDataSet& m = *mine->data;
        QVERIFY(m.recordCount() > 40);
        m.moveTo(20);
        const QString changed = m.fieldByName(QStringLiteral("CODIGO")).asString();
        db->execute(QStringLiteral("update COMPONEN set %1 where CODIGO = ?").arg(elsewhere), {changed});
        for (int rec = 1; rec <= m.recordCount(); ++rec) {
            m.moveTo(rec);
            m.edit();
            m.fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Lote %1").arg(rec));
            QVERIFY(m.post());
        }
        QCOMPARE(m.applyUpdates(-1), refused);
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from COMPONEN where FAMILIA starting with 'Lote '"))
                .toInt(),
            m.recordCount() - refused);
        QCOMPARE(
            db->scalar(QStringLiteral("select FAMILIA from COMPONEN where CODIGO = ?"), {changed}).toString(),
            refused ? QStringLiteral("Da outra") : QStringLiteral("Lote 20"));
        if (refused)
            QCOMPARE(m.lastApplyErrors(), QStringList{RowChangedElsewhere::updateMessage()});
    }

    // A row this transaction itself changed before the save (renaming a
    // material updates the tables that name it, in the same transaction) is
    // saved.
    void aRowChangedByTheSameTransactionIsSaved()
    {
        auto mine = materials(here.get());
        here->inTransaction([&] {
            here->execute(QStringLiteral("update COMPONEN set FAMILIA = 'Nesta transacao' where CODIGO = ?"),
                          {code});
            edit(*mine->data, code, {{"FAMILIA", "Desta"}, {"CUSTOUNITR", "20"}, {"PRECOR", "60"}});
            QCOMPARE(mine->data->applyUpdates(-1), 0);
        });
        QCOMPARE(db->scalar(kPrices, {code}).toString(),
                 QStringLiteral("20.00000000|3.00000000|1.00000000|60.00000000|Desta|C"));
    }
};

QTEST_GUILESS_MAIN(TestLostUpdates)
#include "tst_lost_updates.moc"
