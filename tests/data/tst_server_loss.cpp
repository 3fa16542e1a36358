// The central server going away and coming back, on a server of each test's
// own: lost connections told in Portuguese, the next operation attaching
// again, bounded waits for an attach and for a request.
#include "PrivateServer.h"
#include "TestDatabase.h"
#include "data/CentralConnection.h"
#include "data/DataModules.h"
#include "data/SqlConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"

#include <QElapsedTimer>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace {

const QString kMaterial = QStringLiteral("000001");
const QString kNcm = QStringLiteral("select LOTE from COMPONEN where CODIGO = ?");

// The error a piece of work throws; an empty one when it throws none.
FbError errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const FbError& e) {
        return e;
    }
    return FbError(FbError::Kind::Statement, QString());
}

// The part of a message before its reason.
QString head(const QString& message)
{
    return message.section(QStringLiteral("\nMotivo: "), 0, 0);
}

std::unique_ptr<SqlConnection> connectTo(const PrivateServer& server, int requestSeconds = 0)
{
    auto c = std::make_unique<SqlConnection>(QStringLiteral("sqlcon1"));
    c->setDatabase(server.connectionString());
    c->setTimeouts(5, requestSeconds, 1);
    c->open();
    return c;
}

// A listener that takes connections and never answers.
struct SilentListener {
    int socket = -1;
    int port = 0;
    SilentListener()
    {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(socket, 8) == 0 &&
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(socket); }
};

} // namespace

class TestServerLoss : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CentralConnection::setTimeouts({}); }

    // The server stops: the operation says so in Portuguese with the
    // client's reason, and so does every one while it is down; once it is
    // back, the next operation attaches again, and a statement kept from
    // before prepares itself again on the new attachment.
    void aLostConnectionIsToldAndTheNextOperationAttachesAgain()
    {
        PrivateServer server;
        QVERIFY(server.ready());
        const auto c = connectTo(server);
        QVERIFY(!c->scalar(kNcm, {kMaterial}).toString().isEmpty());
        const quint64 generation = c->attachment().generation();

        QVERIFY(server.stop());
        const FbError lost = errorOf([&] { c->scalar(kNcm, {kMaterial}); });
        QCOMPARE(lost.className(), QStringLiteral("QSqlError::ConnectionError"));
        QVERIFY(lost.isConnectionLost());
        QCOMPARE(head(lost.message()), head(SqlConnection::lostMessage(QString())));
        QVERIFY2(!lost.reason().isEmpty() &&
                     lost.message().endsWith(QStringLiteral("Motivo: ") + lost.reason()),
                 qPrintable(lost.message()));
        // still down: the attach again fails the same way, and a write too
        const FbError down = errorOf([&] { c->execute(QStringLiteral("update COMPONEN set LOTE = 'x'")); });
        QCOMPARE(head(down.message()), head(SqlConnection::lostMessage(QString())));

        QVERIFY(server.start());
        QCOMPARE(c->execute(QStringLiteral("update COMPONEN set LOTE = ? where CODIGO = ?"),
                            {QStringLiteral("3004.90.99"), kMaterial}),
                 1);
        QCOMPARE(c->scalar(kNcm, {kMaterial}).toString(), QStringLiteral("3004.90.99"));
        QVERIFY(c->attachment().generation() != generation);
        QVERIFY(c->statement(kNcm).isPrepared());
    }

    // A server restarted while the program was idle: the dead connection is
    // found when the next operation starts, before anything is sent, and
    // that operation goes through on a new one.
    void aServerRestartedMeanwhileIsNotNoticed()
    {
        PrivateServer server;
        QVERIFY(server.ready());
        const auto c = connectTo(server);
        QVERIFY(!c->scalar(kNcm, {kMaterial}).toString().isEmpty());
        QVERIFY(server.stop());
        QVERIFY(server.start());
        QCOMPARE(c->execute(QStringLiteral("update COMPONEN set LOTE = ? where CODIGO = ?"),
                            {QStringLiteral("1111.11.11"), kMaterial}),
                 1);
        QVERIFY(server.stop());
        QVERIFY(server.start());
        QCOMPARE(c->scalar(kNcm, {kMaterial}).toString(), QStringLiteral("1111.11.11"));
    }

    // Both data modules' connections come back: the materials and the
    // regulatory lists of TDM2 are read again, and a material is saved.
    void bothDataModulesRecover()
    {
        TestDatabase installation; // the program's folder
        PrivateServer server;
        QVERIFY(server.ready());
        CentralConnection::setPathOverride(server.databasePath());
        TDM dm(server.address());
        TDM2 dm2(server.address());
        // no request of theirs waits for ever
        for (SqlConnection* c : {dm.sqlcon1, dm2.SQLConnection1})
            QCOMPARE(c->attachment().options().requestTimeoutSeconds,
                     CentralConnection::Timeouts().requestSeconds);
        QVERIFY(CentralConnection::Timeouts().requestSeconds > 0);
        dm.Componentes->open();
        dm2.Listas->open();
        const int materials = dm.Componentes->recordCount();
        const int lists = dm2.Listas->recordCount();

        QVERIFY(server.stop());
        QVERIFY(server.start());
        dm.Componentes->refresh();
        dm2.Listas->close();
        dm2.Listas->open();
        QCOMPARE(dm.Componentes->recordCount(), materials);
        QCOMPARE(dm2.Listas->recordCount(), lists);

        QVERIFY(server.stop());
        dm.Componentes->edit();
        dm.Componentes->fieldByName(QStringLiteral("LOTE")).setAsString(QStringLiteral("2222.22.22"));
        dm.Componentes->post();
        const QString code = dm.Componentes->fieldByName(QStringLiteral("CODIGO")).asString();
        const FbError e = errorOf([&] { dm.Componentes->applyUpdates(-1); });
        QCOMPARE(head(e.message()), head(SqlConnection::lostMessage(QString())));
        QCOMPARE(dm.Componentes->changeCount(), 1);
        const FbError e2 = errorOf([&] { dm2.DCB->open(); });
        QCOMPARE(head(e2.message()), head(SqlConnection::lostMessage(QString())));

        QVERIFY(server.start());
        QCOMPARE(dm.Componentes->applyUpdates(-1), 0);
        dm2.DCB->open();
        QVERIFY(dm2.DCB->recordCount() > 0);
        QCOMPARE(dm.sqlcon1->scalar(kNcm, {code}).toString(), QStringLiteral("2222.22.22"));
        QCOMPARE(dm2.SQLConnection1->scalar(kNcm, {code}).toString(), QStringLiteral("2222.22.22"));
        CentralConnection::setPathOverride(QString());
    }

    // A server that stops answering with its connections open: the request
    // is given up after the request timeout (and the grace for a cancel the
    // server does not take), told as such; the next one, once it answers
    // again, goes through.
    void aRequestTheServerDoesNotAnswerEndsWithinItsTimeout()
    {
        PrivateServer server;
        QVERIFY(server.ready());
        const auto c = connectTo(server, 1);
        QVERIFY(!c->scalar(kNcm, {kMaterial}).toString().isEmpty());
        QVERIFY(server.freeze());
        QElapsedTimer clock;
        clock.start();
        const FbError e = errorOf([&] { c->scalar(kNcm, {kMaterial}); });
        const qint64 waited = clock.elapsed();
        qInfo("request timeout of 1 s, grace of 1 s: given up after %lld ms: %s", waited,
              qPrintable(e.message()));
        QVERIFY2(e.isTimeout(), qPrintable(e.message()));
        QCOMPARE(head(e.message()), head(SqlConnection::timeoutMessage(1, QString())));
        QVERIFY(e.message().startsWith(
            QStringLiteral("O servidor de banco de dados não respondeu em 1 segundo ")));
        QVERIFY2(waited < 10000, qPrintable(QString::number(waited)));
        QVERIFY(server.thaw());
        QCOMPARE(c->execute(QStringLiteral("update COMPONEN set LOTE = ? where CODIGO = ?"),
                            {QStringLiteral("3333.33.33"), kMaterial}),
                 1);
        QCOMPARE(c->scalar(kNcm, {kMaterial}).toString(), QStringLiteral("3333.33.33"));
    }

    // An address that takes the connection and never answers: the data
    // module's start gives up after the connect timeout, handshake included,
    // with the start-up message saying the server did not answer.
    void anUnansweredAttachEndsTheStartWithinTheConnectTimeout()
    {
        TestDatabase installation;
        SilentListener listener;
        QVERIFY(listener.port > 0);
        CentralConnection::setTimeouts({2, 30, 5});
        const QString ip = QStringLiteral("127.0.0.1/%1").arg(listener.port);
        QElapsedTimer clock;
        clock.start();
        QString message;
        try {
            TDM dm(ip);
        } catch (const StartupFailure& failure) {
            message = failure.message;
        }
        const qint64 waited = clock.elapsed();
        qInfo("connect timeout of 2 s: the start gave up after %lld ms", waited);
        QVERIFY2(message.startsWith(QStringLiteral("Não foi possível fazer a conexão com o servidor.\r\n"
                                                   "Certique que o \"Ip: %1\"")
                                        .arg(ip)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("\rErro: O servidor de banco de dados não respondeu em 2 "
                                                 "segundos. Motivo: ")),
                 qPrintable(message));
        QVERIFY2(waited < 10000, qPrintable(QString::number(waited)));
    }
};

QTEST_GUILESS_MAIN(TestServerLoss)
#include "tst_server_loss.moc"
