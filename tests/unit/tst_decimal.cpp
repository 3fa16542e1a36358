#include "platform/Decimal.h"
#include "platform/Numbers.h"

#include <QtTest>

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

Decimal dec(qint64 unscaled, int scale)
{
    return *Decimal::fromUnscaled(unscaled, scale);
}

} // namespace

class TestDecimal : public QObject {
    Q_OBJECT
private slots:
    // An empty result is a refused text.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale"); // -1: as many places as typed
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("comma") << "2,5" << -1 << "2.5" << false;
        QTest::newRow("point") << "2.5" << -1 << "2.5" << false;
        QTest::newRow("blanks around") << " 0,00005 " << -1 << "0.00005" << false;
        QTest::newRow("trailing zeros kept") << "1,50" << -1 << "1.50" << false;
        QTest::newRow("negative") << "-0,00000001" << -1 << "-0.00000001" << false;
        QTest::newRow("plus sign") << "+7" << -1 << "7" << false;
        QTest::newRow("leading zeros") << "000012,3" << -1 << "12.3" << false;
        QTest::newRow("no integer digit") << ",5" << -1 << "0.5" << false;
        QTest::newRow("no fraction digit") << "5," << -1 << "5" << false;
        QTest::newRow("negative zero") << "-0,000" << -1 << "0.000" << false;
        QTest::newRow("18 digits exact") << "1234567890,12345678" << 8 << "1234567890.12345678" << false;
        QTest::newRow("greatest at 8 places") << "9999999999,99999999" << 8 << "9999999999.99999999" << false;
        QTest::newRow("widened to the scale") << "3" << 8 << "3.00000000" << false;
        QTest::newRow("rounded half up") << "0,125" << 2 << "0.13" << false;
        QTest::newRow("rounded half away from zero") << "-0,125" << 2 << "-0.13" << false;
        QTest::newRow("below half") << "0,12499999999" << 2 << "0.12" << false;
        QTest::newRow("rounding carries") << "9,999" << 2 << "10.00" << false;
        QTest::newRow("more than 18 places rounded")
            << "0,1234567890123456789" << -1 << "0.123456789012345679" << false;
        QTest::newRow("exponent") << "1e-08" << 8 << "0.00000001" << false;
        QTest::newRow("positive exponent") << "1.5E3" << -1 << "1500" << false;
        QTest::newRow("largest 64-bit") << "92233720368,54775807" << 8 << "92233720368.54775807" << false;
        QTest::newRow("one past the 64-bit range") << "92233720368,54775808" << 8 << "" << true;
        QTest::newRow("rounding past the range") << "9223372036854775807,5" << 0 << "" << true;
        QTest::newRow("far too large") << "100000000000000000000" << 0 << "" << true;
        QTest::newRow("widening past the range") << "100000000000" << 8 << "" << true;
        QTest::newRow("two separators") << "1.234,5" << -1 << "" << false;
        QTest::newRow("group separators") << "1.234.567" << -1 << "" << false;
        QTest::newRow("empty") << "" << -1 << "" << false;
        QTest::newRow("sign only") << "-" << -1 << "" << false;
        QTest::newRow("letters") << "abc" << -1 << "" << false;
        QTest::newRow("trailing letters") << "12abc" << -1 << "" << false;
        QTest::newRow("blank inside") << "1 234" << -1 << "" << false;
        QTest::newRow("exponent without digits") << "1e" << -1 << "" << false;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, scale);
        QFETCH(QString, result);
        QFETCH(bool, outOfRange);
        bool tooLarge = !outOfRange;
        const std::optional<Decimal> d = scale < 0 ? Decimal::parse(text, kBrazil, &tooLarge)
                                                   : Decimal::parse(text, kBrazil, scale, &tooLarge);
        QCOMPARE(d ? d->toString() : QString(), result);
        QCOMPARE(tooLarge, outOfRange);
    }

    void displayFormats_data()
    {
        QTest::addColumn<qint64>("unscaled");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("two places") << qint64(123456789) << 8 << "0.00"
                                    << "1,23";
        QTest::newRow("four places, rounded") << qint64(749995) << 5 << "0.0000"
                                              << "7,5000";
        QTest::newRow("half up") << qint64(2675) << 3 << "0.00"
                                 << "2,68";
        QTest::newRow("integer digit") << qint64(5) << 1 << "0.00"
                                       << "0,50";
        QTest::newRow("negative") << qint64(-314159) << 5 << "0.0000"
                                  << "-3,1416";
        QTest::newRow("negative rounding to zero") << qint64(-1) << 8 << "0.00"
                                                   << "0,00";
        QTest::newRow("no group separator") << qint64(123456) << 1 << "0.00"
                                            << "12345,60";
        QTest::newRow("group separators") << qint64(123456789012345678) << 8 << "#,##0.00"
                                          << "1.234.567.890,12";
        QTest::newRow("groups of a small number") << qint64(999) << 0 << "#,##0.00"
                                                  << "999,00";
        QTest::newRow("eight places, exact") << qint64(999999999999999999) << 8 << "0.00000000"
                                             << "9999999999,99999999";
        QTest::newRow("18 digits rounded to two") << qint64(999999999999999999) << 8 << "#,##0.00"
                                                  << "10.000.000.000,00";
        QTest::newRow("largest value, more places than it has") << Decimal::MaxUnscaled << 0 << "0.00"
                                                                << "9223372036854775807,00";
        QTest::newRow("no places") << qint64(25) << 1 << "0"
                                   << "3";
        QTest::newRow("optional places dropped") << qint64(150) << 2 << "0.##"
                                                 << "1,5";
        QTest::newRow("optional places after required") << qint64(1000) << 3 << "0.0#"
                                                        << "1,0";
        QTest::newRow("optional places used") << qint64(12345) << 4 << "0.00##"
                                              << "1,2345";
        QTest::newRow("minimum integer digits") << qint64(7) << 0 << "000"
                                                << "007";
    }
    void displayFormats()
    {
        QFETCH(qint64, unscaled);
        QFETCH(int, scale);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(dec(unscaled, scale).format(format, kBrazil), text);
    }

    // Where a double holds the value closely enough, the exact decimal shows
    // what the dataset's display of the double shows today.
    void displayFormatsMatchTheFormatsOfDoubles_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        for (const char* f : {"0.00", "0.0000", "#,##0.00", "0.00000000", "0"}) {
            for (double v : {1.2345678900000001, 7.49995, 2.675, 0.5, -3.14159, 12345.6, 0.0, -0.004,
                             1234567.891, 0.00000001, 99.995, -2.5})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f)).arg(v)))
                    << v << QString::fromLatin1(f);
        }
    }
    void displayFormatsMatchTheFormatsOfDoubles()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        const std::optional<Decimal> d = Decimal::fromDouble(value, 8);
        QVERIFY(d);
        QCOMPARE(d->format(format, kBrazil), formatNumber(value, format, kBrazil));
    }

    void editText_data()
    {
        QTest::addColumn<qint64>("unscaled");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing zeros dropped") << qint64(150000000) << 8 << "1,5";
        QTest::newRow("whole number") << qint64(300000000) << 8 << "3";
        QTest::newRow("zero") << qint64(0) << 8 << "0";
        QTest::newRow("smallest step") << qint64(-1) << 8 << "-0,00000001";
        QTest::newRow("no group separators") << qint64(123456789012345678) << 8 << "1234567890,12345678";
    }
    void editText()
    {
        QFETCH(qint64, unscaled);
        QFETCH(int, scale);
        QFETCH(QString, text);
        QCOMPARE(dec(unscaled, scale).toEditText(kBrazil), text);
        // the edit text reads back as the same value
        QCOMPARE(*Decimal::parse(text, kBrazil, scale), dec(unscaled, scale));
    }

    void rescale_data()
    {
        QTest::addColumn<qint64>("unscaled");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("result");
        QTest::newRow("widen") << qint64(15) << 1 << 4 << "1.5000";
        QTest::newRow("narrow, half up") << qint64(12345) << 4 << 3 << "1.235";
        QTest::newRow("narrow, half away from zero") << qint64(-12345) << 4 << 3 << "-1.235";
        QTest::newRow("narrow, below half") << qint64(12344) << 4 << 3 << "1.234";
        QTest::newRow("narrow to whole") << qint64(-5) << 1 << 0 << "-1";
        QTest::newRow("18 places to none") << qint64(500000000000000000) << 18 << 0 << "1";
        QTest::newRow("widen past the range") << qint64(999999999999999999) << 8 << 10 << "";
        QTest::newRow("the largest value stays") << Decimal::MaxUnscaled << 0 << 0 << "9223372036854775807";
        QTest::newRow("scale out of bounds") << qint64(1) << 0 << 19 << "";
    }
    void rescale()
    {
        QFETCH(qint64, unscaled);
        QFETCH(int, scale);
        QFETCH(int, to);
        QFETCH(QString, result);
        const std::optional<Decimal> d = dec(unscaled, scale).rescaled(to);
        QCOMPARE(d ? d->toString() : QString(), result);
    }

    void construction()
    {
        QVERIFY(!Decimal::fromUnscaled(std::numeric_limits<qint64>::min(), 0));
        QVERIFY(!Decimal::fromUnscaled(1, 19));
        QVERIFY(!Decimal::fromUnscaled(1, -1));
        QCOMPARE(Decimal().toString(), QStringLiteral("0"));
        QCOMPARE(Decimal::fromInteger(-42).toString(), QStringLiteral("-42"));
    }

    void comparison()
    {
        QVERIFY(dec(15, 1) == dec(150, 2));
        QVERIFY(dec(15, 1) != dec(151, 2));
        QVERIFY(dec(-1, 8) < dec(0, 0));
        QVERIFY(dec(Decimal::MaxUnscaled, 0) > dec(Decimal::MaxUnscaled, 18));
        QVERIFY(dec(-Decimal::MaxUnscaled, 0) < dec(-Decimal::MaxUnscaled, 1));
        QVERIFY(dec(2, 0) >= dec(2000, 3));
        QVERIFY(dec(1999, 3) <= dec(2, 0));
        QCOMPARE(dec(1, 0).compare(dec(1, 0)), 0);
    }

    void doubles_data()
    {
        QTest::addColumn<qint64>("unscaled");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("value");
        QTest::newRow("small") << qint64(123456789) << 8 << 1.23456789;
        QTest::newRow("the smallest step") << qint64(-1) << 8 << -0.00000001;
        QTest::newRow("18 digits") << qint64(123456789012345678) << 8 << 1234567890.12345678;
        QTest::newRow("18 nines") << qint64(999999999999999999) << 8 << 9999999999.99999999;
        QTest::newRow("zero") << qint64(0) << 4 << 0.0;
    }
    void doubles()
    {
        QFETCH(qint64, unscaled);
        QFETCH(int, scale);
        QFETCH(double, value);
        const Decimal d = dec(unscaled, scale);
        QCOMPARE(d.toDouble(), value); // the nearest double, as the compiler reads the literal
        if (std::abs(unscaled) < (qint64(1) << 53))
            QCOMPARE(*Decimal::fromDouble(value, scale), d);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("result");
        QTest::newRow("noise of a double dropped") << 1.2345678900000001 << 8 << "1.23456789";
        QTest::newRow("the decimal the double stands for") << 2.675 << 2 << "2.68";
        QTest::newRow("negative") << -2.5 << 0 << "-3";
        QTest::newRow("tiny") << 1e-08 << 8 << "0.00000001";
        QTest::newRow("below the last place") << 4e-09 << 8 << "0.00000000";
        QTest::newRow("too large") << 1e20 << 0 << "";
        QTest::newRow("not a number") << std::nan("") << 2 << "";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << "";
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(int, scale);
        QFETCH(QString, result);
        const std::optional<Decimal> d = Decimal::fromDouble(value, scale);
        QCOMPARE(d ? d->toString() : QString(), result);
    }

    void variants()
    {
        Decimal::registerConverters();
        const QVariant v = QVariant::fromValue(dec(-150, 2));
        QCOMPARE(v.toDouble(), -1.5);
        QCOMPARE(v.toString(), QStringLiteral("-1.50"));
        QVERIFY(v == QVariant::fromValue(dec(-15, 1)));
        QVERIFY(v != QVariant::fromValue(dec(-151, 2)));
    }
};

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
