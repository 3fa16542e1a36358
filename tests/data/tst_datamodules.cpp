#include "RecordingMessageBoxes.h"
#include "TestDatabase.h"
#include "data/CentralConnection.h"
#include "data/DataModules.h"

#include "data/MaterialRules.h"
#include "data/Schema.h"

#include <QFile>
#include <QtTest>

namespace {

// The registry screen as the record rules see it: what its description
// and code editors show is set by the test.
struct ScreenStub : MaterialScreen {
    QString description = QStringLiteral("mostrada");
    QString code = QStringLiteral("mostrado");
    void BloqueiaBotoes() override {}
    void LiberaBotoes() override {}
    void ModoConsulta() override {}
    void ModoEdicao() override {}
    bool registryVisible() const override { return true; }
    QString descriptionText() const override { return description; }
    QString codeText() const override { return code; }
    bool descriptionAvailable() const override { return false; }
    void focusDescription() override {}
    void setDescriptionWritable(bool) override {}
};

// The data modules with the record rules attached and the raw materials
// open, as the main window has them, on a fresh database.
struct RulesFixture {
    TestDatabase db;
    RecordingMessageBoxes boxes;
    TDM dm{TestDatabase::serverAddress()};
    ScreenStub screen;
    MaterialRules rules{dm, screen};

    RulesFixture() { dm.Componentes->open(); }
    int count(const QString& sql, const QVariantList& values = {}) { return db.scalar(sql, values).toInt(); }
};

} // namespace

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

    void dependentListsBelongToTheCurrentMaterial_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("table");
        QTest::newRow("synonyms") << "Sinonimos"
                                  << "APELIDO"
                                  << "CODIGO"
                                  << "SINONIMO";
        QTest::newRow("associated items") << "ItensAss"
                                          << "SUBSTANCIA"
                                          << "CODIGOCOMP"
                                          << "ITENSASS";
        QTest::newRow("incompatibilities") << "Incompat"
                                           << "SUBSTANCIA"
                                           << "CODIGO"
                                           << "INCOMPAT";
    }
    void dependentListsBelongToTheCurrentMaterial()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, table);
        RulesFixture f;
        const QString material = QStringLiteral("000007");
        QVERIFY(f.dm.Componentes->locate(QStringLiteral("CODIGO"), material));
        auto* ds = f.dm.findChild<ClientDataSet*>(list);
        const QString rows = QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, code);
        const auto append = [&](const QString& text) {
            ds->append();
            ds->fieldByName(name).setAsString(text);
            ds->post();
        };
        // a new row takes the material's code and is stored at once
        append(QStringLiteral("Zz primeira"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from %1 where %2 = ? and %3 = 'Zz primeira'")
                             .arg(table, code, name),
                         {material}),
                 1);
        QCOMPARE(ds->recordCount(), f.count(rows, {material}));
        // another workstation adds a row: a delete does not re-read the list...
        f.db.execute(QStringLiteral("insert into %1 (%2, %3) values ('Zz de outra estacao', ?)")
                         .arg(table, name, code),
                     {material});
        const int shown = ds->recordCount();
        QVERIFY(ds->locate(name, QStringLiteral("Zz primeira")));
        ds->remove();
        QCOMPARE(f.count(rows, {material}), shown);
        QCOMPARE(ds->recordCount(), shown - 1);
        // ...a save does
        append(QStringLiteral("Zz segunda"));
        QCOMPARE(ds->recordCount(), shown + 1);
        QCOMPARE(ds->recordCount(), f.count(rows, {material}));
        QVERIFY(f.boxes.shown().isEmpty());
        // a row the database refuses: its reason at once, and the row stays
        // in insertion with what was typed
        try {
            append(QStringLiteral("Zz segunda"));
            QFAIL("a second row of the same key was stored");
        } catch (const AbortAction&) {
        }
        QCOMPARE(f.boxes.texts().size(), 1);
        QVERIFY2(f.boxes.last().contains(QStringLiteral("PRIMARY or UNIQUE KEY")),
                 qPrintable(f.boxes.last()));
        QCOMPARE(ds->state(), ClientDataSet::State::Insert);
        QCOMPARE(ds->fieldByName(name).asString(), QStringLiteral("Zz segunda"));
        QCOMPARE(ds->changeCount(), 0);
        ds->cancel();
        QCOMPARE(ds->recordCount(), f.count(rows, {material}));
    }

    void anEmptyUnitIsNoValueAndTheCleanUpFindsIt()
    {
        RulesFixture f;
        QVERIFY(f.dm.Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000007")));
        ClientDataSet* items = f.dm.ItensAss;
        items->append();
        items->fieldByName(QStringLiteral("SUBSTANCIA")).setAsString(QStringLiteral("Zz sem unidade"));
        items->fieldByName(QStringLiteral("UNIDADE")).setAsString(QString());
        items->post();
        QCOMPARE(f.count(QStringLiteral("select count(*) from ITENSASS where SUBSTANCIA = 'Zz sem unidade'")),
                 1);
        f.dm.execute(QStringLiteral("delete from ItensAss where Substancia is null or Unidade is null"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from ITENSASS where SUBSTANCIA = 'Zz sem unidade'")),
                 0);
    }

    void synonymsAreFoundByTheirKeyAlone()
    {
        RulesFixture f;
        f.db.execute(QStringLiteral(
            "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Zz antigo', '000007', 'MP')"));
        QVERIFY(f.dm.Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000007")));
        QVERIFY(f.dm.Sinonimos->locate(QStringLiteral("APELIDO"), QStringLiteral("Zz antigo")));
        // another workstation changes another column meanwhile
        f.db.execute(QStringLiteral("update SINONIMO set GRUPO = 'EXC' where APELIDO = 'Zz antigo'"));
        f.dm.Sinonimos->edit();
        f.dm.Sinonimos->fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Zz novo"));
        f.dm.Sinonimos->post();
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(
            f.db.scalar(QStringLiteral("select GRUPO from SINONIMO where APELIDO = 'Zz novo'")).toString(),
            QStringLiteral("EXC"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from SINONIMO where APELIDO = 'Zz antigo'")), 0);
    }

    void materialsShowTheirDisplayFormats_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unit cost") << "CUSTOUNITR"
                                   << "1,23";
        QTest::newRow("sale price") << "PRECOR"
                                    << "1,2346";
        QTest::newRow("density") << "DENSIDADE"
                                 << "1,23";
        QTest::newRow("minimum stock") << "ESTOQUECRITICO"
                                       << "1,2346";
        QTest::newRow("maximum dose in percent") << "DOSEMAXPERC"
                                                 << "1,2346";
        QTest::newRow("multiplier, full value") << "MULTIPLICADOR"
                                                << "1,23456";
    }
    void materialsShowTheirDisplayFormats()
    {
        QFETCH(QString, column);
        QFETCH(QString, shown);
        RulesFixture f;
        ClientDataSet::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        f.db.execute(QStringLiteral("update COMPONEN set %1 = 1.23456 where CODIGO = '000007'").arg(column));
        f.dm.Componentes->refresh();
        QVERIFY(f.dm.Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000007")));
        QCOMPARE(f.dm.Componentes->fieldByName(column).displayText(), shown);
        QCOMPARE(f.dm.Componentes->fieldByName(column).text(), QStringLiteral("1,23456"));
    }

    void theSaveTestReadsTheEditors()
    {
        RulesFixture f;
        ClientDataSet* c = f.dm.Componentes;
        QVERIFY(c->locate(QStringLiteral("CODIGO"), QStringLiteral("000007")));
        // the row has its description, the description editor shows none
        f.screen.description.clear();
        c->edit();
        c->fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Zz familia"));
        QVERIFY(!c->post());
        QCOMPARE(f.boxes.texts(), QStringList{MaterialRules::blankMessage()});
        QCOMPARE(c->state(), ClientDataSet::State::Browse);
        QCOMPARE(f.count(QStringLiteral("select count(*) from COMPONEN where FAMILIA = 'Zz familia'")), 0);
    }

    void closingTheMaterialsSavesTheEditInProgress()
    {
        RulesFixture f;
        ClientDataSet* c = f.dm.Componentes;
        QVERIFY(c->locate(QStringLiteral("CODIGO"), QStringLiteral("000007")));
        c->edit();
        c->fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Zz ao fechar"));
        c->close();
        QVERIFY(!c->active());
        QCOMPARE(
            f.db.scalar(QStringLiteral("select FAMILIA from COMPONEN where CODIGO = '000007'")).toString(),
            QStringLiteral("Zz ao fechar"));
    }

    void manualPagesGoNoneOnceMoreThanOneIsRefused()
    {
        RulesFixture f;
        Schema::createManual(f.dm.tutorialConnection->database());
        ClientDataSet* t = f.dm.Tutorial;
        t->setCommandText(
            QStringLiteral("select ASSUNTO, PAGINA, TEXTO from TUTORIAL where ASSUNTO = ? order by PAGINA"),
            {QStringLiteral("NCM")});
        t->open();
        // pages 1 and 3 are stored meanwhile by another workstation
        f.dm.tutorialConnection->execute(
            QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values ('NCM', 1, 'um')"));
        f.dm.tutorialConnection->execute(
            QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values ('NCM', 3, 'tres')"));
        const auto page = [t](int number) {
            t->append();
            t->fieldByName(QStringLiteral("ASSUNTO")).setAsString(QStringLiteral("NCM"));
            t->fieldByName(QStringLiteral("PAGINA")).setAsInteger(number);
        };
        // two pages still cached from an earlier send that did not happen
        const ClientDataSet::Event rule = t->afterPost;
        t->afterPost = nullptr;
        page(1);
        t->post();
        page(2);
        t->post();
        t->afterPost = rule;
        page(3);
        try {
            t->post();
            QFAIL("the pages were refused");
        } catch (const AbortAction&) {
        }
        // page 1 and page 3 refused: page 2 does not go alone
        QCOMPARE(
            f.dm.tutorialConnection
                ->scalar(QStringLiteral("select count(*) from TUTORIAL where ASSUNTO = 'NCM' and PAGINA = 2"))
                .toInt(),
            0);
        QCOMPARE(f.boxes.texts().size(), 1);
        QVERIFY2(f.boxes.last().contains(QStringLiteral("PRIMARY or UNIQUE KEY")),
                 qPrintable(f.boxes.last()));
        QCOMPARE(t->state(), ClientDataSet::State::Insert);
        QCOMPARE(t->changeCount(), 0);
        t->cancel();
        t->close();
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
