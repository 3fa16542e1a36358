#include "data/Columns.h"

#include <QDateTime>
#include <QtTest>

namespace {

ColumnInfo column(const char* name, ColumnKind kind, int scale = -1)
{
    ColumnInfo c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.scale = scale;
    return c;
}

RowLayout layout()
{
    return RowLayout({column("CODIGO", ColumnKind::Text), column("NOME", ColumnKind::Text),
                      column("PRECO", ColumnKind::Float, 8), column("DENS", ColumnKind::Float),
                      column("TEMPO", ColumnKind::Integer), column("VAZIO", ColumnKind::Text),
                      column("NULO", ColumnKind::Text), column("VALIDADE", ColumnKind::DateTime),
                      column("FICHA", ColumnKind::Blob), column("BYTES", ColumnKind::Bytes),
                      column("ULTIMO", ColumnKind::Text)});
}

} // namespace

class TestRows : public QObject {
    Q_OBJECT
private slots:
    void packedRowsGiveBackWhatWentIn()
    {
        const RowLayout l = layout();
        const QDateTime when(QDate(2026, 12, 12), QTime(13, 45, 10, 250));
        const std::vector<QVariant> values = {QStringLiteral("000123"),
                                              QStringLiteral("Óleo de amêndoas € d'água"),
                                              1.2345678900000001,
                                              0.95,
                                              42,
                                              QString(""),
                                              QVariant(),
                                              when,
                                              QByteArray("Ficha t\xc3\xa9"
                                                         "cnica"),
                                              QByteArray("\x00\x01\xff", 3),
                                              QStringLiteral("fim")};
        const Row row = Row::fromValues(l, values);
        QCOMPARE(row.value(l, 0), QVariant(QStringLiteral("000123")));
        QCOMPARE(row.value(l, 1).toString(), QStringLiteral("Óleo de amêndoas € d'água"));
        QCOMPARE(row.value(l, 2).toDouble(), 1.23456789); // snapped to the decimal's scale
        QCOMPARE(row.value(l, 3).toDouble(), 0.95);
        QCOMPARE(row.value(l, 4).toInt(), 42);
        QVERIFY(!row.isNull(l, 5));
        QCOMPARE(row.value(l, 5).toString(), QString());
        QVERIFY(row.isNull(l, 6));
        QCOMPARE(row.value(l, 7).toDateTime(), when);
        QCOMPARE(row.value(l, 8).toString(), QStringLiteral("Ficha técnica"));
        QCOMPARE(row.value(l, 9).toByteArray(), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(row.value(l, 10).toString(), QStringLiteral("fim"));
    }

    void settingOneColumnKeepsTheOthers()
    {
        const RowLayout l = layout();
        std::vector<QVariant> values(size_t(l.count()));
        values[0] = QStringLiteral("A");
        values[1] = QStringLiteral("Bê");
        values[10] = QStringLiteral("Z");
        Row row = Row::fromValues(l, values);
        Row copy = row;
        row.setValue(l, 1, QStringLiteral("Cê maior"));
        row.setValue(l, 6, QStringLiteral("agora"));
        row.setValue(l, 0, QVariant());
        QVERIFY(row.isNull(l, 0));
        QCOMPARE(row.value(l, 1).toString(), QStringLiteral("Cê maior"));
        QCOMPARE(row.value(l, 6).toString(), QStringLiteral("agora"));
        QCOMPARE(row.value(l, 10).toString(), QStringLiteral("Z"));
        // the copy shared the buffer and is untouched
        QCOMPARE(copy.value(l, 1).toString(), QStringLiteral("Bê"));
        QVERIFY(copy.isNull(l, 6));
        QVERIFY(!row.sameValue(l, 1, copy));
        QVERIFY(row.sameValue(l, 10, copy));
    }

    // An exact decimal is its count of units of the last place: every digit
    // of NUMERIC(18,8) survives, whatever the value came as.
    void exactDecimalsKeepEveryDigit()
    {
        const RowLayout l({column("PRECO", ColumnKind::Decimal, 8), column("CUSTO", ColumnKind::Decimal, 2),
                           column("NOME", ColumnKind::Text)});
        const Decimal big = *Decimal::parse(QStringLiteral("1234567890.12345678"), QLocale::c());
        Row row = Row::fromValues(l, {QVariant::fromValue(big), 7.125, QStringLiteral("x")});
        QCOMPARE(row.value(l, 0).value<Decimal>().toString(), QStringLiteral("1234567890.12345678"));
        QCOMPARE(row.value(l, 1).value<Decimal>().toString(), QStringLiteral("7.13")); // half away from zero
        // The same value in another form is the same stored value: an
        // unchanged column is not sent.
        Row same = row;
        same.setValue(l, 0, QStringLiteral("1234567890.123456780"));
        QVERIFY(same.sameValue(l, 0, row));
        same.setValue(l, 0, QStringLiteral("1234567890.12345679"));
        QVERIFY(!same.sameValue(l, 0, row));
        same.setValue(l, 1, QVariant::fromValue(*Decimal::parse(QStringLiteral("-0.005"), QLocale::c())));
        QCOMPARE(same.value(l, 1).value<Decimal>().toString(), QStringLiteral("-0.01"));
        QCOMPARE(same.value(l, 2).toString(), QStringLiteral("x"));
    }

    void deferredBlobsStayDeferredUntilSet()
    {
        const RowLayout l = layout();
        Row row = Row::blank(l);
        QVERIFY(row.isNull(l, 8));
        row.setDeferred(l, 8);
        QVERIFY(row.isDeferred(l, 8));
        QVERIFY(!row.isNull(l, 8));
        row.setValue(l, 1, QStringLiteral("outra coluna"));
        QVERIFY(row.isDeferred(l, 8));
        row.setValue(l, 8, QStringLiteral("lida"));
        QVERIFY(!row.isDeferred(l, 8));
        QCOMPARE(row.value(l, 8).toString(), QStringLiteral("lida"));
    }
};

QTEST_GUILESS_MAIN(TestRows)
#include "tst_rows.moc"
