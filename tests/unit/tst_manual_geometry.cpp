#include "manual/ManualGeometry.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <optional>

using ManualGeometry::Values;

Q_DECLARE_METATYPE(Values)

namespace {

Values values(int top, int left, int height, int width)
{
    Values v;
    v.top = top;
    v.left = left;
    v.height = height;
    v.width = width;
    return v;
}

const QByteArray kDefaultFile = "POSICAO E FORMATO DO TUTORIAL\r\n"
                                "=============================\r\n"
                                "MARGEM SUPERIOR.......: 200\r\n"
                                "MARGEM ESQUERDA.......: 300\r\n"
                                "ALTURA................: 272\r\n"
                                "LARGURA...............: 513\r\n";

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestManualGeometry : public QObject {
    Q_OBJECT
private slots:
    void parseValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("zero-padded") << "072" << true << 72;
        QTest::newRow("plain") << "513" << true << 513;
        QTest::newRow("negative padded") << "-005" << true << -5;
        QTest::newRow("plus sign") << "+40" << true << 40;
        QTest::newRow("blanks around") << "  272 " << true << 272;
        QTest::newRow("smallest int") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("largest int") << "2147483647" << true << 2147483647;
        QTest::newRow("past the largest") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("digits then letters") << "72px" << false << 0;
        QTest::newRow("decimal point") << "72.5" << false << 0;
        QTest::newRow("inner blank") << "7 2" << false << 0;
        QTest::newRow("hexadecimal") << "$48" << false << 0;
    }
    void parseValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<int> v = ManualGeometry::parseValue(text);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(*v, value);
    }

    void formatValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "000";
        QTest::newRow("two digits") << 72 << "072";
        QTest::newRow("one digit") << 5 << "005";
        QTest::newRow("three digits") << 513 << "513";
        QTest::newRow("four digits") << 1234 << "1234";
        QTest::newRow("negative") << -5 << "-005";
        QTest::newRow("negative two digits") << -72 << "-072";
        QTest::newRow("negative four digits") << -1234 << "-1234";
        QTest::newRow("smallest int") << int(-2147483647 - 1) << "-2147483648";
    }
    void formatValue()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(ManualGeometry::formatValue(value), text);
        QCOMPARE(ManualGeometry::parseValue(text), std::optional<int>(value));
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Values>("expected");
        QTest::newRow("the default file") << kDefaultFile << Values();
        QTest::newRow("zero-padded and negative")
            << QByteArray("POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n"
                          "MARGEM SUPERIOR.......: 072\r\nMARGEM ESQUERDA.......: -008\r\n"
                          "ALTURA................: 400\r\nLARGURA...............: 1024\r\n")
            << values(72, -8, 400, 1024);
        QTest::newRow("LF only, no last line end")
            << QByteArray("MARGEM SUPERIOR.......: 010\nMARGEM ESQUERDA.......: 020\n"
                          "ALTURA................: 300\nLARGURA...............: 600")
            << values(10, 20, 300, 600);
        QTest::newRow("lines in any order, unknown lines ignored")
            << QByteArray("LARGURA...............: 700\r\nqualquer coisa\r\n\r\n"
                          "ALTURA................: 350\r\nMARGEM SUPERIOR.......: 001\r\n")
            << values(1, 300, 350, 700);
        QTest::newRow("a later line of a key wins")
            << QByteArray("MARGEM SUPERIOR.......: 050\r\nMARGEM SUPERIOR.......: 060\r\n")
            << values(60, 300, 272, 513);
        QTest::newRow("missing value lines keep their defaults")
            << QByteArray("POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n"
                          "ALTURA................: 500\r\n")
            << values(200, 300, 500, 513);
        QTest::newRow("empty file") << QByteArray() << Values();
        QTest::newRow("a value that is no integer keeps its default")
            << QByteArray("MARGEM SUPERIOR.......: abc\r\nMARGEM ESQUERDA.......: 12,5\r\n"
                          "ALTURA................: \r\nLARGURA...............: 640\r\n")
            << values(200, 300, 272, 640);
        QTest::newRow("a key line cut short keeps its default")
            << QByteArray("MARGEM SUPERIOR.......:\r\n") << Values();
        // the key is the first 23 characters exactly; the value starts at the 25th
        QTest::newRow("one dot short is no key") << QByteArray("MARGEM SUPERIOR......: 072\r\n") << Values();
        QTest::newRow("lower case is no key") << QByteArray("margem superior.......: 072\r\n") << Values();
        QTest::newRow("the 24th character is skipped whatever it is")
            << QByteArray("MARGEM SUPERIOR.......:0072\r\n") << values(72, 300, 272, 513);
        QTest::newRow("blanks after the value")
            << QByteArray("LARGURA...............: 600   \r\n") << values(200, 300, 272, 600);
    }
    void parse()
    {
        QFETCH(QByteArray, file);
        QFETCH(Values, expected);
        const Values v = ManualGeometry::parse(file);
        QCOMPARE(v.top, expected.top);
        QCOMPARE(v.left, expected.left);
        QCOMPARE(v.height, expected.height);
        QCOMPARE(v.width, expected.width);
    }

    void format()
    {
        QCOMPARE(ManualGeometry::format(Values()), kDefaultFile);
        const QByteArray text = ManualGeometry::format(values(72, -5, 1234, 0));
        const QList<QByteArray> lines = text.split('\n');
        QCOMPARE(lines.size(), 7); // six lines, each ending with CR LF
        QVERIFY(lines.last().isEmpty());
        for (int i = 0; i < 6; ++i)
            QVERIFY(lines.at(i).endsWith('\r'));
        QCOMPARE(lines.at(2), QByteArray("MARGEM SUPERIOR.......: 072\r"));
        QCOMPARE(lines.at(3), QByteArray("MARGEM ESQUERDA.......: -005\r"));
        QCOMPARE(lines.at(4), QByteArray("ALTURA................: 1234\r"));
        QCOMPARE(lines.at(5), QByteArray("LARGURA...............: 000\r"));
        for (int i = 2; i < 6; ++i) {
            QCOMPARE(lines.at(i).indexOf(':'), ManualGeometry::KeyLength - 1);
            QCOMPARE(lines.at(i).at(ManualGeometry::KeyLength), ' ');
        }
        QCOMPARE(ManualGeometry::parse(text), values(72, -5, 1234, 0));
    }

    void half_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("half");
        QTest::newRow("513: exact half goes down to the even 256") << 513 << 256;
        QTest::newRow("515: exact half goes up to the even 258") << 515 << 258;
        QTest::newRow("512") << 512 << 256;
        QTest::newRow("514") << 514 << 257;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("3") << 3 << 2;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-3") << -3 << -2;
        QTest::newRow("-5") << -5 << -2;
    }
    void half()
    {
        QFETCH(int, width);
        QFETCH(int, half);
        QCOMPARE(ManualGeometry::half(width), half);
    }

    void fitKeepsTheWindowOnTheScreen_data()
    {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<Values>("fitted");
        const QRect screen(0, 0, 1280, 984); // below it, the task bar
        const QRect second(1920, 0, 1024, 768);
        // top, left, height, width
        QTest::newRow("inside: unchanged")
            << values(200, 300, 272, 513) << screen << values(200, 300, 272, 513);
        QTest::newRow("a file with 100000: the whole area")
            << values(100000, 100000, 100000, 100000) << screen << values(0, 0, 984, 1280);
        QTest::newRow("negative position: back to the edges")
            << values(-50, -4000, 272, 513) << screen << values(0, 0, 272, 513);
        QTest::newRow("past the right and bottom edges: moved back")
            << values(900, 1000, 272, 513) << screen << values(712, 767, 272, 513);
        QTest::newRow("taller than the area")
            << values(10, 10, 2000, 513) << screen << values(0, 10, 984, 513);
        QTest::newRow("negative size: the minimum")
            << values(200, 300, -272, 0) << screen << values(200, 300, 180, 200);
        QTest::newRow("a screen to the right of the first")
            << values(-10, 1800, 272, 513) << second << values(0, 1920, 272, 513);
        QTest::newRow("extremes of the file's numbers")
            << values(INT_MIN, INT_MAX, INT_MAX, INT_MIN) << screen << values(0, 1080, 984, 200);
    }
    void fitKeepsTheWindowOnTheScreen()
    {
        QFETCH(Values, stored);
        QFETCH(QRect, available);
        QFETCH(Values, fitted);
        const Values f = ManualGeometry::fit(stored, available, QSize(200, 180));
        QCOMPARE(f, fitted);
        QVERIFY(available.contains(QRect(f.left, f.top, f.width, f.height)));
    }

    void loadCreatesTheDefaultFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tutorial.ini"));
        QCOMPARE(ManualGeometry::load(path), Values());
        QCOMPARE(readAll(path), kDefaultFile);
        // an existing file is read, not replaced
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ALTURA................: 301\r\n");
        f.close();
        QCOMPARE(ManualGeometry::load(path), values(200, 300, 301, 513));
        QCOMPARE(readAll(path), QByteArray("ALTURA................: 301\r\n"));
    }

    void saveRewritesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tutorial.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(500, 'x'));
        f.close();
        ManualGeometry::save(path, values(72, 10, 300, 600));
        QCOMPARE(readAll(path), ManualGeometry::format(values(72, 10, 300, 600)));
        QCOMPARE(ManualGeometry::load(path), values(72, 10, 300, 600));
    }

    void unwritableFile()
    {
        QTemporaryDir dir;
        const QString missingFolder = dir.filePath(QStringLiteral("sem-pasta/Tutorial.ini"));
        // opening: the defaults, and nothing stops
        QCOMPARE(ManualGeometry::load(missingFolder), Values());
        QVERIFY(!QFile::exists(missingFolder));
        // closing: an error for the general error report
        try {
            ManualGeometry::save(missingFolder, Values());
            QFAIL("no error for a missing folder");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo")),
                     qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("Tutorial.ini")));
        }
        // a folder where the file should be
        const QString folder = dir.filePath(QStringLiteral("Tutorial.ini"));
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(ManualGeometry::load(folder), Values());
        QVERIFY_THROWS_EXCEPTION(AppError, ManualGeometry::save(folder, Values()));
    }
};

QTEST_GUILESS_MAIN(TestManualGeometry)
#include "tst_manual_geometry.moc"
