#include "data/NextCode.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "registry/NormalizaNome.h"
#include "registry/Price.h"

#include <QtTest>

class TestRegistryRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Numbers::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void nextCode_data()
    {
        QTest::addColumn<QString>("greatest");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("next");
        QTest::newRow("numeric") << "000123"
                                 << ""
                                 << "000124";
        QTest::newRow("prefixed") << "AB0123"
                                  << "AB"
                                  << "AB0124";
        QTest::newRow("more digits than the pattern") << "999999"
                                                      << ""
                                                      << "1000000";
        QTest::newRow("prefix past 9999") << "AB9999"
                                          << "AB"
                                          << "AB10000";
        QTest::newRow("empty register starts at one") << ""
                                                      << ""
                                                      << "000001";
    }
    void nextCode()
    {
        QFETCH(QString, greatest);
        QFETCH(QString, prefix);
        QFETCH(QString, next);
        const NextCode::Greatest g = NextCode::parse(greatest);
        QCOMPARE(g.prefix, prefix);
        QCOMPARE(NextCode::format(g.prefix, g.number + 1), next);
    }

    void nextCodeRefusesALetterAfterThePrefix()
    {
        try {
            NextCode::parse(QStringLiteral("ABC123"));
            QFAIL("accepted");
        } catch (const ConversionError& e) {
            QCOMPARE(e.message(), QStringLiteral("'C123' is not a valid integer value"));
        }
    }

    void prices_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<double>("calcula");
        QTest::addColumn<double>("recalcula");
        QTest::newRow("divisor 4") << 10.0 << 3.0 << 4.0 << 7.5 << 7.5;
        QTest::newRow("divisor below 1") << 10.0 << 3.0 << 0.5 << 60.0 << 30.0;
        QTest::newRow("divisor 0 counts as 1") << 10.0 << 3.0 << 0.0 << 30.0 << 30.0;
        QTest::newRow("divisor 1000") << 0.1 << 2.0 << 1000.0 << 0.0002 << 0.0002;
        QTest::newRow("a third") << 1.0 << 2.0 << 3.0 << 2.0 / 3.0 << 2.0 / 3.0;
        // the product held in extended precision: a double product would
        // give 9.9999999999999991e-05
        QTest::newRow("extended product") << 0.01 << 0.03 << 3.0 << 0.0001 << 0.0001;
    }
    void prices()
    {
        QFETCH(double, cost);
        QFETCH(double, multiplier);
        QFETCH(double, divisor);
        QFETCH(double, calcula);
        QFETCH(double, recalcula);
        // exactly: the price is the same double on every workstation
        const double price = Price::calcula(cost, multiplier, divisor);
        const double walked = Price::recalcula(cost, multiplier, divisor);
        QVERIFY2(price == calcula, qPrintable(QString::number(price, 'g', 17)));
        QVERIFY2(walked == recalcula, qPrintable(QString::number(walked, 'g', 17)));
    }

    void minimumCost()
    {
        QVERIFY(Price::custoAbaixoDoMinimo(QStringLiteral("0,00005")));
        QVERIFY(!Price::custoAbaixoDoMinimo(QStringLiteral("0,0001")));
        QVERIFY(!Price::custoAbaixoDoMinimo(QString()));
        QVERIFY(!Price::custoAbaixoDoMinimo(QStringLiteral("abc")));
        QVERIFY(Price::custoAbaixoDoMinimo(QStringLiteral("0")));
        QCOMPARE(Price::mensagemCustoMinimo(),
                 QStringLiteral(
                     "Atenção: O Valor Unitário não pode ser menor que \"R$ 0.0001\",\rFavor Corrigir!"));
    }

    void saleUnit_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("result");
        QTest::newRow("g to ml, sale mg") << "ml"
                                          << "mg"
                                          << "ml";
        QTest::newRow("L, sale empty") << "l"
                                       << ""
                                       << "ml";
        QTest::newRow("ml keeps g") << "ml"
                                    << "g"
                                    << "g";
        QTest::newRow("kg with ml") << "kg"
                                    << "ml"
                                    << "mg";
        QTest::newRow("g with L") << "g"
                                  << "L"
                                  << "mg";
        QTest::newRow("g with empty") << "g"
                                      << ""
                                      << "mg";
        QTest::newRow("g keeps mcg") << "g"
                                     << "mcg"
                                     << "mcg";
        QTest::newRow("G is not g") << "G"
                                    << "ml"
                                    << "ml";
        QTest::newRow("UI untouched") << "UI"
                                      << "ml"
                                      << "ml";
    }
    void saleUnit()
    {
        QFETCH(QString, stock);
        QFETCH(QString, sale);
        QFETCH(QString, result);
        QCOMPARE(Price::unidadeVenda(stock, sale), result);
    }

    void normalizaNome_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("capital first") << "acido ascorbico"
                                       << "Acido ascorbico";
        QTest::newRow("lower case first") << "ACIDO ASCORBICO"
                                          << "Acido ascorbico";
        QTest::newRow("vitamin") << "VITAMINA E"
                                 << "Vitamina E";
        QTest::newRow("only the 10th raised") << "vitamina b complexo"
                                              << "Vitamina B complexo";
        QTest::newRow("short vitamin") << "vitamina"
                                       << "Vitamina";
        QTest::newRow("9th not looked at") << "vitaminado"
                                           << "VitaminadO";
        QTest::newRow("accented capital first") << QStringLiteral("ÁGUA DESTILADA") << "agua destilada";
        QTest::newRow("Éter") << QStringLiteral("Éter") << "eter";
        QTest::newRow("inner accents") << QStringLiteral("Óleo de amêndoas") << "oleo de amendoas";
        QTest::newRow("quote") << QStringLiteral("gota d'água") << "Gota d agua";
        QTest::newRow("digit first") << "5-FLUORURACIL"
                                     << "5-fluoruracil";
        QTest::newRow("È kept") << QStringLiteral("ÈTER") << QStringLiteral("Èter");
        QTest::newRow("Ö kept") << QStringLiteral("Öl") << QStringLiteral("Öl");
        QTest::newRow("leading blanks") << "  acido"
                                        << "  acido";
        QTest::newRow("two blanks after vitamina") << "vitamina  e"
                                                   << "Vitamina  e";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("twice") << "agua destilada"
                               << "Agua destilada";
    }
    void normalizaNome()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(NormalizaNome(in), out);
        QCOMPARE(NormalizaNome(in).size(), in.size());
    }
};

QTEST_GUILESS_MAIN(TestRegistryRules)
#include "tst_registry_rules.moc"
