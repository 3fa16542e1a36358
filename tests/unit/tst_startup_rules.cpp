#include "AcessoText.h"
#include "startup/AccessRights.h"
#include "startup/ClientLibrary.h"
#include "startup/ConnectionMessage.h"
#include "startup/UChKProt.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestStartupRules : public QObject {
    Q_OBJECT
private slots:
    void codificaSenha_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("worked example") << "ABC"
                                        << "BKBCAK";
        QTest::newRow("empty") << ""
                               << "";
        // 'A' = 01000001: rotated 00001010 = 10 -> "AK"
        QTest::newRow("one letter") << "A"
                                    << "AK";
        // '1' = 00110001 -> 10001001 = 137 -> "IJ"
        QTest::newRow("digit") << "1"
                               << "IJ";
        // Ç (199) = 11000111 -> 00111110 = 62 -> "DO"
        QTest::newRow("Windows-1252 code, not Unicode") << QStringLiteral("Ç") << "DO";
        // Stored forms of the suite's users, worked out by hand from the rule.
        QTest::newRow("DEMO") << "DEMO"
                              << "HKGKCKCC";
        QTest::newRow("1234") << "1234"
                              << "KBJJJBIJ";
        QTest::newRow("LETRAS") << "LETRAS"
                                << "JKAKJCKCCKGC";
        // The routine does not upper-case: the login does it before.
        QTest::newRow("lower case") << "abc"
                                    << "BLBDAL";
    }
    void codificaSenha()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const QString code = UChKProt::CodificaSenha(in);
        QCOMPARE(code, out);
        QCOMPARE(code.size(), 2 * in.size());
        for (QChar c : code)
            QVERIFY(c >= QLatin1Char('A') && c <= QLatin1Char('P'));
    }

    void codificaSenhaRefusesLongInputs()
    {
        QCOMPARE(UChKProt::CodificaSenha(QString(31, QLatin1Char('X'))).size(), 62);
        QVERIFY(UChKProt::CodificaSenha(QString(32, QLatin1Char('X'))).isNull());
        QVERIFY(UChKProt::CodificaSenha(QString()).isEmpty());
        QVERIFY(!UChKProt::CodificaSenha(QString()).isNull());
    }

    // ACESSO texts as the suite's user administration writes them: the
    // characters are literal, worked out from the initial's code plus 13
    // (position 2) and plus 29 (position 24).
    void accessRights_data()
    {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("financial");
        // D is 68: 81 'Q' and 97 'a'.
        QTest::newRow("both") << acesso('Q', 'a') << "D" << true << true;
        QTest::newRow("program only") << acesso('Q', ' ') << "D" << true << false;
        QTest::newRow("financial only") << acesso(' ', 'a') << "D" << false << true;
        QTest::newRow("one below each offset") << acesso('P', '`') << "D" << false << false;
        QTest::newRow("one above each offset") << acesso('R', 'b') << "D" << false << false;
        QTest::newRow("offsets swapped") << acesso('a', 'Q') << "D" << false << false;
        QTest::newRow("other initial") << acesso('Q', 'a') << "E" << false << false;
        // L is 76: 89 'Y' and 105 'i'.
        QTest::newRow("initial L") << acesso('Y', 'i') << "L" << true << true;
        QTest::newRow("too short for position 24") << acesso('Q', 'a').left(23) << "D" << true << false;
        QTest::newRow("too short for position 2") << QStringLiteral("x") << "D" << false << false;
        QTest::newRow("empty") << QString() << "D" << false << false;
        // ú is 250: 263 and 279 wrap to 7 and 23.
        QTest::newRow("wraps modulo 256")
            << acesso(QChar(7), QChar(23)) << QStringLiteral("\u00FA") << true << true;
        // The blank is 32: 45 '-' and 61 '='.
        QTest::newRow("blank initial") << acesso('-', ' ') << " " << true << false;
        // Ç is 199 in Windows-1252 (not its Unicode code): 212 'Ô' and 228 'ä'.
        QTest::newRow("Windows-1252 initial")
            << acesso(QChar(0xD4), QChar(0xE4)) << QStringLiteral("Ç") << true << true;
    }
    void accessRights()
    {
        QFETCH(QString, acesso);
        QFETCH(QString, initial);
        QFETCH(bool, program);
        QFETCH(bool, financial);
        QCOMPARE(AccessRights::programa(acesso, initial.at(0)), program);
        QCOMPARE(AccessRights::financeiro(acesso, initial.at(0)), financial);
    }

    // What torvanex-admin writes for a user is the suite's layout.
    void accessTextLayout()
    {
        QCOMPARE(AccessRights::build(QLatin1Char('D'), true, true), acesso('Q', 'a'));
        QCOMPARE(AccessRights::build(QLatin1Char('D'), true, false), acesso('Q', ' '));
        QCOMPARE(AccessRights::build(QLatin1Char('D'), false, true), acesso(' ', 'a'));
    }

    void upperChangesOnlyAtoZ()
    {
        QCOMPARE(AccessRights::upper(QStringLiteral("joão ção 1a")), QStringLiteral("JOãO çãO 1A"));
    }

    void clientLibrary_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("library");
        QTest::newRow("no file") << false << ""
                                 << "gds32.dll";
        QTest::newRow("empty file") << true << ""
                                    << "gds32.dll";
        QTest::newRow("folder without separator") << true << "C:\\Firebird"
                                                  << "C:\\Firebird\\GDS32.DLL";
        QTest::newRow("folder with separator") << true << "C:\\Firebird\\"
                                               << "C:\\Firebird\\GDS32.DLL";
        const QString longFolder = QStringLiteral("C:\\") + QString(120, QLatin1Char('a'));
        QTest::newRow("first 100 characters") << true << longFolder << longFolder.left(100) + "\\GDS32.DLL";
    }
    void clientLibrary()
    {
        QFETCH(bool, exists);
        QFETCH(QString, line);
        QFETCH(QString, library);
        QCOMPARE(ClientLibrary::fromFolderFile(exists, line), library);
    }

    // Only a folder holding a Firebird client's messages and configuration
    // becomes the client's root.
    void clientRoot_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("root");
        QTest::newRow("client root") << QStringList{"firebird.msg", "firebird.conf", "fbtrace.conf"}
                                     << QStringList{"intl", "plugins"} << true;
        QTest::newRow("installation folder")
            << QStringList{"Ovirant", "TORVANEX.INI", "CaminhoGDS.txt"} << QStringList{} << false;
        QTest::newRow("messages only") << QStringList{"firebird.msg"} << QStringList{} << false;
        QTest::newRow("configuration only") << QStringList{"firebird.conf"} << QStringList{} << false;
        QTest::newRow("names that are folders")
            << QStringList{"firebird.msg"} << QStringList{"firebird.conf"} << false;
        QTest::newRow("empty folder") << QStringList{} << QStringList{} << false;
    }
    void clientRoot()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(bool, root);
        QTemporaryDir dir;
        for (const QString& f : files) {
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        for (const QString& f : folders)
            QVERIFY(QDir(dir.path()).mkdir(f));
        QCOMPARE(ClientLibrary::isClientRoot(dir.path()), root);
        QVERIFY(!ClientLibrary::isClientRoot(dir.filePath(QStringLiteral("missing"))));
    }

    void connectionFailureMessage()
    {
        QCOMPARE(MensagemFalhaConexao(QStringLiteral("10.0.0.9"),
                                      QStringLiteral("QSqlError::ConnectionError"),
                                      QStringLiteral("Unable to complete network request")),
                 QStringLiteral("Não foi possível fazer a conexão com o servidor.\r\n"
                                "Certique que o \"Ip: 10.0.0.9\" informado  no arquivo de configuração "
                                "TORVANEX.INI está correto.\r\r\n"
                                "Classe: QSqlError::ConnectionError\r"
                                "Erro: Unable to complete network request"));
    }
};

QTEST_GUILESS_MAIN(TestStartupRules)
#include "tst_startup_rules.moc"
