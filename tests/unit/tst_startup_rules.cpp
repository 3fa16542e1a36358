#include "startup/AccessRights.h"
#include "startup/ClientLibrary.h"
#include "startup/ConnectionMessage.h"
#include "startup/UChKProt.h"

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
        QTest::newRow("DEMO") << "DEMO" << UChKProt::CodificaSenha(QStringLiteral("DEMO"));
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

    void accessRights_data()
    {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("financial");
        const QChar d = QLatin1Char('D');
        QTest::newRow("both") << AccessRights::build(d, true, true) << "D" << true << true;
        QTest::newRow("program only") << AccessRights::build(d, true, false) << "D" << true << false;
        QTest::newRow("financial only") << AccessRights::build(d, false, true) << "D" << false << true;
        QTest::newRow("other initial") << AccessRights::build(d, true, true) << "E" << false << false;
        QTest::newRow("too short for position 24")
            << AccessRights::build(d, true, true).left(23) << "D" << true << false;
        QTest::newRow("too short for position 2") << QStringLiteral("x") << "D" << false << false;
        QTest::newRow("empty") << QString() << "D" << false << false;
        // 250 + 13 wraps to 7; 250 + 29 to 23
        QTest::newRow("wraps modulo 256")
            << AccessRights::build(QChar(0xFA), true, true) << QStringLiteral("\u00FA") << true << true;
        QTest::newRow("blank initial")
            << AccessRights::build(QLatin1Char(' '), true, false) << " " << true << false;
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

    void accessTextLayout()
    {
        const QString a = AccessRights::build(QLatin1Char('D'), true, true);
        QCOMPARE(a.size(), 100);
        QCOMPARE(a.at(1).unicode(), char16_t('D' + AccessRights::ProgramOffset));
        QCOMPARE(a.at(23).unicode(), char16_t('D' + AccessRights::FinancialOffset));
        QVERIFY(AccessRights::ProgramOffset != AccessRights::FinancialOffset);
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
