#include "TestDatabase.h"
#include "data/DataModules.h"
#include "data/SqlConnection.h"
#include "registry/NameSearch.h"

#include <QtTest>

// The beginning of a name is found by the condition the search builds: the
// same rows as the pattern "<text>%" matched with LIKE, the text's own "%"
// and "_" keeping their meaning.
class TestNameSearch : public QObject {
    Q_OBJECT

    static QStringList names(TestDatabase& db, const QString& condition, const QVariantList& params)
    {
        QStringList found;
        for (const QVariantList& row :
             db.check().rows(QStringLiteral("select COMPONENTE from COMPONEN where %1 order by COMPONENTE")
                                 .arg(condition),
                             params))
            found << row.at(0).toString();
        return found;
    }

private slots:
    void findsWhatLikeFinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pattern"); // the text holds a wildcard
        QTest::newRow("a word") << "Acido" << false;
        QTest::newRow("case counts") << "acido" << false;
        QTest::newRow("a trailing blank") << "Acido " << false;
        QTest::newRow("two blanks inside") << "Acido  d" << false;
        QTest::newRow("a whole name") << "Alprazolam" << false;
        QTest::newRow("an accent") << "Ácido" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("longer than the column") << QString(71, QLatin1Char('A')) << false;
        QTest::newRow("percent in the middle") << "Ac%co" << true;
        QTest::newRow("percent first") << "%ina" << true;
        QTest::newRow("underscore") << "A_ido" << true;
        QTest::newRow("underscore before percent") << "_c%a" << true;
        QTest::newRow("a literal percent sign is a wildcard too") << "Acido 10%" << true;
        QTest::newRow("a long pattern") << QStringLiteral("A") + QString(90, QLatin1Char('%')) << true;
    }
    void findsWhatLikeFinds()
    {
        QFETCH(QString, text);
        QFETCH(bool, pattern);
        TestDatabase db;
        int id = 0;
        for (const char* name : {"Acido", "Acidox", "Acido  duplo", "Acido 10% po", "Acido 100 po",
                                 "Ácido velho", "ACIDO maiusculo"})
            db.execute(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, 'MP')"),
                       {QStringLiteral("T%1").arg(++id), QString::fromUtf8(name)});

        const NameSearch::Condition c = NameSearch::beginsWith(QStringLiteral("COMPONENTE"), text);
        // only a pattern pays for LIKE: a plain text is an index range
        QCOMPARE(c.sql.contains(QLatin1String("like"), Qt::CaseInsensitive), pattern);
        const QStringList expected =
            names(db, QStringLiteral("COMPONENTE like cast(? as varchar(1000)) || '%'"), {text});
        QCOMPARE(names(db, c.sql, c.params), expected);
        if (text == QLatin1String("Acido "))
            QVERIFY(!expected.contains(QStringLiteral("Acidox")));
    }

    // The search makes the material found current by its code among the
    // rows of its name: the same row as a locate on the code.
    void locateInOrderFindsWhatLocateFinds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name"); // the name given to find it by
        QTest::addColumn<bool>("found");
        QTest::newRow("first row") << "000001"
                                   << "Acido acetilsalicilico" << true;
        QTest::newRow("last row") << "000060"
                                  << "" << true;
        QTest::newRow("one of two rows of one name") << "T2"
                                                     << "Dupla" << true;
        QTest::newRow("a wrong name: found all the same") << "000005"
                                                          << "Zzz" << true;
        QTest::newRow("no such code") << "X1"
                                      << "Acido folico" << false;
    }
    void locateInOrderFindsWhatLocateFinds()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, found);
        TestDatabase db;
        for (const char* c : {"T1", "T2"})
            db.execute(
                QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, 'Dupla', 'MP')"),
                {QString::fromLatin1(c)});
        TDM dm(TestDatabase::serverAddress());
        ClientDataSet* list = dm.Componentes;
        list->open();
        if (name.isEmpty()) {
            list->last();
            name = list->fieldByName(QStringLiteral("COMPONENTE")).asString();
            code = list->fieldByName(QStringLiteral("CODIGO")).asString();
        }
        list->moveTo(10);
        const QString before = list->fieldByName(QStringLiteral("CODIGO")).asString();
        int scrolls = 0;
        list->afterScroll = [&](ClientDataSet&) { ++scrolls; };

        QCOMPARE(list->locateInOrder(name, QStringLiteral("CODIGO"), code), found);
        QCOMPARE(list->fieldByName(QStringLiteral("CODIGO")).asString(), found ? code : before);
        QCOMPARE(scrolls, found ? 1 : 0);
        if (found) {
            const int row = list->recNo();
            list->moveTo(10);
            QVERIFY(list->locate(QStringLiteral("CODIGO"), code));
            QCOMPARE(list->recNo(), row);
        }
    }
};

QTEST_MAIN(TestNameSearch)
#include "tst_name_search.moc"
