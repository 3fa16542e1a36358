#include "DataSetChain.h"
#include "TestDatabase.h"
#include "data/ClientDataSet.h"
#include "data/DataModules.h"
#include "data/RowFetcher.h"
#include "data/SelectText.h"
#include "data/SqlConnection.h"
#include "data/TableMetadata.h"

#include <QtTest>

#include <memory>

// A refresh reads the keys and record versions of the rows and fetches in
// full only what another workstation wrote since: its result must be
// exactly what a full read gives, row for row and value for value.

namespace {

// Every row with every value, blobs read, in the dataset's order.
QStringList contents(ClientDataSet& ds)
{
    QStringList rows;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < ds.fieldCount(); ++c)
            values << (ds.value(r, c).isNull() ? QStringLiteral("<null>") : ds.editText(r, c));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

const QString kIncompat = QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT where "
                                         "CODIGO <> ? order by SUBSTANCIA, CODIGO");

} // namespace

class TestRefresh : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<SqlConnection> con;

    // The condition that finds the n-th row (1-based) of the dataset by its
    // keys; their values are added to `values`, to be bound in order.
    static QString rowCondition(ClientDataSet& ds, const QStringList& keys, int n, QVariantList& values)
    {
        QStringList parts;
        for (const QString& key : keys) {
            parts << QStringLiteral("%1 = ?").arg(key);
            values << ds.value(n - 1, ds.layout()->indexOf(key));
        }
        return parts.join(QStringLiteral(" and "));
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        con = db->connect();
        ClientDataSet::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void cleanup()
    {
        con.reset();
        db.reset();
    }

    // Changes another workstation commits: "#n" stands for the condition
    // that finds the n-th row of the list as it was read. fetched: the rows
    // the refresh reads in full; -1 for all of them (every row changed, or
    // so many that a full read costs less).
    void refreshGivesWhatAFullReadGives_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("fetched");
        const QString m = TDM::ComponentesSql;
        const QStringList code{QStringLiteral("CODIGO")};
        QTest::newRow("nothing changed") << m << code << QStringList() << 0;
        QTest::newRow("a value") << m << code
                                 << QStringList{"update COMPONEN set FAMILIA = 'Outra estacao' where #5"}
                                 << 1;
        QTest::newRow("renamed towards the end")
            << m << code << QStringList{"update COMPONEN set COMPONENTE = 'ZZ POR ULTIMO' where #2"} << 1;
        QTest::newRow("renamed towards the start")
            << m << code << QStringList{"update COMPONEN set COMPONENTE = 'AA PRIMEIRO' where #40"} << 1;
        QTest::newRow("renamed a few places on")
            << m << code << QStringList{"update COMPONEN set COMPONENTE = COMPONENTE || ' ZZ' where #10"}
            << 1;
        QTest::newRow("two swap places") << m << code
                                         << QStringList{"update COMPONEN set COMPONENTE = 'ZZ A' where #3",
                                                        "update COMPONEN set COMPONENTE = 'AA B' where #30"}
                                         << 2;
        QTest::newRow("inserted")
            << m << code
            << QStringList{"insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR) values ('900001', "
                           "'MM NOVO', 'MP', 1.5)"}
            << 1;
        QTest::newRow("inserted outside the list")
            << m << code
            << QStringList{"insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900002', 'MM HOMEO', "
                           "'HOM')"}
            << 0;
        QTest::newRow("deleted") << m << code << QStringList{"delete from COMPONEN where #7"} << 0;
        QTest::newRow("first and last deleted")
            << m << code << QStringList{"delete from COMPONEN where #1", "delete from COMPONEN where #60"}
            << 0;
        QTest::newRow("moved out of the list")
            << m << code << QStringList{"update COMPONEN set GRUPO = 'HOM' where #8"} << 0;
        QTest::newRow("technical sheet")
            << m << code << QStringList{"update COMPONEN set FICHATECNICA = 'Ficha nova' where #9"} << 1;
        QTest::newRow("a value written back unchanged")
            << m << code << QStringList{"update COMPONEN set FAMILIA = FAMILIA where #12"} << 1;
        QTest::newRow("several at once")
            << m << code
            << QStringList{"update COMPONEN set CUSTOUNITR = 12.34567891 where #4",
                           "delete from COMPONEN where #6",
                           "update COMPONEN set COMPONENTE = 'AB MEIO' where #50",
                           "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900003', 'MN', 'MP')"}
            << 3;
        QTest::newRow("every row changed")
            << m << code << QStringList{"update COMPONEN set LOTE = 'Lote geral'"} << -1;
        QTest::newRow("more new rows than a fetch by key is worth")
            << m << code
            << QStringList{"insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) select first 100 'X' || "
                           "a.CODIGO || b.CODIGO, 'XX ' || a.CODIGO || b.CODIGO, 'MP' from COMPONEN a cross "
                           "join COMPONEN b"}
            << -1;
        const QStringList pair{QStringLiteral("SUBSTANCIA"), QStringLiteral("CODIGO")};
        QTest::newRow("two key columns")
            << kIncompat << pair
            << QStringList{"update INCOMPAT set CODIGODOINCOMPAT = '999' where #2",
                           "delete from INCOMPAT where #3",
                           "insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values ('AAA', "
                           "'000001', '000002')"}
            << 2;
    }
    void refreshGivesWhatAFullReadGives()
    {
        QFETCH(QString, select);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, changes);
        QFETCH(int, fetched);
        const QVariantList params =
            select.contains(QLatin1Char('?')) ? QVariantList{QStringLiteral("-")} : QVariantList();
        DataSetChain list(con.get(), select, keys);
        list.query->setParams(params);
        list->open();
        QVERIFY(list->recordCount() >= 10);
        for (const QString& change : changes) {
            QString sql = change;
            QVariantList values;
            static const QRegularExpression row(QStringLiteral("#(\\d+)"));
            for (auto m = row.match(sql); m.hasMatch(); m = row.match(sql))
                sql.replace(m.capturedStart(), m.capturedLength(),
                            rowCondition(*list.data, keys, m.captured(1).toInt(), values));
            QVERIFY2(db->execute(sql, values) > 0, qPrintable(sql));
        }
        list->refresh();

        const auto fresh = db->connect(QStringLiteral("fresh"));
        DataSetChain full(fresh.get(), select, keys);
        full.query->setParams(params);
        full->open();
        QCOMPARE(contents(*list.data), contents(*full.data));
        QCOMPARE(list.provider->rowsRead(), fetched < 0 ? full->recordCount() : fetched);
    }

    // A row this dataset saved is read again: the database may have made
    // more of it than what was sent.
    void aSavedRowIsReadAgain()
    {
        db->execute(QStringLiteral("create trigger T_LOTE for COMPONEN before update as begin "
                                   "new.LOTE = 'Do gatilho'; end"));
        DataSetChain list(con.get(), TDM::ComponentesSql, {QStringLiteral("CODIGO")});
        list->open();
        list->moveTo(3);
        list->edit();
        list->fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Desta estacao"));
        QVERIFY(list->post());
        QCOMPARE(list->applyUpdates(-1), 0);
        list->refresh();
        QCOMPARE(list.provider->rowsRead(), 1);
        QCOMPARE(list->fieldByName(QStringLiteral("LOTE")).asString(), QStringLiteral("Do gatilho"));
        QCOMPARE(list->fieldByName(QStringLiteral("FAMILIA")).asString(), QStringLiteral("Desta estacao"));
    }

    // Rows saved here take the place a full read gives them, whether the
    // columns the list is ordered by changed here, elsewhere or nowhere.
    void rowsSavedHereTakeTheirPlace_data()
    {
        QTest::addColumn<QString>("here");      // COMPONEN column = value saved here on the 3rd row
        QTest::addColumn<QString>("elsewhere"); // an update of the same row by another workstation
        QTest::addColumn<bool>("onlyItRead");   // the re-read fetches the saved row alone
        QTest::newRow("another column") << "FAMILIA=Desta estacao" << QString() << true;
        QTest::newRow("renamed to sort first") << "COMPONENTE=Aaaa primeiro" << QString() << false;
        QTest::newRow("renamed to sort last") << "COMPONENTE=Zzzz ultimo" << QString() << false;
        QTest::newRow("another column here, renamed elsewhere")
            << "FAMILIA=Desta estacao"
            << "update COMPONEN set COMPONENTE = 'Zzzz outra' where CODIGO = ?" << false;
    }
    void rowsSavedHereTakeTheirPlace()
    {
        QFETCH(QString, here);
        QFETCH(QString, elsewhere);
        QFETCH(bool, onlyItRead);
        DataSetChain list(con.get(), TDM::ComponentesSql, {QStringLiteral("CODIGO")});
        list->open();
        list->moveTo(3);
        const QString code = list->fieldByName(QStringLiteral("CODIGO")).asString();
        if (!elsewhere.isEmpty())
            QCOMPARE(db->execute(elsewhere, {code}), 1);
        list->edit();
        list->fieldByName(here.section(QLatin1Char('='), 0, 0))
            .setAsString(here.section(QLatin1Char('='), 1));
        QVERIFY(list->post());
        QCOMPARE(list->applyUpdates(-1), 0);
        list->refresh();

        const auto fresh = db->connect(QStringLiteral("fresh"));
        DataSetChain full(fresh.get(), TDM::ComponentesSql, {QStringLiteral("CODIGO")});
        full->open();
        QCOMPARE(contents(*list.data), contents(*full.data));
        if (onlyItRead)
            QCOMPARE(list.provider->rowsRead(), 1);
    }

    // A deletion cancelled puts the row back at the end of the list; the
    // re-read puts it back where the order has it.
    void aDeletionCancelledTakesItsPlaceAgain()
    {
        DataSetChain list(con.get(), TDM::ComponentesSql, {QStringLiteral("CODIGO")});
        list->open();
        const QStringList before = contents(*list.data);
        list->moveTo(3);
        list->remove();
        list->cancelUpdates();
        list->refresh();
        QCOMPARE(contents(*list.data), before);
    }

    // A technical sheet is read when it is needed; a refresh leaves it to
    // be read again, as a full read does, and its text is not kept.
    void aSheetReadIsLeftToBeReadAgain()
    {
        const QString code =
            db->scalar(QStringLiteral("select min(CODIGO) from COMPONEN where GRUPO = 'MP'")).toString();
        db->execute(QStringLiteral("update COMPONEN set FICHATECNICA = 'Ficha lida' where CODIGO = ?"),
                    {code});
        DataSetChain list(con.get(), TDM::ComponentesSql, {QStringLiteral("CODIGO")});
        std::shared_ptr<const RowLayout> layout;
        std::vector<Row> rows;
        std::vector<qint64> versions;
        list.provider->fetch(layout, rows, versions);
        const int sheet = layout->indexOf(QStringLiteral("FICHATECNICA"));
        const int codigo = layout->indexOf(QStringLiteral("CODIGO"));
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.value(*layout, codigo).toString() == code;
        });
        QVERIFY(at != rows.end());
        QVERIFY(at->isDeferred(*layout, sheet));
        at->setValue(*layout, sheet, list.provider->fetchBlob(*layout, *at, sheet));
        const qsizetype loaded = at->data().size();
        list.provider->refresh(layout, rows, versions);
        QCOMPARE(list.provider->rowsRead(), 0);
        const auto again = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.value(*layout, codigo).toString() == code;
        });
        QVERIFY(again->isDeferred(*layout, sheet));
        QVERIFY(again->data().size() < loaded);
        QCOMPARE(list.provider->fetchBlob(*layout, *again, sheet).toString(), QStringLiteral("Ficha lida"));
    }

    // The record at the same ordinal becomes current, whichever it now is,
    // and no scroll event fires.
    void theOrdinalStaysCurrent()
    {
        DataSetChain list(con.get(), TDM::ComponentesSql, {QStringLiteral("CODIGO")});
        list->open();
        list->moveTo(10);
        const QString ninth = list->editText(8, 0);
        int scrolls = 0;
        list->afterScroll = [&](ClientDataSet&) { ++scrolls; };
        db->execute(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900004', "
                                   "'AA PRIMEIRO', 'MP')"));
        list->refresh();
        QCOMPARE(list.provider->rowsRead(), 1);
        QCOMPARE(list->recNo(), 10);
        QCOMPARE(list->fieldByName(QStringLiteral("CODIGO")).asString(), ninth);
        QCOMPARE(scrolls, 0);

        // Fewer rows than the ordinal: the last one.
        list->last();
        const int last = list->recNo();
        db->execute(QStringLiteral("delete from COMPONEN where CODIGO in (?, ?)"),
                    {list->editText(last - 1, 0), list->editText(last - 2, 0)});
        list->refresh();
        QCOMPARE(list->recNo(), last - 2);
        QCOMPARE(list->recordCount(), last - 2);
    }

    // Only a select of one table's plain columns, whose keys identify its
    // rows, is read by versions; any other is read in full, and gives the
    // same rows.
    void otherSelectsAreReadInFull_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("versioned");
        const QStringList code{QStringLiteral("CODIGO")};
        QTest::newRow("the register") << TDM::ComponentesSql << code << true;
        QTest::newRow("no order") << "select CODIGO, COMPONENTE from COMPONEN" << code << true;
        QTest::newRow("an expression")
            << "select CODIGO, COMPONENTE || '' as NOME from COMPONEN order by 2" << code << false;
        QTest::newRow("an alias") << "select c.CODIGO, c.COMPONENTE from COMPONEN c order by c.COMPONENTE"
                                  << code << false;
        QTest::newRow("a join")
            << "select A.CODIGO, A.COMPONENTE from COMPONEN A join SINONIMO B on B.CODIGO "
               "= A.CODIGO"
            << code << false;
        QTest::newRow("distinct") << "select distinct CODIGO, COMPONENTE from COMPONEN" << code << false;
        QTest::newRow("first") << "select first 5 CODIGO, COMPONENTE from COMPONEN" << code << false;
        QTest::newRow("a sub-select") << "select CODIGO, COMPONENTE from COMPONEN where CODIGO in (select "
                                         "CODIGO from SINONIMO)"
                                      << code << false;
        QTest::newRow("without its key") << "select COMPONENTE, GRUPO from COMPONEN" << code << false;
        QTest::newRow("a key that is not unique") << "select CODIGO, COMPONENTE from COMPONEN"
                                                  << QStringList{QStringLiteral("COMPONENTE")} << false;
        QTest::newRow("a table without keys")
            << "select COR from CORCAP order by COR" << QStringList{QStringLiteral("COR")} << false;
    }
    void otherSelectsAreReadInFull()
    {
        QFETCH(QString, select);
        QFETCH(QStringList, keys);
        QFETCH(bool, versioned);
        const auto metadata = TableMetadata::of(*con, SelectText::parse(select).table);
        QCOMPARE(RowFetcher(*con, keys).versioned(select, metadata.get()), versioned);
        if (versioned)
            return;
        DataSetChain list(con.get(), select, keys);
        list->open();
        db->execute(QStringLiteral("update COMPONEN set FAMILIA = 'Outra estacao'"));
        list->refresh();
        QCOMPARE(list.provider->rowsRead(), list->recordCount());
        DataSetChain full(con.get(), select, keys);
        full->open();
        QCOMPARE(contents(*list.data), contents(*full.data));
    }
};

QTEST_GUILESS_MAIN(TestRefresh)
#include "tst_refresh.moc"
