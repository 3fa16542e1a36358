// The real program binary, started in an installation folder of its own
// against the test server.
#include "TestDatabase.h"
#include "data/SqlConnection.h"
#include "startup/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Installation {
    QTemporaryDir folder;
    QString program;
    QString messages;

    explicit Installation(const QString& server, bool withConfiguration = true)
    {
        program = folder.filePath(QStringLiteral("Ovirant"));
        QFile::copy(QProcessEnvironment::systemEnvironment().value(QStringLiteral("TORVANEX_PROGRAM")),
                    program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        messages = folder.filePath(QStringLiteral("mensagens.txt"));
        if (withConfiguration) {
            ConfigFile::Values values;
            values.text[ConfigFile::IpServidorCentral] = server;
            QFile ini(folder.filePath(QStringLiteral("TORVANEX.INI")));
            ini.open(QIODevice::WriteOnly);
            ini.write(ConfigFile::write(values));
        }
    }

    void start(QProcess& process) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TORVANEX_TEST_MESSAGES"), messages);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QDir::tempPath()); // the program finds its folder by itself
        process.start(program, {});
    }

    QStringList shown() const
    {
        QFile f(messages);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList list =
            QString::fromUtf8(f.readAll()).split(QStringLiteral("\n\x1e\n"), Qt::SkipEmptyParts);
        return list;
    }
};

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void connectsToTheCentralDatabaseAndWaitsForTheLogin()
    {
        // The program asks for "C:\torvanex\dados\torvanex.bd"; the test
        // server maps that path to this copy of the template.
        const QString e2e = TestDatabase::fbRoot() + QStringLiteral("/work/e2e.fdb");
        QFile::remove(e2e);
        QVERIFY(QFile::copy(TestDatabase::fbRoot() + QStringLiteral("/template.fdb"), e2e));
        Installation install(TestDatabase::serverAddress());
        QProcess program;
        install.start(program);
        QVERIFY(program.waitForStarted());

        SqlConnection check(QStringLiteral("check"));
        check.setDatabase(TestDatabase::serverAddress() + QStringLiteral(":") + e2e);
        check.open();
        const auto attachments = [&] {
            return check
                .scalar(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = ?"),
                        {qint64(program.processId())})
                .toInt();
        };
        // Both data modules attach: TDM and TDM2.
        const bool attached = QTest::qWaitFor([&] { return attachments() == 2; }, 20000);
        QVERIFY2(attached, qPrintable(install.shown().join(QLatin1Char('|')) +
                                      QString::fromLocal8Bit(program.readAllStandardError())));
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(install.shown(), QStringList());
        program.kill();
        QVERIFY(program.waitForFinished(10000));
        check.close();
        QFile::remove(e2e);
    }

    void unreachableServerShowsTheMessageAndEnds()
    {
        Installation install(QStringLiteral("127.0.0.1/1"));
        QProcess program;
        install.start(program);
        QVERIFY(program.waitForFinished(30000));
        QVERIFY(program.exitCode() != 0);
        const QStringList shown = install.shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral(
                     "error\tNão foi possível fazer a conexão com o servidor.\r\nCertique que o \"Ip: "
                     "127.0.0.1/1\" "
                     "informado  no arquivo de configuração TORVANEX.INI está correto.\r\r\nClasse: ")),
                 qPrintable(shown.first()));
        QVERIFY(shown.first().contains(QStringLiteral("\rErro: ")));
    }

    void missingConfigurationShowsTheMessageAndEnds()
    {
        Installation install(QString(), false);
        QProcess program;
        install.start(program);
        QVERIFY(program.waitForFinished(30000));
        QVERIFY(program.exitCode() != 0);
        QCOMPARE(install.shown(), QStringList{QStringLiteral(
                                      "message\tArquivo TORVANEX.INI não encontrado. Execute o programa "
                                      "Quimbrel.exe para criá-lo.")});
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
