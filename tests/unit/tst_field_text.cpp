#include "data/FieldText.h"
#include "platform/AppError.h"

#include <QDateTime>
#include <QtTest>

Q_DECLARE_METATYPE(ColumnKind)

namespace {

ColumnInfo column(ColumnKind kind, int scale = -1, int size = 0)
{
    ColumnInfo c;
    c.kind = kind;
    c.scale = scale;
    c.size = size;
    return c;
}

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

} // namespace

class TestFieldText : public QObject {
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<ColumnKind>("kind");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("displayFormat");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const QDate day(2024, 3, 5);
        QTest::newRow("decimal at its scale")
            << ColumnKind::Float << 8 << "" << QVariant(1.23456789) << "1,23456789";
        QTest::newRow("decimal without trailing zeros")
            << ColumnKind::Float << 8 << "" << QVariant(0.1) << "0,1";
        QTest::newRow("no group separator") << ColumnKind::Float << 2 << "" << QVariant(1234.5) << "1234,5";
        QTest::newRow("minus zero") << ColumnKind::Float << 8 << "" << QVariant(-0.000000001) << "0";
        QTest::newRow("float") << ColumnKind::Float << -1 << "" << QVariant(2.5) << "2,5";
        QTest::newRow("display format") << ColumnKind::Float << 8 << "0.00" << QVariant(0.1) << "0,10";
        QTest::newRow("integer") << ColumnKind::Integer << -1 << "" << QVariant(42) << "42";
        QTest::newRow("integer with format")
            << ColumnKind::Integer << -1 << "0.00" << QVariant(42) << "42,00";
        QTest::newRow("midnight shows the day")
            << ColumnKind::DateTime << -1 << "" << QVariant(QDateTime(day, QTime(0, 0))) << "05/03/2024";
        QTest::newRow("date and time") << ColumnKind::DateTime << -1 << ""
                                       << QVariant(QDateTime(day, QTime(14, 30, 5))) << "05/03/2024 14:30:05";
        QTest::newRow("date") << ColumnKind::Date << -1 << "" << QVariant(day) << "05/03/2024";
        QTest::newRow("time") << ColumnKind::Time << -1 << "" << QVariant(QTime(8, 0)) << "08:00:00";
        QTest::newRow("null") << ColumnKind::Float << 8 << "0.00" << QVariant() << "";
    }
    void format()
    {
        QFETCH(ColumnKind, kind);
        QFETCH(int, scale);
        QFETCH(QString, displayFormat);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(FieldText::format(column(kind, scale), value, displayFormat, kBrazil), text);
    }

    void parse_data()
    {
        QTest::addColumn<ColumnKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("text cut to its size") << ColumnKind::Text << "abcdef" << QVariant("abc") << "";
        QTest::newRow("blank text stays") << ColumnKind::Text << " " << QVariant(" ") << "";
        QTest::newRow("integer") << ColumnKind::Integer << " 12 " << QVariant(12LL) << "";
        QTest::newRow("blank number is null") << ColumnKind::Integer << "  " << QVariant() << "";
        QTest::newRow("not an integer")
            << ColumnKind::Integer << "1,5" << QVariant() << "'1,5' is not a valid integer value";
        QTest::newRow("comma") << ColumnKind::Float << "2,5" << QVariant(2.5) << "";
        QTest::newRow("point") << ColumnKind::Float << "2.5" << QVariant(2.5) << "";
        QTest::newRow("not a number")
            << ColumnKind::Float << "2,5,1" << QVariant() << "'2,5,1' is not a valid floating point value";
        QTest::newRow("day") << ColumnKind::DateTime << "05/03/2024"
                             << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "";
        QTest::newRow("day and time") << ColumnKind::DateTime << "05/03/2024 14:30"
                                      << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))) << "";
        QTest::newRow("not a date") << ColumnKind::Date << "31/02/2024" << QVariant()
                                    << "'31/02/2024' is not a valid date and time";
    }
    void parse()
    {
        QFETCH(ColumnKind, kind);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        try {
            const QVariant parsed = FieldText::parse(column(kind, -1, 3), text, kBrazil);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(parsed.isNull(), value.isNull());
            QCOMPARE(parsed, value);
        } catch (const ConversionError& e) {
            QCOMPARE(e.message(), error);
        }
    }
};

QTEST_GUILESS_MAIN(TestFieldText)
#include "tst_field_text.moc"
