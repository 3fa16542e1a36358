#include "TestDatabase.h"
#include "data/ClientDataSet.h"
#include "data/DataModules.h"
#include "data/SqlConnection.h"
#include "data/firebird/FbStatement.h"
#include "platform/AppError.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

// One dataset chain on a table of the test database.
struct TestChain {
    TestChain(SqlConnection* c, const QString& sql, DataSetProvider::UpdateMode mode, const QStringList& keys)
    {
        query = std::make_unique<SqlDataSet>(QStringLiteral("q"), c, sql);
        provider = std::make_unique<DataSetProvider>(QStringLiteral("p"), query.get(), mode, keys);
        data = std::make_unique<ClientDataSet>(QStringLiteral("ds"), provider.get());
    }
    std::unique_ptr<SqlDataSet> query;
    std::unique_ptr<DataSetProvider> provider;
    std::unique_ptr<ClientDataSet> data;
    ClientDataSet* operator->() { return data.get(); }
    ClientDataSet& operator*() { return *data; }
};

// Records the order in which record events fire.
void trace(ClientDataSet& ds, QStringList& log)
{
    const auto add = [&log](const char* name) {
        return [&log, name](ClientDataSet&) { log << QString::fromLatin1(name); };
    };
    ds.beforeInsert = add("BeforeInsert");
    ds.afterInsert = add("AfterInsert");
    ds.beforeEdit = add("BeforeEdit");
    ds.afterEdit = add("AfterEdit");
    ds.beforePost = add("BeforePost");
    ds.afterPost = add("AfterPost");
    ds.beforeCancel = add("BeforeCancel");
    ds.afterCancel = add("AfterCancel");
    ds.beforeDelete = add("BeforeDelete");
    ds.afterDelete = add("AfterDelete");
    ds.beforeScroll = add("BeforeScroll");
    ds.afterScroll = add("AfterScroll");
    ds.beforeClose = add("BeforeClose");
}

const QString kSinonimos = QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO order by APELIDO");

template <class F> QString errorOf(F&& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestDataSet : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<SqlConnection> con;

    TestChain synonyms()
    {
        return TestChain(con.get(), kSinonimos, DataSetProvider::UpdateMode::KeyOnly, {"APELIDO"});
    }
    TestChain materials()
    {
        TestChain c(con.get(), TDM::ComponentesSql, DataSetProvider::UpdateMode::KeyOnly, {"CODIGO"});
        c->setDisplayFormat(QStringLiteral("PRECOR"), QStringLiteral("0.0000"));
        c->setDisplayFormat(QStringLiteral("CUSTOUNITR"), QStringLiteral("0.00"));
        return c;
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        con = db->connect();
        ClientDataSet::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void cleanup()
    {
        con.reset();
        db.reset();
    }

    void openFetchesEveryRowInOrder()
    {
        TestChain m = materials();
        QStringList log;
        trace(*m, log);
        m->open();
        const int count =
            db->scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP'")).toInt();
        QCOMPARE(m->recordCount(), count);
        QCOMPARE(m->recNo(), 1);
        QCOMPARE(log, QStringList{"AfterScroll"});
        QString previous;
        for (m->first(); !m->eof(); m->next()) {
            const QString name = m->fieldByName(QStringLiteral("componente")).asString();
            QVERIFY(previous <= name);
            previous = name;
        }
        QCOMPARE(m->recNo(), count);
        m->close();
        QVERIFY(!m->active());
        QCOMPARE(m->recordCount(), 0);
    }

    void openOfAnEmptyResultFiresNoScroll()
    {
        TestChain s(con.get(), QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = ?"),
                    DataSetProvider::UpdateMode::KeyOnly, {"APELIDO"});
        s.query->setParams({QStringLiteral("nenhum")});
        QStringList log;
        trace(*s, log);
        s->open();
        QVERIFY(s->isEmpty());
        QVERIFY(s->eof());
        QVERIFY(log.isEmpty());
    }

    void commandTextOnlyChangesWhileClosed()
    {
        TestChain s = synonyms();
        s->open();
        QCOMPARE(errorOf([&] { s->setCommandText(QStringLiteral("select APELIDO from SINONIMO")); }),
                 QStringLiteral("Cannot perform this operation on an open dataset"));
        s->close();
        s->setCommandText(QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = ?"),
                          {QStringLiteral("000002")});
        s->open();
        QVERIFY(s->recordCount() >= 1);
        for (s->first(); !s->eof(); s->next())
            QCOMPARE(s->fieldByName(QStringLiteral("Codigo")).asString(), QStringLiteral("000002"));
    }

    void fieldAccess()
    {
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000002")));
        Field codigo = m->fieldByName(QStringLiteral("Codigo"));
        QCOMPARE(codigo.fieldName(), QStringLiteral("CODIGO"));
        QCOMPARE(codigo.asInteger(), 2);
        QCOMPARE(m->fieldByName(QStringLiteral("TEMPOMANIP")).asString(),
                 QString::number(m->fieldByName(QStringLiteral("TEMPOMANIP")).asInteger()));
        QCOMPARE(
            errorOf([&] { m->fieldByName(QStringLiteral("COMPONENTE")).asInteger(); }),
            QStringLiteral("'%1' is not a valid integer value").arg(m->fieldByName("COMPONENTE").asString()));
        QCOMPARE(errorOf([&] { m->fieldByName(QStringLiteral("NAOEXISTE")); }),
                 QStringLiteral("ds: Field 'NAOEXISTE' not found"));
        QCOMPARE(errorOf([&] { codigo.setAsString(QStringLiteral("x")); }),
                 QStringLiteral("ds: Dataset not in edit or insert mode"));
        Field empty = m->fieldByName(QStringLiteral("DOSEMINPERC"));
        QVERIFY(empty.isNull());
        QCOMPARE(empty.asFloat(), 0.0);
        QCOMPARE(empty.displayText(), QString());
    }

    void decimalsShowTheirScaleNotTheDoubleNoise()
    {
        db->execute(QStringLiteral("update COMPONEN set PRECOR = 1.23456789, CUSTOUNITR = 0.1, "
                                   "MULTIPLICADOR = 2.5, DENSIDADE = 0.00000001 where CODIGO = '000003'"));
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000003")));
        QCOMPARE(m->fieldByName(QStringLiteral("PRECOR")).displayText(), QStringLiteral("1,2346"));
        QCOMPARE(m->fieldByName(QStringLiteral("PRECOR")).text(), QStringLiteral("1,23456789"));
        QCOMPARE(m->fieldByName(QStringLiteral("CUSTOUNITR")).displayText(), QStringLiteral("0,10"));
        QCOMPARE(m->fieldByName(QStringLiteral("CUSTOUNITR")).text(), QStringLiteral("0,1"));
        QCOMPARE(m->fieldByName(QStringLiteral("MULTIPLICADOR")).displayText(), QStringLiteral("2,5"));
        QCOMPARE(m->fieldByName(QStringLiteral("DENSIDADE")).text(), QStringLiteral("0,00000001"));

        m->edit();
        m->fieldByName(QStringLiteral("PRECOR")).setAsString(QStringLiteral("7,5"));
        m->fieldByName(QStringLiteral("CUSTOUNITR")).setAsString(QStringLiteral("0.29"));
        QCOMPARE(errorOf([&] {
                     m->fieldByName(QStringLiteral("MULTIPLICADOR")).setAsString(QStringLiteral("2,5,1"));
                 }),
                 QStringLiteral("'2,5,1' is not a valid floating point value"));
        QVERIFY(m->post());
        QCOMPARE(m->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral(
                           "select cast(PRECOR as varchar(30)) || ' ' || cast(CUSTOUNITR as varchar(30)) "
                           "from COMPONEN where CODIGO = '000003'"))
                .toString(),
            QStringLiteral("7.50000000 0.29000000"));
    }

    // NUMERIC(18,8) keeps every digit from the text typed to the database
    // and back to the screen.
    void exactDecimalsOfEighteenDigitsTravelWhole_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("multiplier, no display format") << "MULTIPLICADOR"
                                                       << "1234567890,12345678"
                                                       << "1234567890.12345678"
                                                       << "1234567890,12345678";
        QTest::newRow("multiplier at its largest") << "MULTIPLICADOR"
                                                   << "9999999999,99999999"
                                                   << "9999999999.99999999"
                                                   << "9999999999,99999999";
        QTest::newRow("price, four places shown") << "PRECOR"
                                                  << "1234567890,12345678"
                                                  << "1234567890.12345678"
                                                  << "1234567890,1235";
        QTest::newRow("cost of fifteen digits, two places shown") << "CUSTOUNITR"
                                                                  << "9999999,99999999"
                                                                  << "9999999.99999999"
                                                                  << "10000000,00";
        QTest::newRow("the smallest negative, two places shown") << "CUSTOUNITR"
                                                                 << "-0,00000001"
                                                                 << "-0.00000001"
                                                                 << "0,00";
    }
    void exactDecimalsOfEighteenDigitsTravelWhole()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000004")));
        m->edit();
        m->fieldByName(column).setAsString(typed);
        QVERIFY(m->post());
        QCOMPARE(m->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select cast(%1 as varchar(30)) from COMPONEN where CODIGO = '000004'")
                           .arg(column))
                .toString(),
            stored);
        m->refresh();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000004")));
        const Field f = m->fieldByName(column);
        QCOMPARE(f.text(), typed);
        QCOMPARE(f.displayText(), shown);
        QCOMPARE(f.asDecimal()->toString(), stored);
        // found by its exact value
        QVERIFY(m->locate(column, QVariant::fromValue(*f.asDecimal())));
        QCOMPARE(m->fieldByName(QStringLiteral("CODIGO")).asString(), QStringLiteral("000004"));
    }

    // Writes run read committed: a transaction sees what another workstation
    // commits while it is open, and updates a row changed and committed there.
    void anOpenTransactionSeesOtherCommitsAndUpdatesTheirRows()
    {
        const QString family = QStringLiteral("select FAMILIA from COMPONEN where CODIGO = '000005'");
        con->inTransaction([&] {
            QVERIFY(con->scalar(family).toString() != QLatin1String("Outra estacao"));
            db->execute(
                QStringLiteral("update COMPONEN set FAMILIA = 'Outra estacao' where CODIGO = '000005'"));
            QCOMPARE(con->scalar(family).toString(), QStringLiteral("Outra estacao"));
            QCOMPARE(
                con->execute(QStringLiteral("update COMPONEN set FAMILIA = FAMILIA || ' e esta', CLASSE = "
                                            "'Classe 9' where CODIGO = '000005'")),
                1);
        });
        QCOMPARE(db->scalar(QStringLiteral("select FAMILIA || '|' || CLASSE from COMPONEN where CODIGO = "
                                           "'000005'"))
                     .toString(),
                 QStringLiteral("Outra estacao e esta|Classe 9"));
    }

    // A row another workstation holds is waited for no longer than the lock
    // timeout; the change is refused with a message that says so and stays
    // cached, and goes once the other workstation is done.
    void aRowLockedElsewhereIsRefusedWithinTheLockTimeout()
    {
        con->setLockTimeout(2);
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000006")));
        m->edit();
        m->fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Zz desta estacao"));
        QVERIFY(m->post());
        SqlConnection& other = db->check();
        qint64 waited = 0;
        QString direct;
        other.inTransaction([&] {
            other.execute(QStringLiteral("update COMPONEN set CLASSE = 'Classe 8' where CODIGO = '000006'"));
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(m->applyUpdates(-1), 1);
            waited = timer.elapsed();
            direct = errorOf([&] {
                con->execute(QStringLiteral("update COMPONEN set LOTE = 'x' where CODIGO = '000006'"));
            });
        });
        QVERIFY2(waited >= 900 && waited < 3000, qPrintable(QString::number(waited)));
        QCOMPARE(m->lastApplyErrors(), QStringList{SqlConnection::lockedMessage()});
        QCOMPARE(direct, SqlConnection::lockedMessage());
        QCOMPARE(m->changeCount(), 1);
        QCOMPARE(m->fieldByName(QStringLiteral("FAMILIA")).asString(), QStringLiteral("Zz desta estacao"));
        QCOMPARE(m->applyUpdates(-1), 0);
        QCOMPARE(db->scalar(QStringLiteral("select FAMILIA || '|' || CLASSE from COMPONEN where CODIGO = "
                                           "'000006'"))
                     .toString(),
                 QStringLiteral("Zz desta estacao|Classe 8"));
    }

    // A query is prepared once and kept across commits: the server holds one
    // statement for it however many transactions run it. A statement that
    // changes rows is prepared again in each transaction, so a trigger that
    // another workstation creates meanwhile runs for it.
    void queriesAreKeptAcrossCommitsAndWritesSeeNewTriggers()
    {
        const QString lookup = QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?");
        const qint64 me =
            con->scalar(QStringLiteral("select current_connection from rdb$database")).toLongLong();
        const auto onServer = [&] {
            return db->rows(
                QStringLiteral("select MON$STATEMENT_ID from MON$STATEMENTS where MON$ATTACHMENT_ID "
                               "= ? and MON$SQL_TEXT = ?"),
                {me, lookup});
        };
        FbStatement& kept = con->statement(lookup);
        QVariant first;
        for (const char* code : {"000001", "000002", "000003"}) {
            QVERIFY(!con->scalar(lookup, {QString::fromLatin1(code)}).toString().isEmpty());
            QCOMPARE(&con->statement(lookup), &kept);
            QVERIFY(kept.isPrepared());
            const auto statements = onServer();
            QCOMPARE(int(statements.size()), 1);
            if (first.isNull())
                first = statements.front().at(0);
            QCOMPARE(statements.front().at(0), first);
        }

        const QString write = QStringLiteral("update COMPONEN set FAMILIA = ? where CODIGO = '000001'");
        QCOMPARE(con->execute(write, {QStringLiteral("Antes")}), 1);
        db->execute(QStringLiteral("create exception E_FECHADO 'Cadastro fechado pela auditoria'"));
        db->execute(QStringLiteral(
            "create trigger T_FECHADO for COMPONEN before update as begin exception E_FECHADO; end"));
        QVERIFY(errorOf([&] {
                    con->execute(write, {QStringLiteral("Depois")});
                }).contains(QStringLiteral("Cadastro fechado pela auditoria")));
    }

    void editPostApplySendsOnlyChangedColumnsByKey()
    {
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000005")));
        // Another workstation changes another column meanwhile.
        db->execute(QStringLiteral("update COMPONEN set FAMILIA = 'Outra estacao' where CODIGO = '000005'"));
        QStringList log;
        trace(*m, log);
        m->edit();
        QCOMPARE(m->state(), ClientDataSet::State::Edit);
        m->edit(); // already editing: nothing
        m->fieldByName(QStringLiteral("CLASSE")).setAsString(QStringLiteral("Classe 4"));
        QVERIFY(m->post());
        QCOMPARE(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
        QCOMPARE(m->changeCount(), 1);
        // Not in the database before the apply.
        QVERIFY(
            db->scalar(QStringLiteral("select CLASSE from COMPONEN where CODIGO = '000005'")).toString() !=
            "Classe 4");
        QCOMPARE(m->applyUpdates(-1), 0);
        QCOMPARE(m->changeCount(), 0);
        QCOMPARE(db->scalar(QStringLiteral(
                                "select CLASSE || '|' || FAMILIA from COMPONEN where CODIGO = '000005'"))
                     .toString(),
                 QStringLiteral("Classe 4|Outra estacao"));
    }

    void statementsBindEveryValue()
    {
        TestChain m = materials();
        m->open();
        RowChange change;
        change.kind = RowChange::Update;
        change.original = Row::fromValues(*m->layout(), std::vector<QVariant>(size_t(m->layout()->count())));
        change.original.setValue(*m->layout(), 0, QStringLiteral("000001"));
        change.row = change.original;
        change.row.setValue(*m->layout(), m->layout()->indexOf("COMPONENTE"), QStringLiteral("D'água"));
        const auto s = m->provider()->statementFor(*m->layout(), change);
        QCOMPARE(s.sql,
                 QStringLiteral("update COMPONEN set COMPONENTE = ? where CODIGO = ? returning CODIGO"));
        QCOMPARE(s.values, (QVariantList{QStringLiteral("D'água"), QStringLiteral("000001")}));
    }

    void insertPostApplyAndEventOrder()
    {
        TestChain s = synonyms();
        s->open();
        const int before = s->recordCount();
        QStringList log;
        trace(*s, log);
        s->insert();
        QCOMPARE(s->state(), ClientDataSet::State::Insert);
        QCOMPARE(log, (QStringList{"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll"}));
        log.clear();
        s->fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Gota d'água"));
        s->fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("000001"));
        QVERIFY(s->post());
        QCOMPARE(log, (QStringList{"BeforePost", "AfterPost"}));
        QCOMPARE(s->recordCount(), before + 1);
        QCOMPARE(s->applyUpdates(-1), 0);
        // an apostrophe is stored and found intact, in single-byte WIN1252
        QCOMPARE(db->scalar(QStringLiteral("select CODIGO from SINONIMO where APELIDO = ?"),
                            {QStringLiteral("Gota d'água")})
                     .toString(),
                 QStringLiteral("000001"));
        QCOMPARE(
            db->scalar(QStringLiteral(
                           "select octet_length(APELIDO) from SINONIMO where APELIDO starting with 'Gota'"))
                .toInt(),
            11);
        s->refresh();
        QVERIFY(s->locate(QStringLiteral("APELIDO"), QStringLiteral("Gota d'água")));
    }

    void appendAddsAtTheEnd()
    {
        TestChain s = synonyms();
        s->open();
        s->first();
        s->append();
        QCOMPARE(s->recNo(), s->recordCount());
        s->cancel();
    }

    void requiredColumnRefused()
    {
        TestChain s = synonyms();
        s->open();
        QString shown;
        s->onPostError = [&](ClientDataSet&, const std::exception& e) {
            shown = QString::fromUtf8(e.what());
        };
        s->insert();
        s->fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("000001"));
        QCOMPARE(errorOf([&] { s->post(); }), QStringLiteral("Field 'APELIDO' must have a value"));
        QCOMPARE(shown, QStringLiteral("Field 'APELIDO' must have a value"));
        QCOMPARE(s->state(), ClientDataSet::State::Insert);
        s->cancel();
    }

    void cancelDiscardsAndFiresScrollAfterAnInsertion()
    {
        TestChain s = synonyms();
        s->open();
        s->moveTo(3);
        const QString third = s->fieldByName(QStringLiteral("APELIDO")).asString();
        const int count = s->recordCount();
        QStringList log;
        trace(*s, log);
        s->insert();
        log.clear();
        s->cancel();
        QCOMPARE(log, (QStringList{"BeforeCancel", "AfterCancel", "AfterScroll"}));
        QCOMPARE(s->recordCount(), count);
        QCOMPARE(s->fieldByName(QStringLiteral("APELIDO")).asString(), third);

        log.clear();
        s->edit();
        s->fieldByName(QStringLiteral("GRUPO")).setAsString(QStringLiteral("XX"));
        s->cancel();
        QCOMPARE(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
        QVERIFY(s->fieldByName(QStringLiteral("GRUPO")).asString() != QLatin1String("XX"));
        QCOMPARE(s->changeCount(), 0);
    }

    void deleteRules()
    {
        TestChain s = synonyms();
        s->open();
        const int count = s->recordCount();
        s->moveTo(2);
        const QString apelido = s->fieldByName(QStringLiteral("APELIDO")).asString();
        QStringList log;
        trace(*s, log);
        s->remove();
        QCOMPARE(log, (QStringList{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
        QCOMPARE(s->recordCount(), count - 1);
        QCOMPARE(s->recNo(), 2);
        QCOMPARE(s->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO = ?"), {apelido}).toInt(),
            0);

        // while editing, Delete cancels instead
        log.clear();
        s->edit();
        s->remove();
        QCOMPARE(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
        QCOMPARE(s->recordCount(), count - 1);

        TestChain none(con.get(), QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where 1 = 0"),
                       DataSetProvider::UpdateMode::KeyOnly, {"APELIDO"});
        none->open();
        QCOMPARE(errorOf([&] { none->remove(); }),
                 QStringLiteral("Cannot perform this operation on an empty dataset"));
    }

    void editOnAnEmptyDatasetInserts()
    {
        TestChain none(con.get(), QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where 1 = 0"),
                       DataSetProvider::UpdateMode::KeyOnly, {"APELIDO"});
        none->open();
        QStringList log;
        trace(*none, log);
        none->edit();
        QCOMPARE(none->state(), ClientDataSet::State::Insert);
        QCOMPARE(log.first(), QStringLiteral("BeforeInsert"));
    }

    void moveWhileEditingPostsOrCancels()
    {
        TestChain s = synonyms();
        s->open();
        s->edit();
        s->next(); // nothing modified: cancelled
        QCOMPARE(s->state(), ClientDataSet::State::Browse);
        QCOMPARE(s->changeCount(), 0);
        s->edit();
        s->fieldByName(QStringLiteral("GRUPO")).setAsString(QStringLiteral("MP2"));
        s->first(); // modified: posted
        QCOMPARE(s->changeCount(), 1);
    }

    void applyUpdatesKeepsRejectedRows()
    {
        TestChain s = synonyms();
        s->open();
        s->first();
        const QString existing = s->fieldByName(QStringLiteral("APELIDO")).asString();
        // two good rows and one that breaks the primary key
        for (const QString& name : {QStringLiteral("Zz novo 1"), existing, QStringLiteral("Zz novo 2")}) {
            s->append();
            s->fieldByName(QStringLiteral("APELIDO")).setAsString(name);
            s->fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("000001"));
            s->post();
        }
        QCOMPARE(s->applyUpdates(-1), 1);
        QCOMPARE(s->changeCount(), 1);
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO starting with 'Zz novo'"))
                .toInt(),
            2);
        // the refresh that cannot run says why the change is still pending
        const QString refused = errorOf([&] { s->refresh(); });
        QVERIFY2(refused.startsWith(QStringLiteral("Must apply updates before refreshing data\n\n")),
                 qPrintable(refused));
        QVERIFY2(refused.contains(QStringLiteral("PK_SINONIMO")), qPrintable(refused));
        QCOMPARE(s->changeCount(), 1);
    }

    void refusedChangesAreTakenBack_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("update") << "update";
        QTest::newRow("insert") << "insert";
        QTest::newRow("delete") << "delete";
    }
    void refusedChangesAreTakenBack()
    {
        QFETCH(QString, change);
        db->execute(
            QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Recusado', '000001', "
                           "'MP')"));
        db->execute(QStringLiteral("create exception RECUSA 'Recusado pela auditoria'"));
        db->execute(QStringLiteral(
            "create trigger SINONIMO_AUDITORIA for SINONIMO before insert or update or delete as begin "
            "if ((not deleting and new.GRUPO = 'NAO') or (deleting and old.APELIDO = 'Recusado')) then "
            "exception RECUSA; end"));
        TestChain s = synonyms();
        s->open();
        const int count = s->recordCount();
        QVERIFY(s->locate(QStringLiteral("APELIDO"), QStringLiteral("Recusado")));
        const int at = s->recNo();
        if (change == QLatin1String("update")) {
            s->edit();
            s->fieldByName(QStringLiteral("GRUPO")).setAsString(QStringLiteral("NAO"));
            s->post();
        } else if (change == QLatin1String("insert")) {
            s->insert();
            s->fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Novo recusado"));
            s->fieldByName(QStringLiteral("GRUPO")).setAsString(QStringLiteral("NAO"));
            s->post();
        } else {
            s->remove();
        }
        QCOMPARE(s->applyUpdates(-1), 1);
        QVERIFY(s->lastApplyErrors().value(0).contains(QStringLiteral("Recusado pela auditoria")));
        QStringList log;
        trace(*s, log);
        s->reopenRefused();
        QVERIFY(log.isEmpty());
        QCOMPARE(s->changeCount(), 0);
        if (change == QLatin1String("delete")) {
            // the row is back where it was, current
            QCOMPARE(s->state(), ClientDataSet::State::Browse);
            QCOMPARE(s->recordCount(), count);
            QCOMPARE(s->recNo(), at);
            QCOMPARE(s->fieldByName(QStringLiteral("APELIDO")).asString(), QStringLiteral("Recusado"));
        } else {
            // open again with what was posted, to be corrected or cancelled
            QCOMPARE(s->state(), change == QLatin1String("update") ? ClientDataSet::State::Edit
                                                                   : ClientDataSet::State::Insert);
            QCOMPARE(s->fieldByName(QStringLiteral("GRUPO")).asString(), QStringLiteral("NAO"));
            s->cancel();
            QCOMPARE(s->recordCount(), count);
            QCOMPARE(s->fieldByName(QStringLiteral("APELIDO")).asString(), QStringLiteral("Recusado"));
            QCOMPARE(s->fieldByName(QStringLiteral("GRUPO")).asString(), QStringLiteral("MP"));
        }
        s->refresh(); // nothing pending: the list can be read again
        QCOMPARE(s->recordCount(), count);
    }

    void cancelUpdatesRestoresWhatWasRead()
    {
        TestChain s = synonyms();
        s->open();
        const int count = s->recordCount();
        s->moveTo(2);
        const QString deleted = s->fieldByName(QStringLiteral("APELIDO")).asString();
        s->remove();
        s->first();
        const QString edited = s->fieldByName(QStringLiteral("APELIDO")).asString();
        const QString group = s->fieldByName(QStringLiteral("GRUPO")).asString();
        s->edit();
        s->fieldByName(QStringLiteral("GRUPO")).setAsString(QStringLiteral("XX"));
        s->post();
        s->append();
        s->fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Zz nunca gravado"));
        s->post();
        QCOMPARE(s->changeCount(), 3);
        s->cancelUpdates();
        QCOMPARE(s->changeCount(), 0);
        QCOMPARE(s->recordCount(), count);
        QVERIFY(s->locate(QStringLiteral("APELIDO"), deleted));
        QVERIFY(!s->locate(QStringLiteral("APELIDO"), QStringLiteral("Zz nunca gravado")));
        QVERIFY(s->locate(QStringLiteral("APELIDO"), edited));
        QCOMPARE(s->fieldByName(QStringLiteral("GRUPO")).asString(), group);
    }

    void rowsWithoutKeysAreFoundByEveryColumnNullsIncluded()
    {
        db->execute(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Sem grupo 1', "
                                   "'000001', null)"));
        db->execute(
            QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Sem grupo 2', null, "
                           "null)"));
        TestChain s(con.get(), kSinonimos, DataSetProvider::UpdateMode::AllColumns, {});
        s->open();
        QVERIFY(s->locate(QStringLiteral("APELIDO"), QStringLiteral("Sem grupo 1")));
        s->edit();
        s->fieldByName(QStringLiteral("GRUPO")).setAsString(QStringLiteral("MP"));
        s->post();
        QVERIFY(s->locate(QStringLiteral("APELIDO"), QStringLiteral("Sem grupo 2")));
        s->remove();
        QCOMPARE(s->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select GRUPO from SINONIMO where APELIDO = 'Sem grupo 1'")).toString(),
            QStringLiteral("MP"));
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO = 'Sem grupo 2'")).toInt(),
            0);
    }

    void clearedTextIsStoredAsNoValue()
    {
        db->execute(QStringLiteral("update COMPONEN set FAMILIA = 'Acidos', EXCIPIENTE5 = 'Ao abrigo da luz' "
                                   "where CODIGO = '000004'"));
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000004")));
        m->edit();
        m->fieldByName(QStringLiteral("FAMILIA")).setAsString(QString());
        m->fieldByName(QStringLiteral("EXCIPIENTE5")).setValue(QStringLiteral(""));
        QVERIFY(m->fieldByName(QStringLiteral("FAMILIA")).isNull());
        m->post();
        QCOMPARE(m->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000004' and FAMILIA is "
                                      "null and EXCIPIENTE5 is null"))
                .toInt(),
            1);
        // a required text left empty is refused by the cache
        TestChain s = synonyms();
        s->open();
        s->insert();
        s->fieldByName(QStringLiteral("APELIDO")).setAsString(QString());
        s->fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("000004"));
        QCOMPARE(errorOf([&] { s->post(); }), QStringLiteral("Field 'APELIDO' must have a value"));
        s->cancel();
    }

    void valuesTheColumnsCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("price of ten digits") << "PRECOR" << QVariant(9999999999.99) << false;
        QTest::newRow("price of eleven digits") << "PRECOR" << QVariant(10000000000.0) << true;
        QTest::newRow("price past the 64-bit storage") << "PRECOR" << QVariant(1e20) << true;
        QTest::newRow("cost of seven digits") << "CUSTOUNITR" << QVariant(9999999.99999999) << false;
        QTest::newRow("cost of eight digits") << "CUSTOUNITR" << QVariant(-10000000.0) << true;
        QTest::newRow("compounding time") << "TEMPOMANIP" << QVariant(1000000000) << true;
        QTest::newRow("stock of a double") << "ESTOQUECRITICO" << QVariant(1e20) << false;
        QTest::newRow("accented description") << "COMPONENTE" << QVariant(QStringLiteral("Ácido €")) << false;
        QTest::newRow("Greek letter") << "COMPONENTE" << QVariant(QStringLiteral("Ômega Ω")) << true;
        QTest::newRow("bell") << "COMPONENTE" << QVariant(QStringLiteral("Sino\a")) << true;
    }
    void valuesTheColumnsCannotHoldAreRefused()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, refused);
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000006")));
        const QVariant before = m->fieldByName(column).value();
        m->edit();
        const QString error = errorOf([&] { m->fieldByName(column).setValue(value); });
        QCOMPARE(!error.isEmpty(), refused);
        if (refused) {
            QCOMPARE(m->fieldByName(column).value(), before);
            return;
        }
        m->post();
        QCOMPARE(m->applyUpdates(-1), 0);
        m->refresh();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000006")));
        QCOMPARE(m->fieldByName(column).value(), value);
    }

    void applyUpdatesWithOneErrorAllowedRollsBackOnTheSecond()
    {
        TestChain s = synonyms();
        s->open();
        s->first();
        const QString first = s->fieldByName(QStringLiteral("APELIDO")).asString();
        s->next();
        const QString second = s->fieldByName(QStringLiteral("APELIDO")).asString();
        for (const QString& name : {QStringLiteral("Yy bom"), first, second}) {
            s->append();
            s->fieldByName(QStringLiteral("APELIDO")).setAsString(name);
            s->post();
        }
        QCOMPARE(s->applyUpdates(1), 2);
        QCOMPARE(s->changeCount(), 3); // everything rolled back and still cached
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO = 'Yy bom'")).toInt(),
                 0);

        TestChain t = synonyms();
        t->open();
        for (const QString& name : {QStringLiteral("Yy bom"), first}) {
            t->append();
            t->fieldByName(QStringLiteral("APELIDO")).setAsString(name);
            t->post();
        }
        QCOMPARE(t->applyUpdates(1), 1); // one failure is tolerated: the good row is committed
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO = 'Yy bom'")).toInt(),
                 1);
        QCOMPARE(t->changeCount(), 1);
    }

    void updateOfARowDeletedElsewhereFails()
    {
        TestChain s = synonyms();
        s->open();
        s->first();
        const QString apelido = s->fieldByName(QStringLiteral("APELIDO")).asString();
        db->execute(QStringLiteral("delete from SINONIMO where APELIDO = ?"), {apelido});
        s->edit();
        s->fieldByName(QStringLiteral("GRUPO")).setAsString(QStringLiteral("EXC"));
        s->post();
        QCOMPARE(s->applyUpdates(-1), 1);
        QCOMPARE(s->lastApplyErrors(),
                 QStringList{QStringLiteral("Record not found or changed by another user")});
    }

    void manyUpdatesTravelTogetherAndARefusedOneIsFound_data()
    {
        QTest::addColumn<bool>("stopAtFirstFailure");
        QTest::newRow("every change tried") << false;
        QTest::newRow("stop at the first refusal") << true;
    }
    void manyUpdatesTravelTogetherAndARefusedOneIsFound()
    {
        QFETCH(bool, stopAtFirstFailure);
        TestChain m = materials();
        m->open();
        QVERIFY(m->recordCount() > 40);
        // another workstation deletes the 20th material meanwhile
        m->moveTo(20);
        const QString gone = m->fieldByName(QStringLiteral("CODIGO")).asString();
        db->execute(QStringLiteral("delete from INCOMPAT where CODIGO = ? or CODIGODOINCOMPAT = ?"),
                    {gone, gone});
        db->execute(QStringLiteral("delete from COMPONEN where CODIGO = ?"), {gone});
        for (int rec = 1; rec <= m->recordCount(); ++rec) {
            m->moveTo(rec);
            m->edit();
            m->fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Lote %1").arg(rec));
            m->post();
        }
        const int count = m->recordCount();
        QCOMPARE(m->applyUpdates(-1, stopAtFirstFailure), 1);
        QCOMPARE(m->lastApplyErrors(),
                 QStringList{QStringLiteral("Record not found or changed by another user")});
        const int stored =
            db->scalar(QStringLiteral("select count(*) from COMPONEN where FAMILIA starting with 'Lote '"))
                .toInt();
        QCOMPARE(stored, stopAtFirstFailure ? 19 : count - 1);
        QCOMPARE(m->changeCount(), stopAtFirstFailure ? count - 19 : 1);
        for (int rec : {1, 19})
            QCOMPARE(db->scalar(QStringLiteral("select FAMILIA from COMPONEN where CODIGO = ?"),
                                {m->editText(rec - 1, m->layout()->indexOf(QStringLiteral("CODIGO")))})
                         .toString(),
                     QStringLiteral("Lote %1").arg(rec));
    }

    void refreshKeepsTheOrdinalAndFiresNoScroll()
    {
        TestChain s = synonyms();
        s->open();
        s->moveTo(5);
        const QString fifth = s->fieldByName(QStringLiteral("APELIDO")).asString();
        // a new row sorting first moves every record one place down
        s->insert();
        s->fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Aaa primeiro"));
        s->post();
        QCOMPARE(s->applyUpdates(-1), 0);
        const int ordinal = s->recNo();
        QStringList log;
        trace(*s, log);
        s->refresh();
        QVERIFY(log.isEmpty());
        QCOMPARE(s->recNo(), ordinal);
        // the same ordinal now holds the record that was before it
        QVERIFY(s->fieldByName(QStringLiteral("APELIDO")).asString() != QLatin1String("Aaa primeiro"));
        QCOMPARE(s->fieldByName(QStringLiteral("APELIDO")).asString() < fifth, true);
    }

    void readsSeeWhatOtherConnectionsCommitted()
    {
        TestChain s = synonyms();
        s->open();
        const int before = s->recordCount();
        db->execute(QStringLiteral(
            "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Outra conexao', '000001', 'MP')"));
        s->refresh();
        QCOMPARE(s->recordCount(), before + 1);
        s->close();
        db->execute(QStringLiteral("delete from SINONIMO where APELIDO = 'Outra conexao'"));
        s->open();
        QCOMPARE(s->recordCount(), before);
    }

    void locateFindKeyFindNearestAndBookmarks()
    {
        TestChain m = materials();
        m->open();
        QStringList log;
        trace(*m, log);
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000010")));
        QCOMPARE(log, (QStringList{"BeforeScroll", "AfterScroll"}));
        const QString name = m->fieldByName(QStringLiteral("COMPONENTE")).asString();
        QVERIFY(!m->locate(QStringLiteral("COMPONENTE"), name.toUpper())); // case-sensitive
        const auto mark = m->bookmark();

        m->first();
        QVERIFY(m->findKey(name)); // on COMPONENTE, the ORDER BY column
        QCOMPARE(m->fieldByName(QStringLiteral("CODIGO")).asString(), QStringLiteral("000010"));
        QVERIFY(!m->findKey(name + QStringLiteral("zzz")));

        m->first();
        m->findNearest(name); // an exact name is its own nearest
        QCOMPARE(m->fieldByName(QStringLiteral("CODIGO")).asString(), QStringLiteral("000010"));
        m->findNearest(QStringLiteral("Caf"));
        QCOMPARE(m->fieldByName(QStringLiteral("COMPONENTE")).asString().left(3), QStringLiteral("Caf"));
        m->findNearest(QStringLiteral("Ca"));
        const QString nearest = m->fieldByName(QStringLiteral("COMPONENTE")).asString();
        m->prior();
        QVERIFY(m->fieldByName(QStringLiteral("COMPONENTE")).asString() < QStringLiteral("Ca"));
        QVERIFY(nearest >= QStringLiteral("Ca"));

        m->last();
        m->gotoBookmark(mark);
        QCOMPARE(m->fieldByName(QStringLiteral("CODIGO")).asString(), QStringLiteral("000010"));
    }

    void everyBlobOfAWideRowIsReadWhenNeeded()
    {
        // More text blobs in a row than a fixed-size set of flags would hold.
        const int blobs = 70;
        QStringList declarations, names, marks;
        QVariantList values;
        for (int i = 1; i <= blobs; ++i) {
            const QString name = QStringLiteral("NOTA%1").arg(i, 2, 10, QLatin1Char('0'));
            declarations << name + QStringLiteral(" BLOB SUB_TYPE TEXT");
            names << name;
            marks << QStringLiteral("?");
            values << (i % 3 == 0 ? QVariant(QMetaType::fromType<QString>())
                                  : QVariant(QStringLiteral("nota %1").arg(i)));
        }
        db->execute(QStringLiteral("create table NOTAS (CODIGO VARCHAR(6) NOT NULL PRIMARY KEY, %1)")
                        .arg(declarations.join(QStringLiteral(", "))));
        db->execute(QStringLiteral("insert into NOTAS (CODIGO, %1) values ('000001', %2)")
                        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
        TestChain wide(con.get(),
                       QStringLiteral("select CODIGO, %1 from NOTAS").arg(names.join(QStringLiteral(", "))),
                       DataSetProvider::UpdateMode::KeyOnly, {"CODIGO"});
        wide->open();
        QVERIFY(wide->fieldByName(names.last()).info().deferred);
        for (int i = 1; i <= blobs; ++i) {
            const Field field = wide->fieldByName(names.at(i - 1));
            QCOMPARE(field.isNull(), i % 3 == 0);
            if (i % 3 != 0)
                QCOMPARE(field.asString(), QStringLiteral("nota %1").arg(i));
        }
    }

    void technicalSheetIsReadWhenNeededAndWritten()
    {
        TestChain m = materials();
        m->open();
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        const QString sheet = m->fieldByName(QStringLiteral("FICHATECNICA")).asString();
        QVERIFY(sheet.startsWith(QStringLiteral("FICHA TECNICA - ")));
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000002")));
        QVERIFY(m->fieldByName(QStringLiteral("FICHATECNICA")).isNull());
        m->edit();
        const QString text = QStringLiteral("Pó branco, inodoro.\r\nConservar ao abrigo da luz: 15–30 °C.");
        m->fieldByName(QStringLiteral("FICHATECNICA")).setAsString(text);
        m->post();
        QCOMPARE(m->applyUpdates(-1), 0);
        QCOMPARE(db->scalar(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = '000002'"))
                     .toByteArray(),
                 text.toUtf8());
        // an untouched sheet is not rewritten by an update of another column
        QVERIFY(m->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        m->edit();
        m->fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Analgesicos"));
        m->post();
        QCOMPARE(m->applyUpdates(-1), 0);
        QCOMPARE(QString::fromUtf8(
                     db->scalar(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = '000001'"))
                         .toByteArray()),
                 sheet);
    }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
