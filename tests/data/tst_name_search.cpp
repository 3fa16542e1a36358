#include "TestDatabase.h"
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
        db.check().inTransaction([&] {
            QSqlQuery q = db.check().prepare(
                QStringLiteral("select COMPONENTE from COMPONEN where %1 order by COMPONENTE")
                    .arg(condition));
            SqlConnection::exec(q, params);
            while (q.next())
                found << q.value(0).toString();
        });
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
};

QTEST_MAIN(TestNameSearch)
#include "tst_name_search.moc"
