#include "data/FieldText.h"
#include "data/ValueLimits.h"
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

QVariant exact(const char* text)
{
    return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text), QLocale::c()));
}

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
        QTest::newRow("exact decimal of 18 digits, edited")
            << ColumnKind::Decimal << 8 << "" << exact("1234567890.12345678") << "1234567890,12345678";
        QTest::newRow("exact decimal without trailing zeros")
            << ColumnKind::Decimal << 8 << "" << exact("7.50000000") << "7,5";
        QTest::newRow("exact decimal, four places shown")
            << ColumnKind::Decimal << 8 << "0.0000" << exact("1234567890.12345678") << "1234567890,1235";
        QTest::newRow("exact decimal, two places round up")
            << ColumnKind::Decimal << 8 << "0.00" << exact("9999999.99999999") << "10000000,00";
        QTest::newRow("exact decimal, groups of thousands")
            << ColumnKind::Decimal << 8 << "#,##0.00" << exact("1234567.891") << "1.234.567,89";
        QTest::newRow("exact decimal rounding to zero shows no sign")
            << ColumnKind::Decimal << 8 << "0.00" << exact("-0.00000001") << "0,00";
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
        QTest::newRow("empty text is no value") << ColumnKind::Text << "" << QVariant() << "";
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

    // A typed number is read exactly, rounded half away from zero to the
    // column's places; one too large for any decimal goes on as a double,
    // for the column's limits to refuse.
    void exactDecimalsAreReadAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("18 digits, comma") << "1234567890,12345678"
                                          << "1234567890.12345678"
                                          << "";
        QTest::newRow("point") << "2.5"
                               << "2.50000000"
                               << "";
        QTest::newRow("a ninth place rounds") << "0,123456785"
                                              << "0.12345679"
                                              << "";
        QTest::newRow("negative") << "-0,00000001"
                                  << "-0.00000001"
                                  << "";
        QTest::newRow("blank is null") << "  "
                                       << ""
                                       << "";
        QTest::newRow("not a number") << "2,5,1"
                                      << ""
                                      << "'2,5,1' is not a valid floating point value";
        QTest::newRow("past any decimal") << "99999999999999999999"
                                          << "1e+20"
                                          << "";
    }
    void exactDecimalsAreReadAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        try {
            const QVariant v = FieldText::parse(column(ColumnKind::Decimal, 8, 18), typed, kBrazil);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            if (v.typeId() == qMetaTypeId<Decimal>())
                QCOMPARE(v.value<Decimal>().toString(), stored);
            else
                QCOMPARE(v.isNull() ? QString() : QString::number(v.toDouble()), stored);
        } catch (const ConversionError& e) {
            QCOMPARE(e.message(), error);
        }
    }

    void valueLimits_data()
    {
        QTest::addColumn<ColumnKind>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        const QString control =
            QStringLiteral("O texto contém um caractere de controle (tabulação, quebra de linha ou outro "
                           "caractere invisível), "
                           "que não pode ser gravado neste campo. Apague-o e digite o texto de novo.");
        const auto character = [](const QString& c) {
            return QStringLiteral("O caractere \"%1\" não pode ser gravado: o cadastro aceita apenas letras, "
                                  "números e sinais do alfabeto latino. Retire-o do texto.")
                .arg(c);
        };
        const auto text = [](const QString& t) { return QVariant(t); };
        QTest::newRow("accents and the euro sign") << ColumnKind::Text << 40 << -1 << text("Ácido €ŠŸ") << "";
        QTest::newRow("Greek omega") << ColumnKind::Text << 40 << -1 << text("Ω") << character("Ω");
        QTest::newRow("Chinese") << ColumnKind::Text << 40 << -1 << text("a中") << character("中");
        QTest::newRow("emoji, shown whole")
            << ColumnKind::Text << 40 << -1 << text(QStringLiteral("x\U0001F600")) << character("\U0001F600");
        QTest::newRow("a C1 control")
            << ColumnKind::Text << 40 << -1 << text(QStringLiteral("a\u0081")) << control;
        QTest::newRow("bell") << ColumnKind::Text << 40 << -1 << text("a\ab") << control;
        QTest::newRow("nul") << ColumnKind::Text << 40 << -1 << text(QString(QChar(0))) << control;
        QTest::newRow("line breaks of a page") << ColumnKind::Blob << 0 << -1 << text("a\r\n\tb") << "";
        QTest::newRow("cost at its largest")
            << ColumnKind::Float << 15 << 8 << QVariant(9999999.99999999) << "";
        QTest::newRow("cost of eight digits")
            << ColumnKind::Float << 15 << 8 << QVariant(12345678.5)
            << "O valor 12345678,5 é grande demais para este campo, que aceita no máximo 7 dígitos antes da "
               "vírgula.";
        QTest::newRow("rounding to the scale makes eight digits")
            << ColumnKind::Float << 13 << 8 << QVariant(-99999.999999999)
            << "O valor -99999,999999999 é grande demais para este campo, que aceita no máximo 5 dígitos "
               "antes "
               "da vírgula.";
        QTest::newRow("twenty digits") << ColumnKind::Float << 18 << 8 << QVariant(99999999999999999999.0)
                                       << "O valor 100000000000000000000 é grande demais para este campo, "
                                          "que aceita no máximo 10 dígitos "
                                          "antes da vírgula.";
        QTest::newRow("unknown precision: the 64-bit storage")
            << ColumnKind::Float << 0 << 8 << QVariant(92233720369.0)
            << "O valor 92233720369 é grande demais para este campo, que aceita no máximo 10 dígitos antes "
               "da "
               "vírgula.";
        QTest::newRow("unknown precision, within the storage")
            << ColumnKind::Float << 0 << 8 << QVariant(92233720368.0) << "";
        QTest::newRow("a computed infinity")
            << ColumnKind::Float << 0 << -1 << QVariant(qInf()) << "O valor não é um número válido.";
        QTest::newRow("whole number of nine digits")
            << ColumnKind::Integer << 9 << -1 << QVariant(999999999) << "";
        QTest::newRow("whole number of ten digits")
            << ColumnKind::Integer << 9 << -1 << QVariant(1000000000LL)
            << "O valor 1000000000 é grande demais para este campo, que aceita no máximo 9 dígitos.";
        QTest::newRow("no value") << ColumnKind::Float << 15 << 8 << QVariant() << "";
        // Exact decimals are checked on their digits, not on a double's.
        const QString tenDigits = QStringLiteral(
            "é grande demais para este campo, que aceita no máximo 10 dígitos antes da vírgula.");
        QTest::newRow("exact: NUMERIC(18,8) at its largest")
            << ColumnKind::Decimal << 18 << 8 << exact("9999999999.99999999") << "";
        QTest::newRow("exact: one unit of the last place more")
            << ColumnKind::Decimal << 18 << 8 << exact("10000000000") << "O valor 10000000000 " + tenDigits;
        QTest::newRow("exact: a typed ninth place rounds past it")
            << ColumnKind::Decimal << 18 << 8 << QVariant(QStringLiteral("9999999999.999999995"))
            << "O valor 9999999999,999999995 " + tenDigits;
        QTest::newRow("exact: past the 64-bit storage") << ColumnKind::Decimal << 18 << 8 << QVariant(1e20)
                                                        << "O valor 100000000000000000000 " + tenDigits;
        QTest::newRow("exact: NUMERIC(15,8) at its largest")
            << ColumnKind::Decimal << 15 << 8 << exact("9999999.99999999") << "";
        QTest::newRow("exact: an infinity")
            << ColumnKind::Decimal << 18 << 8 << QVariant(qInf()) << "O valor não é um número válido.";
    }
    void valueLimits()
    {
        QFETCH(ColumnKind, kind);
        QFETCH(int, size);
        QFETCH(int, scale);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        QCOMPARE(ValueLimits::problem(column(kind, scale, size), value, kBrazil), refusal);
    }

    void singleLineEditorsTakeNoControlCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "Oleo de cravo" << false;
        QTest::newRow("tab") << "Oleo\tde cravo" << true;
        QTest::newRow("line feed") << "Oleo\nde cravo" << true;
        QTest::newRow("carriage return") << "Oleo de cravo\r" << true;
        QTest::newRow("omega") << "Oleo Ω" << true;
    }
    void singleLineEditorsTakeNoControlCharacter()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QCOMPARE(!ValueLimits::singleLineProblem(text).isEmpty(), refused);
    }
};

QTEST_GUILESS_MAIN(TestFieldText)
#include "tst_field_text.moc"
