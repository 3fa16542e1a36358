#include "TestDatabase.h"
#include "data/DataModules.h"
#include "data/firebird/FbAttachment.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbResultSet.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "platform/Decimal.h"
#include "platform/Win1252.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace {

using Mode = FbTransaction::Mode;

FbConnectionOptions optionsFor(const TestDatabase& db)
{
    FbConnectionOptions o;
    o.database = db.connectionString();
    return o;
}

// The error a piece of work throws; fails the test when it throws none.
FbError errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const FbError& e) {
        return e;
    }
    throw std::runtime_error("no error was raised");
}

void commitDdl(FbAttachment& a, const QStringList& statements)
{
    FbTransaction t(a);
    for (const QString& sql : statements)
        t.execute(sql);
    t.commit();
}

QVariant readOne(FbAttachment& a, const QString& sql, const QVariantList& params = {})
{
    FbTransaction t(a, Mode::Read);
    const QVariant v = t.scalar(sql, params);
    t.commit();
    return v;
}

Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

const QString kMaterial = QStringLiteral("000001"); // one of the demo catalogue's codes

} // namespace

class TestFirebird : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        QVERIFY(readOne(a, QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {kMaterial})
                    .toInt() == 1);
    }

    // ---------------------------------------------------------------- decimals

    void exactDecimals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("18 digits") << "1234567890.12345678";
        QTest::newRow("18 nines") << "9999999999.99999999";
        QTest::newRow("smallest step below zero") << "-0.00000001";
        QTest::newRow("zero") << "0.00000000";
        QTest::newRow("largest of the storage") << "92233720368.54775807";
    }
    void exactDecimals()
    {
        QFETCH(QString, value);
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        const Decimal d = *Decimal::parse(value);
        {
            FbTransaction t(a);
            QCOMPARE(t.execute(QStringLiteral("update COMPONEN set MULTIPLICADOR = ? where CODIGO = ?"),
                               {QVariant::fromValue(d), kMaterial}),
                     1);
            t.commit();
        }
        // the server holds exactly that number, and reading gives it back
        QCOMPARE(
            readOne(
                a, QStringLiteral("select cast(MULTIPLICADOR as varchar(30)) from COMPONEN where CODIGO = ?"),
                {kMaterial})
                .toString(),
            value);
        const QVariant read =
            readOne(a, QStringLiteral("select MULTIPLICADOR from COMPONEN where CODIGO = ?"), {kMaterial});
        QCOMPARE(read.typeId(), qMetaTypeId<Decimal>());
        QCOMPARE(read.value<Decimal>().toString(), value);
        // text parameters are exact too, with either separator
        {
            FbTransaction t(a);
            QString typed = value;
            t.execute(QStringLiteral("update COMPONEN set DIVISORUNID = ? where CODIGO = ?"),
                      {typed.replace(QLatin1Char('.'), QLatin1Char(',')), kMaterial});
            t.commit();
        }
        QCOMPARE(readOne(a, QStringLiteral("select DIVISORUNID from COMPONEN where CODIGO = ?"), {kMaterial})
                     .value<Decimal>()
                     .toString(),
                 value);
    }

    // NUMERIC and DECIMAL stored as SMALLINT, INTEGER and BIGINT: exact both
    // ways, extra places rounded half away from zero, values beyond the
    // storage refused instead of wrapped.
    void decimalsOfEveryStorage_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("numeric(4,2) in a smallint")
            << "N4" << QVariant(QStringLiteral("-327.68")) << "-327.68";
        QTest::newRow("numeric(4,2) rounded") << "N4" << QVariant(1.005) << "1.01";
        QTest::newRow("numeric(4,2) rounded away from zero")
            << "N4" << QVariant(QStringLiteral("-1.005")) << "-1.01";
        QTest::newRow("numeric(4,2) overflow") << "N4" << QVariant(QStringLiteral("400")) << "";
        QTest::newRow("decimal(9,3) in an integer")
            << "D9" << QVariant::fromValue(dec("2147483.647")) << "2147483.647";
        QTest::newRow("decimal(9,3) overflow") << "D9" << QVariant::fromValue(dec("2147483.648")) << "";
        QTest::newRow("numeric(15,8) from an integer") << "N15" << QVariant(42) << "42.00000000";
        QTest::newRow("numeric(15,8) from a double") << "N15" << QVariant(1.2345678900000001) << "1.23456789";
        QTest::newRow("numeric(18,8) past 64 bits")
            << "N18" << QVariant(QStringLiteral("99999999999.99999999")) << "";
        QTest::newRow("numeric(18,8) from a long integer")
            << "N18" << QVariant(qint64(92233720368LL)) << "92233720368.00000000";
        QTest::newRow("numeric(18,8) from too long an integer")
            << "N18" << QVariant(qint64(92233720369LL)) << "";
    }
    void decimalsOfEveryStorage()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QString, stored);
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        commitDdl(a, {QStringLiteral("create table T_NUM (ID integer not null primary key, N4 numeric(4,2), "
                                     "D9 decimal(9,3), N15 numeric(15,8), N18 numeric(18,8))")});
        commitDdl(a, {QStringLiteral("insert into T_NUM (ID) values (1)")});
        const QString update = QStringLiteral("update T_NUM set %1 = ? where ID = 1").arg(column);
        if (stored.isEmpty()) {
            const FbError e = errorOf([&] {
                FbTransaction t(a);
                t.execute(update, {written});
                t.commit();
            });
            QVERIFY2(e.message().contains(QStringLiteral("numeric value is out of range")),
                     qPrintable(e.message()));
            QCOMPARE(e.className(), QStringLiteral("QSqlError::StatementError"));
            QVERIFY(readOne(a, QStringLiteral("select %1 from T_NUM").arg(column)).isNull());
            return;
        }
        FbTransaction t(a);
        t.execute(update, {written});
        t.commit();
        const QVariant read = readOne(a, QStringLiteral("select %1 from T_NUM").arg(column));
        QCOMPARE(read.value<Decimal>().toString(), stored);
        QCOMPARE(
            readOne(a, QStringLiteral("select cast(%1 as varchar(30)) from T_NUM").arg(column)).toString(),
            stored);
    }

    // ---------------------------------------------------------------- isolation

    void readCommittedSeesOtherCommits()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db)), b(optionsFor(db));
        const QString read = QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?");
        FbTransaction reader(b, Mode::Read);
        FbTransaction snapshot(b, Mode::Snapshot);
        const QString before = reader.scalar(read, {kMaterial}).toString();
        QCOMPARE(snapshot.scalar(read, {kMaterial}).toString(), before);

        FbTransaction writer(a);
        writer.execute(QStringLiteral("update COMPONEN set COMPONENTE = 'ALTERADO' where CODIGO = ?"),
                       {kMaterial});
        // not committed yet: nobody else sees it
        QCOMPARE(reader.scalar(read, {kMaterial}).toString(), before);
        writer.commit();

        // the transaction that was already open sees the commit
        QCOMPARE(reader.scalar(read, {kMaterial}).toString(), QStringLiteral("ALTERADO"));
        // a snapshot keeps what it saw
        QCOMPARE(snapshot.scalar(read, {kMaterial}).toString(), before);
    }

    void updateOfARowCommittedElsewhereSucceeds()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db)), b(optionsFor(db));
        FbTransaction mine(b); // open before the other workstation's change
        mine.scalar(QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = ?"), {kMaterial});
        {
            FbTransaction other(a);
            other.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 11 where CODIGO = ?"),
                          {kMaterial});
            other.commit();
        }
        QCOMPARE(mine.execute(QStringLiteral("update COMPONEN set MULTIPLICADOR = 3 where CODIGO = ?"),
                              {kMaterial}),
                 1);
        mine.commit();
        FbTransaction check(a, Mode::Read);
        QCOMPARE(check.scalar(QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = ?"), {kMaterial})
                     .value<Decimal>(),
                 dec("11"));
        QCOMPARE(
            check.scalar(QStringLiteral("select MULTIPLICADOR from COMPONEN where CODIGO = ?"), {kMaterial})
                .value<Decimal>(),
            dec("3"));
    }

    void rowLockedElsewhereFailsWithALockConflict()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db)), b(optionsFor(db));
        FbTransaction holder(a);
        holder.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 1 where CODIGO = ?"), {kMaterial});

        FbTransaction waiter(b, Mode::Write, 1);
        QElapsedTimer clock;
        clock.start();
        const FbError e = errorOf([&] {
            waiter.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 2 where CODIGO = ?"),
                           {kMaterial});
        });
        qInfo("lock timeout of 1 s: the update failed after %lld ms", clock.elapsed());
        QVERIFY(e.isLockConflict());
        QVERIFY(!e.isConnectionLost());
        QCOMPARE(e.className(), QStringLiteral("QSqlError::StatementError"));
        QVERIFY2(e.message().contains(QStringLiteral("update conflicts with concurrent update")),
                 qPrintable(e.message()));
        // the waiting transaction is still usable once the row is free
        holder.rollback();
        QCOMPARE(waiter.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 2 where CODIGO = ?"),
                                {kMaterial}),
                 1);
        waiter.commit();
    }

    void transactionRollsBackWhenItGoesOutOfScope()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        {
            FbTransaction t(a);
            t.execute(QStringLiteral("delete from COMPONEN where CODIGO = ?"), {kMaterial});
        }
        QCOMPARE(
            readOne(a, QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {kMaterial}).toInt(),
            1);
    }

    // ---------------------------------------------------------------- statements

    // One prepare serves every transaction: the server keeps the very same
    // statement (its id in the monitoring tables does not change) while it
    // runs in hundreds of transactions, each committed.
    void statementSurvivesCommits()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db)), monitor(optionsFor(db));
        const QString readSql = QStringLiteral("select MULTIPLICADOR from COMPONEN where CODIGO = ?");
        FbStatement& read = a.statement(readSql);
        FbStatement& write =
            a.statement(QStringLiteral("update COMPONEN set MULTIPLICADOR = ? where CODIGO = ?"));
        QVERIFY(&a.statement(readSql) == &read);

        const auto serverIds = [&] {
            FbTransaction t(monitor, Mode::Read);
            FbStatement ids(monitor,
                            QStringLiteral("select MON$STATEMENT_ID from MON$STATEMENTS where "
                                           "MON$ATTACHMENT_ID <> current_connection and MON$SQL_TEXT = ?"));
            FbResultSet rows = ids.open(t, {readSql});
            QList<qint64> found;
            while (rows.next())
                found << rows.toInt64(0);
            return found;
        };

        QList<qint64> first;
        for (int i = 1; i <= 300; ++i) {
            {
                FbTransaction t(a);
                write.execute(t, {i, kMaterial});
                t.commit();
            }
            FbTransaction t(a, Mode::Read);
            FbResultSet rows = read.open(t, {kMaterial});
            QVERIFY(rows.next());
            QCOMPARE(rows.toDecimal(0), Decimal::fromInteger(i));
            rows.close();
            t.commit();
            if (i == 1)
                first = serverIds();
        }
        QVERIFY(read.isPrepared());
        QCOMPARE(first.size(), 1);
        QCOMPARE(serverIds(), first);
    }

    // A killed connection is reported as lost; the next transaction attaches
    // again and kept statements prepare themselves again.
    void lostConnectionIsReportedAndTheNextTransactionReconnects()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db)), killer(optionsFor(db));
        const QString sql = QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?");
        FbStatement& kept = a.statement(sql);
        qint64 id = 0;
        {
            FbTransaction t(a, Mode::Read);
            id = t.scalar(QStringLiteral("select current_connection from rdb$database")).toLongLong();
            FbResultSet rows = kept.open(t, {kMaterial});
            QVERIFY(rows.next());
        }
        const quint64 generation = a.generation();
        {
            FbTransaction t(killer);
            QCOMPARE(
                t.execute(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), {id}),
                1);
            t.commit();
        }
        const FbError e = errorOf([&] {
            FbTransaction t(a, Mode::Read);
            kept.open(t, {kMaterial});
        });
        QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        QCOMPARE(e.className(), QStringLiteral("QSqlError::ConnectionError"));
        QVERIFY(a.isLost());

        FbTransaction t(a, Mode::Read);
        QVERIFY(a.isConnected());
        QVERIFY(a.generation() != generation);
        QVERIFY(!kept.isPrepared());
        FbResultSet rows = kept.open(t, {kMaterial});
        QVERIFY(rows.next());
        QVERIFY(!rows.toString(0).isEmpty());
        QVERIFY(kept.isPrepared());
    }

    void columnsComeWithThePrepare()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        FbTransaction t(a, Mode::Read);
        FbStatement s(a, TDM::ComponentesSql);
        s.prepare(t);
        const std::vector<FbColumn>& c = s.columns();
        QCOMPARE(int(c.size()), 63);
        const auto column = [&](const char* name) { return c[size_t(s.columnIndex(QLatin1String(name)))]; };

        const FbColumn codigo = column("codigo");
        QCOMPARE(codigo.name, QStringLiteral("CODIGO"));
        QCOMPARE(codigo.relation, QStringLiteral("COMPONEN"));
        QCOMPARE(codigo.type, FbType::Varchar);
        QCOMPARE(codigo.length, 20);
        QVERIFY(!codigo.nullable);
        QVERIFY(column("COMPONENTE").nullable);

        const FbColumn multiplicador = column("MULTIPLICADOR");
        QCOMPARE(multiplicador.type, FbType::Bigint);
        QCOMPARE(multiplicador.scale, 8);
        QVERIFY(multiplicador.isExactDecimal());
        QCOMPARE(column("QDEESTOQUE").type, FbType::Double);
        QVERIFY(!column("QDEESTOQUE").isExactDecimal());
        QCOMPARE(column("TEMPOMANIP").type, FbType::Integer);
        QCOMPARE(column("VALIDADE").type, FbType::Timestamp);
        QVERIFY(column("FICHATECNICA").isTextBlob());
        QCOMPARE(column("CONDARMAZENA").length, 240);

        FbStatement renamed(a, QStringLiteral("select CODIGO as C, count(*) from COMPONEN group by CODIGO"));
        renamed.prepare(t);
        QCOMPARE(renamed.columns()[0].name, QStringLiteral("CODIGO"));
        QCOMPARE(renamed.columns()[0].alias, QStringLiteral("C"));
        QCOMPARE(renamed.columns()[1].relation, QString());
        QCOMPARE(renamed.columnIndex(QStringLiteral("c")), 0);
        QCOMPARE(renamed.columnIndex(QStringLiteral("CODIGO")), -1);
        QVERIFY(renamed.hasCursor());
        QVERIFY(!renamed.changesRows());
    }

    void rowsOfARunWithoutACursor()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        FbTransaction t(a);
        FbStatement update(
            a, QStringLiteral("update COMPONEN set LOTE = ? where CODIGO = ? returning CODIGO, LOTE"));
        FbResultSet row = update.open(t, {QStringLiteral("3004.90.99"), kMaterial});
        QVERIFY(!update.hasCursor());
        QVERIFY(row.next());
        QCOMPARE(row.toString(0), kMaterial);
        QCOMPARE(row.toString(1), QStringLiteral("3004.90.99"));
        QVERIFY(!row.next());
        // no row found: RETURNING gives nulls
        FbResultSet none = update.open(t, {QStringLiteral("x"), QStringLiteral("NAO EXISTE")});
        QVERIFY(none.next());
        QVERIFY(none.isNull(0));
    }

    // ---------------------------------------------------------------- values

    void textKeepsItsWindows1252Bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("acid") << "Ácido cítrico";
        QTest::newRow("oil") << "Óleo de amêndoas";
        QTest::newRow("every accent") << "ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ ºª°";
    }
    void textKeepsItsWindows1252Bytes()
    {
        QFETCH(QString, text);
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        {
            FbTransaction t(a);
            t.execute(QStringLiteral("update COMPONEN set COMPONENTE = ? where CODIGO = ?"),
                      {text, kMaterial});
            t.commit();
        }
        QCOMPARE(readOne(a, QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {kMaterial})
                     .toString(),
                 text);
        QCOMPARE(readOne(a,
                         QStringLiteral(
                             "select cast(COMPONENTE as varchar(70) character set octets) from COMPONEN "
                             "where CODIGO = ?"),
                         {kMaterial})
                     .toByteArray(),
                 Win1252::encode(text));
        // the program's present connection reads the same text
        QCOMPARE(db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {kMaterial})
                     .toString(),
                 text);
        // a text the column's character set lacks is refused by the server
        const FbError e = errorOf([&] {
            FbTransaction t(a);
            t.execute(QStringLiteral("update COMPONEN set COMPONENTE = ? where CODIGO = ?"),
                      {QStringLiteral("Ácido α-lipóico"), kMaterial});
        });
        QVERIFY2(e.message().contains(QStringLiteral("transliterate"), Qt::CaseInsensitive),
                 qPrintable(e.message()));
    }

    void tooLongATextIsRefusedByTheServer()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        const FbError e = errorOf([&] {
            FbTransaction t(a);
            t.execute(QStringLiteral("update COMPONEN set UNID = ? where CODIGO = ?"),
                      {QStringLiteral("MILIGRAMA"), kMaterial});
        });
        QVERIFY2(e.message().contains(QStringLiteral("string right truncation")), qPrintable(e.message()));
        QCOMPARE(e.className(), QStringLiteral("QSqlError::StatementError"));
    }

    void charKeepsItsPadding()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        commitDdl(a, {QStringLiteral("create table T_CHAR (ID integer, C char(5))")});
        commitDdl(a, {QStringLiteral("insert into T_CHAR values (1, 'ab')")});
        {
            FbTransaction t(a);
            t.execute(QStringLiteral("insert into T_CHAR values (2, ?)"), {QStringLiteral("ção")});
            t.commit();
        }
        QCOMPARE(readOne(a, QStringLiteral("select C from T_CHAR where ID = 1")).toString(),
                 QStringLiteral("ab   "));
        QCOMPARE(readOne(a, QStringLiteral("select C from T_CHAR where ID = 2")).toString(),
                 QStringLiteral("ção  "));
        QCOMPARE(readOne(a, QStringLiteral("select count(*) from T_CHAR where C = ?"), {QStringLiteral("ab")})
                     .toInt(),
                 1);
    }

    void textBlobRoundTrip()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        QString sheet;
        for (int i = 0; i < 4000; ++i)
            sheet +=
                QStringLiteral("Linha %1: solução aquosa de ácido cítrico a 5%, pH 3,5 ± 0,2.\r\n").arg(i);
        QVERIFY(sheet.toUtf8().size() > 3 * 65535); // several segments each way
        {
            FbTransaction t(a);
            t.execute(QStringLiteral("update COMPONEN set FICHATECNICA = ? where CODIGO = ?"),
                      {sheet, kMaterial});
            t.commit();
        }
        const QVariant read =
            readOne(a, QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?"), {kMaterial});
        QCOMPARE(read.typeId(), int(QMetaType::QString));
        QCOMPARE(read.toString(), sheet);
        QCOMPARE(readOne(a,
                         QStringLiteral(
                             "select cast(substring(FICHATECNICA from 1 for 30) as varchar(30) character "
                             "set octets) from COMPONEN where CODIGO = ?"),
                         {kMaterial})
                     .toByteArray(),
                 Win1252::encode(sheet.left(30)));
        QCOMPARE(db.scalar(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?"), {kMaterial})
                     .toString(),
                 sheet);
        // an empty text is an empty blob, a null QVariant a NULL
        {
            FbTransaction t(a);
            t.execute(QStringLiteral("update COMPONEN set FICHATECNICA = ?, EXCIPIENTE = ? where CODIGO = ?"),
                      {QString(QLatin1String("")), QVariant(), kMaterial});
            t.commit();
        }
        FbTransaction t(a, Mode::Read);
        FbStatement s(a, QStringLiteral("select FICHATECNICA, EXCIPIENTE from COMPONEN where CODIGO = ?"));
        FbResultSet rows = s.open(t, {kMaterial});
        QVERIFY(rows.next());
        QVERIFY(!rows.isNull(0));
        QCOMPARE(rows.toString(0), QString());
        QVERIFY(rows.isNull(1));
        QVERIFY(rows.value(1).isNull());
    }

    void typedValuesRoundTrip()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        commitDdl(a,
                  {QStringLiteral("create table T_TYPES (I smallint, L integer, B bigint, F float, D double "
                                  "precision, DT date, TM time, TS timestamp, BO boolean, V varchar(10))")});
        const QDate date(2024, 2, 29);
        const QTime time(23, 59, 58, 123);
        const QDateTime stamp(QDate(1858, 11, 17), QTime(0, 0, 0, 1));
        {
            FbTransaction t(a);
            t.execute(QStringLiteral("insert into T_TYPES values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {-32768, QStringLiteral("2147483647"), qint64(-9223372036854775807LL), 0.5, 1e-300,
                       date, time, stamp, true, 12.5});
            t.execute(QStringLiteral("insert into T_TYPES (I) values (?)"), {QVariant()});
            t.commit();
        }
        FbTransaction t(a, Mode::Read);
        FbStatement s(
            a, QStringLiteral("select I, L, B, F, D, DT, TM, TS, BO, V from T_TYPES order by I nulls last"));
        FbResultSet rows = s.open(t);
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0), QVariant(-32768));
        QCOMPARE(rows.value(1), QVariant(2147483647));
        QCOMPARE(rows.value(2), QVariant(qint64(-9223372036854775807LL)));
        QCOMPARE(rows.value(3).toDouble(), 0.5);
        QCOMPARE(rows.value(4).toDouble(), 1e-300);
        QCOMPARE(rows.value(5), QVariant(date));
        QCOMPARE(rows.value(6), QVariant(time));
        QCOMPARE(rows.value(7), QVariant(stamp));
        QCOMPARE(rows.value(8), QVariant(true));
        QCOMPARE(rows.value(9), QVariant(QStringLiteral("12.5")));
        QCOMPARE(rows.toInt64(1), qint64(2147483647));
        QCOMPARE(rows.toDate(7), stamp.date());
        QVERIFY(rows.next());
        for (int i = 0; i < rows.columnCount(); ++i)
            QVERIFY(rows.isNull(i) && rows.value(i).isNull());
        QVERIFY(!rows.next());
        // a text that is no number is refused before it reaches the server
        const FbError e = errorOf([&] {
            FbTransaction w(a);
            w.execute(QStringLiteral("insert into T_TYPES (L) values (?)"), {QStringLiteral("doze")});
        });
        QCOMPARE(e.message(), QStringLiteral("conversion error from string \"doze\""));
    }

    // ---------------------------------------------------------------- errors

    void connectionFailureIsAConnectionError()
    {
        FbConnectionOptions o;
        o.database = QStringLiteral("127.0.0.1/1:C:\\torvanex\\dados\\torvanex.bd");
        FbAttachment a(o);
        const FbError e = errorOf([&] { a.connect(); });
        QCOMPARE(e.className(), QStringLiteral("QSqlError::ConnectionError"));
        QCOMPARE(e.kind(), FbError::Kind::Connection);
        QVERIFY(e.isConnectionLost());
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("Unable to complete network request to host \"127.0.0.1\"")),
                 qPrintable(e.message()));
        QVERIFY(!a.isConnected());

        // a wrong password is a connection error too, but the server is there
        TestDatabase db;
        FbConnectionOptions wrong = optionsFor(db);
        wrong.password = QStringLiteral("errada");
        FbAttachment refused(wrong);
        const FbError r = errorOf([&] { refused.connect(); });
        QCOMPARE(r.className(), QStringLiteral("QSqlError::ConnectionError"));
        QVERIFY(!r.isConnectionLost());
    }

    void statementFailureIsAStatementError()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        FbTransaction t(a);
        const FbError e = errorOf([&] { t.execute(QStringLiteral("select * from NAOEXISTE")); });
        QCOMPARE(e.className(), QStringLiteral("QSqlError::StatementError"));
        QCOMPARE(e.message(),
                 QStringLiteral("Dynamic SQL Error - SQL error code = -204 - Table unknown - NAOEXISTE - At "
                                "line 1, column 15"));
        QCOMPARE(e.sqlCode(), -204);

        const FbError key = errorOf(
            [&] { t.execute(QStringLiteral("insert into COMPONEN (CODIGO) values (?)"), {kMaterial}); });
        QVERIFY(key.isUniqueViolation());
        QVERIFY(!key.isLockConflict());
        QCOMPARE(key.className(), QStringLiteral("QSqlError::StatementError"));
        QCOMPARE(key.sqlCode(), -803);
        QVERIFY2(key.message().startsWith(
                     QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_COMPONEN\"")),
                 qPrintable(key.message()));
    }

    // A commit the server refuses (here a trigger on commit) is a
    // transaction error, and nothing of the transaction stays.
    void refusedCommitIsATransactionError()
    {
        TestDatabase db;
        FbAttachment a(optionsFor(db));
        commitDdl(a, {QStringLiteral("create exception E_RECUSA 'commit recusado'")});
        commitDdl(a, {QStringLiteral("create trigger T_RECUSA on transaction commit as begin "
                                     "if (rdb$get_context('USER_TRANSACTION', 'RECUSAR') = '1') then "
                                     "exception E_RECUSA; end")});
        FbTransaction t(a);
        t.execute(QStringLiteral("delete from COMPONEN where CODIGO = ?"), {kMaterial});
        t.scalar(
            QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'RECUSAR', '1') from rdb$database"));
        const FbError e = errorOf([&] { t.commit(); });
        QCOMPARE(e.className(), QStringLiteral("QSqlError::TransactionError"));
        QVERIFY2(e.message().contains(QStringLiteral("commit recusado")), qPrintable(e.message()));
        QVERIFY(!t.isActive());
        QCOMPARE(
            readOne(a, QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {kMaterial}).toInt(),
            1);
    }

    // ---------------------------------------------------------------- timeouts

    void requestTimeoutCancelsAWaitingCall()
    {
        TestDatabase db;
        FbConnectionOptions o = optionsFor(db);
        o.requestTimeoutSeconds = 1;
        FbAttachment holder(optionsFor(db)), a(o);
        FbTransaction holding(holder);
        holding.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 1 where CODIGO = ?"), {kMaterial});

        FbTransaction waiting(a, Mode::Write, 0); // waits for the row without a lock timeout
        QElapsedTimer clock;
        clock.start();
        const FbError e = errorOf([&] {
            waiting.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 2 where CODIGO = ?"),
                            {kMaterial});
        });
        qInfo("request timeout of 1 s: the call returned after %lld ms", clock.elapsed());
        QVERIFY(e.isTimeout());
        QVERIFY(e.isCancelled());
        QVERIFY(!e.isConnectionLost());
        // the connection goes on serving
        QVERIFY(a.isConnected());
        QCOMPARE(
            readOne(a, QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {kMaterial}).toInt(),
            1);
    }

    // A server that accepts the connection and never answers.
    void connectTimeoutEndsAnUnansweredAttach()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(listener, 4) == 0);
        socklen_t length = sizeof address;
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);

        FbConnectionOptions o;
        o.database =
            QStringLiteral("127.0.0.1/%1:C:\\torvanex\\dados\\torvanex.bd").arg(ntohs(address.sin_port));
        o.connectTimeoutSeconds = 1;
        FbAttachment a(o);
        QElapsedTimer clock;
        clock.start();
        const FbError e = errorOf([&] { a.connect(); });
        qInfo("connect timeout of 1 s: the attach failed after %lld ms: %s", clock.elapsed(),
              qPrintable(e.message()));
        ::close(listener);
        QCOMPARE(e.className(), QStringLiteral("QSqlError::ConnectionError"));
        QVERIFY(!a.isConnected());
    }

    // ---------------------------------------------------------------- creating

    void createdDatabaseHasItsCharacterSetAndPageSize()
    {
        const QString path = TestDatabase::fbRoot() +
                             QStringLiteral("/work/criada-%1.fdb").arg(QCoreApplication::applicationPid());
        FbConnectionOptions o;
        o.database = TestDatabase::serverAddress() + QLatin1Char(':') + path;
        {
            FbAttachment a(o);
            a.create(QStringLiteral("WIN1252"), 16384);
            QVERIFY(a.isConnected());
            QCOMPARE(readOne(a, QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE"))
                         .toString(),
                     QStringLiteral("WIN1252"));
            QCOMPARE(readOne(a, QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE")).toInt(), 16384);
        }
        QVERIFY(QFile::remove(path));
    }

    // ---------------------------------------------------------------- embedded

    // The manual's database: a plain file path opened by the embedded
    // engine, no server involved.
    void embeddedEngineOpensAPlainFile()
    {
        QTemporaryDir folder;
        FbConnectionOptions o;
        o.database = folder.filePath(QStringLiteral("TUTORIAL.BD"));
        {
            FbAttachment a(o);
            a.create(QStringLiteral("WIN1252"));
            commitDdl(
                a, {QStringLiteral("create table TUTORIAL (ASSUNTO varchar(60) not null, PAGINA integer not "
                                   "null, TEXTO varchar(1000), constraint PK_TUTORIAL primary key (ASSUNTO, "
                                   "PAGINA))")});
            FbTransaction t(a);
            t.execute(QStringLiteral("insert into TUTORIAL values (?, ?, ?)"),
                      {QStringLiteral("MATÉRIAS PRIMAS"), 1, QStringLiteral("Página de ajuda: descrição")});
            t.commit();
        }
        QVERIFY(QFileInfo::exists(o.database));
        FbAttachment b(o);
        b.connect();
        QCOMPARE(
            readOne(b, QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE")).toString(),
            QStringLiteral("WIN1252"));
        QCOMPARE(readOne(b, QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = ? and PAGINA = 1"),
                         {QStringLiteral("MATÉRIAS PRIMAS")})
                     .toString(),
                 QStringLiteral("Página de ajuda: descrição"));
        QCOMPARE(readOne(b, QStringLiteral(
                                "select cast(ASSUNTO as varchar(60) character set octets) from TUTORIAL"))
                     .toByteArray(),
                 Win1252::encode(QStringLiteral("MATÉRIAS PRIMAS")));
    }
};

QTEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird.moc"
