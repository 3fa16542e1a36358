#include "RecordingMessageBoxes.h"
#include "TestDatabase.h"
#include "data/CentralConnection.h"
#include "data/DataModules.h"

#include <QFile>
#include <QtTest>

class TestDataModules : public QObject {
    Q_OBJECT
private slots:
    void everyChainOpensWithItsCommandText()
    {
        TestDatabase db;
        TDM dm(TestDatabase::serverAddress());
        TDM2 dm2(TestDatabase::serverAddress());
        QVERIFY(dm.sqlcon1->isOpen());
        QVERIFY(dm2.SQLConnection1->isOpen());
        QCOMPARE(dm.sqlcon1->database(), TestDatabase::serverAddress() + QLatin1Char(':') + db.path());

        struct Expect {
            const char* name;
            const char* sql;
        };
        const Expect tdm[] = {
            {"CompNome", "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN order by COMPONENTE"},
            {"Sinonimos", "select APELIDO, CODIGO, GRUPO from SINONIMO"},
            {"SinoNome", "select APELIDO, CODIGO, GRUPO from SINONIMO"},
            {"Incompat", "select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT"},
            {"ItensAss", "select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS "
                         "from ITENSASS"},
            {"CorCap", "select COR from CORCAP order by COR"},
            {"Unidades", "select UNIDADE from UNIDADES order by UNIDADE"},
            {"Usuarios", "select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, "
                         "DEFVIDEOZENIQ from USUARIOS order by USUARIO"},
            {"Estacoes", "select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, "
                         "CAMINHOOM, CAMINHOECF, CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, "
                         "ROTULO4, ROTULO5, ROTULO6, USUARIO from ESTACOES order by ESTACAO"},
            {"TipoRec", "select CODIGO, DESCRICAO from TIPOREC order by DESCRICAO"},
            {"Ensaios",
             "select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO from ENSAIOS A, ESPECIFICACOES B "
             "WHERE (A.CODIGOCOMP = '000005') AND (A.CODIGOESPEC=B.CODIGOESPEC) ORDER BY B.ENSAIO"},
        };
        for (const Expect& e : tdm) {
            auto* ds = dm.findChild<ClientDataSet*>(QString::fromLatin1(e.name));
            QVERIFY2(ds, e.name);
            QCOMPARE(ds->commandText(), QString::fromLatin1(e.sql));
            ds->open();
            QVERIFY2(ds->active(), e.name);
            ds->close();
        }
        QCOMPARE(dm.Componentes->commandText(), TDM::ComponentesSql);
        dm.Componentes->open();
        QVERIFY(dm.Componentes->recordCount() > 0);
        QCOMPARE(dm.Componentes->fieldCount(), 63);
        for (const char* name : {"SQLDS_Componen", "SQLDS_Unid", "SQLDataSet1", "SQLDS_Tutorial"})
            QVERIFY2(dm.findChild<SqlDataSet*>(QString::fromLatin1(name)), name);
        for (const char* name :
             {"DSP_Componen", "DSP_Unid", "DSP_SQLDataSet1", "DSP_Tutorial", "DSP_Estacoes"})
            QVERIFY2(dm.findChild<DataSetProvider*>(QString::fromLatin1(name)), name);
        for (const char* name :
             {"DS_Componentes", "DS_TiposReceita", "DS_Tutorial", "DS_SQLDataSet1", "DS_Unidades"})
            QVERIFY2(dm.findChild<DataSource*>(QString::fromLatin1(name)), name);
        QVERIFY(dm.findChild<ScratchQuery*>(QStringLiteral("SQLQuery1")));
        QVERIFY(dm.findChild<ScratchQuery*>(QStringLiteral("SQLQueryTutorial")));
        QCOMPARE(dm.tutorialConnection->objectName(), QStringLiteral("SQLConnection1"));
        QVERIFY(!dm.tutorialConnection->isOpen());

        dm2.Listas->open();
        QCOMPARE(dm2.Listas->recordCount(), 14);
        dm2.DCB->open();
        QCOMPARE(dm2.DCB->commandText(), TDM2::DcbSql);
        QVERIFY(dm2.DCB->recordCount() > 10);
    }

    void directStatementsAndScratchQuery()
    {
        TestDatabase db;
        TDM dm(TestDatabase::serverAddress());
        QCOMPARE(dm.execute(QStringLiteral("update COMPONEN set FAMILIA = ? where CODIGO = ?"),
                            {QStringLiteral("Direta"), QStringLiteral("000001")}),
                 1);
        QCOMPARE(db.scalar(QStringLiteral("select FAMILIA from COMPONEN where CODIGO = '000001'")).toString(),
                 QStringLiteral("Direta"));
        dm.SQLQuery1->close();
        dm.SQLQuery1->setSql(QStringLiteral("select Max(CODIGO) as UltCod from Componen"));
        dm.SQLQuery1->open();
        QCOMPARE(dm.SQLQuery1->asString(QStringLiteral("UltCod")),
                 db.scalar(QStringLiteral("select max(CODIGO) from COMPONEN")).toString());
        QVERIFY(dm.SQLQuery1->asInteger(QStringLiteral("ultcod")) > 0);
    }

    void unreachableServerGivesTheConnectionMessage()
    {
        TestDatabase db;
        try {
            TDM dm(QStringLiteral("127.0.0.1/1"));
            QFAIL("connected to nothing");
        } catch (const StartupFailure& f) {
            QVERIFY(f.message.startsWith(
                QStringLiteral("Não foi possível fazer a conexão com o servidor.\r\nCertique que o \"Ip: "
                               "127.0.0.1/1\" informado  no "
                               "arquivo de configuração TORVANEX.INI está correto.\r\r\nClasse: "
                               "QSqlError::ConnectionError\rErro: ")));
            QVERIFY(f.message.size() > 200);
        }
    }

    void clientLibraryFolderFile()
    {
        TestDatabase db;
        const QByteArray saved = qgetenv("FIREBIRD");
        QFile file(db.folder() + QStringLiteral("/CaminhoGDS.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("c:\\torvanex\r\nsegunda linha\r\n");
        file.close();
        QCOMPARE(CentralConnection::applyClientLibraryRule(), QStringLiteral("c:\\torvanex\\GDS32.DLL"));
        // the installation folder holds no client: the default one stays
        QCOMPARE(qgetenv("FIREBIRD"), saved);
        // the connection still opens through the client library in use
        TDM dm(TestDatabase::serverAddress());
        QVERIFY(dm.sqlcon1->isOpen());
        if (saved.isEmpty())
            qunsetenv("FIREBIRD");
        else
            qputenv("FIREBIRD", saved);
    }
};

QTEST_GUILESS_MAIN(TestDataModules)
#include "tst_datamodules.moc"
