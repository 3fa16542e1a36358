#include "data/SelectText.h"
#include "platform/Numbers.h"
#include "platform/OperatingSystem.h"
#include "platform/SystemFolder.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void systemPathsMapToTheInstallationFolder()
    {
        QTemporaryDir dir;
        SystemFolder::setRoot(dir.path());
        const QString root = dir.path() + QLatin1Char('/');
        QCOMPARE(SystemFolder::localPath(QStringLiteral("c:\\torvanex\\CaminhoGDS.txt")),
                 root + "CaminhoGDS.txt");
        QCOMPARE(SystemFolder::localPath(QStringLiteral("C:\\TORVANEX\\TUTORIAL.BD")), root + "TUTORIAL.BD");
        // an existing file is found whatever its letter case
        QFile f(root + QStringLiteral("Tutorial.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(SystemFolder::localPath(QStringLiteral("c:\\torvanex\\TUTORIAL.INI")),
                 root + "Tutorial.ini");
        QVERIFY(QDir(root).mkpath(QStringLiteral("Dados")));
        QCOMPARE(SystemFolder::localPath(QStringLiteral("c:\\torvanex\\dados\\x.bd")), root + "Dados/x.bd");
        // other paths keep their place
        QCOMPARE(SystemFolder::localPath(QStringLiteral("C:\\torvanexa\\x")),
                 QStringLiteral("C:/torvanexa/x"));
        SystemFolder::setRoot(QString());
        QVERIFY(SystemFolder::root().endsWith(QLatin1Char('/')));
    }

    void logonNameIsShort()
    {
        QVERIFY(OperatingSystem::logonName().size() <= 49);
        QVERIFY(!OperatingSystem::logonName().isEmpty());
    }

    void executaPrograma()
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pasta com brancos XXXXXX"));
        const QString script = dir.filePath(QStringLiteral("ferramenta.sh"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/saida.txt\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);

        QVERIFY(OperatingSystem::ExecutaPrograma(script, {QStringLiteral("000123")}));
        const auto output = [&] {
            QFile out(dir.filePath(QStringLiteral("saida.txt")));
            return out.open(QIODevice::ReadOnly) ? out.readAll().trimmed() : QByteArray();
        };
        QTRY_COMPARE(output(), QByteArray("000123"));

        const QString longArgument(256 - script.size(), QLatin1Char('x'));
        QCOMPARE(OperatingSystem::commandLine(script, {longArgument}).size(), 257);
        QVERIFY(!OperatingSystem::ExecutaPrograma(script, {longArgument}));
        QVERIFY(!OperatingSystem::ExecutaPrograma(dir.filePath(QStringLiteral("ausente.exe"))));
    }

    void win1252()
    {
        const QByteArray bytes("\x80\xC7\xE3\x41\x93\x9D", 6);
        const QString text = Win1252::decode(bytes);
        QCOMPARE(text, QStringLiteral("€ÇãA“\u009D"));
        QCOMPARE(Win1252::encode(text), bytes);
        QCOMPARE(Win1252::code(QChar(0x4E2D)), -1);
    }

    void selectText()
    {
        const SelectText s = SelectText::parse(
            QStringLiteral("select A.CODIGOCOMP, cast(x as varchar(5)) as \"Preco Unit\", B.ENSAIO, (select "
                           "first 1 t from f) Tel "
                           "from ENSAIOS A, ESPECIFICACOES B WHERE (A.X = 'from') ORDER BY B.ENSAIO"));
        QVERIFY(s.valid);
        QCOMPARE(s.table, QStringLiteral("ENSAIOS"));
        QCOMPARE(s.orderBy, QStringLiteral("ENSAIO"));
        QCOMPARE(s.items.size(), 4);
        QCOMPARE(s.items.at(0).name, QStringLiteral("CODIGOCOMP"));
        QCOMPARE(s.items.at(1).name, QStringLiteral("Preco Unit"));
        QCOMPARE(s.items.at(3).name, QStringLiteral("TEL"));
    }

    void numberFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 1.2345678900000001 << "0.00"
                                      << "1,23";
        QTest::newRow("four decimals, rounded") << 7.49995 << "0.0000"
                                                << "7,5000";
        QTest::newRow("half up on the decimal, not the double") << 2.675 << "0.00"
                                                                << "2,68";
        QTest::newRow("integer digit") << 0.5 << "0.00"
                                       << "0,50";
        QTest::newRow("negative") << -3.14159 << "0.0000"
                                  << "-3,1416";
        QTest::newRow("no group separator") << 12345.6 << "0.00"
                                            << "12345,60";
    }
    void numberFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value, format, QLocale(QLocale::Portuguese, QLocale::Brazil)), text);
    }

    void parseNumbers()
    {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        double v = 0;
        QVERIFY(parseNumber(QStringLiteral("2,5"), br, v));
        QCOMPARE(v, 2.5);
        QVERIFY(parseNumber(QStringLiteral("2.5"), br, v));
        QCOMPARE(v, 2.5);
        QVERIFY(parseNumber(QStringLiteral(" 0,00005 "), br, v));
        QCOMPARE(v, 0.00005);
        QVERIFY(!parseNumber(QStringLiteral("1.234,5"), br, v));
        QVERIFY(!parseNumber(QStringLiteral(""), br, v));
        QVERIFY(!parseNumber(QStringLiteral("abc"), br, v));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
