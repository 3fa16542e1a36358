// The real program binary, started in an installation folder of its own
// against the test server, on the suite's own X server where its windows
// are to be seen.
#include "TestDatabase.h"
#include "WindowSystem.h"
#include "data/SqlConnection.h"
#include "startup/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

struct Installation {
    QTemporaryDir folder;
    QString program;
    QString messages;

    // variable: the environment variable that names the program's binary.
    explicit Installation(const QString& server, bool withConfiguration = true,
                          const QString& variable = QStringLiteral("TORVANEX_PROGRAM"))
    {
        const QString binary = QProcessEnvironment::systemEnvironment().value(variable);
        program = folder.filePath(QFileInfo(binary).fileName());
        QFile::copy(binary, program);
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

    // Offscreen by default; "xcb" shows the windows on the suite's X server.
    void start(QProcess& process, const QString& platform = QStringLiteral("offscreen"),
               const QStringList& arguments = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("TORVANEX_TEST_MESSAGES"), messages);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QDir::tempPath()); // the program finds its folder by itself
        process.start(program, arguments);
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

// The program asks for "C:\torvanex\dados\torvanex.bd"; the test server
// maps that path to a copy of the template made here.
QString freshCentralDatabase()
{
    const QString e2e = TestDatabase::fbRoot() + QStringLiteral("/work/e2e.fdb");
    QFile::remove(e2e);
    if (!QFile::copy(TestDatabase::fbRoot() + QStringLiteral("/template.fdb"), e2e))
        return QString();
    return e2e;
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void connectsToTheCentralDatabaseAndWaitsForTheLogin()
    {
        const QString e2e = freshCentralDatabase();
        QVERIFY(!e2e.isEmpty());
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
        // Nothing of the test harness is part of the installed program.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));
        QVERIFY(!mapped.contains("libQt6Test"));
        // The database is reached through Firebird's own client, not Qt SQL.
        QVERIFY(mapped.contains("libfbclient"));
        QVERIFY(!mapped.contains("libQt6Sql"));
        program.kill();
        QVERIFY(program.waitForFinished(10000));
        check.close();
        QFile::remove(e2e);
    }

    // What the window manager gets to draw in the title bar is the caption,
    // exactly, before and after a login typed on the display's keyboard:
    // Qt appends nothing to it.
    void titleBarShowsTheCaption()
    {
        QVERIFY(!freshCentralDatabase().isEmpty());
        Installation install(TestDatabase::serverAddress());
        QProcess program;
        install.start(program, QStringLiteral("xcb"));
        QVERIFY(program.waitForStarted());
        QStringList titles;
        const auto titlesAre = [&](const QString& title) {
            return QTest::qWaitFor(
                [&] { return (titles = WindowSystem::titlesOf(program.processId())) == QStringList{title}; },
                20000);
        };
        QVERIFY2(titlesAre(QStringLiteral("  Cadastro de Matérias Primas")),
                 qPrintable(titles.join(QLatin1Char('|')) + install.shown().join(QLatin1Char('|')) +
                            QString::fromLocal8Bit(program.readAllStandardError())));

        // The name editor has the focus, prefilled with the logon name.
        QVERIFY(WindowSystem::pressKeys({QStringLiteral("ctrl+a")}));
        QVERIFY(WindowSystem::typeText(QStringLiteral("demo")));
        QVERIFY(WindowSystem::pressKeys({QStringLiteral("Tab")}));
        QVERIFY(WindowSystem::typeText(QStringLiteral("1234")));
        QVERIFY(WindowSystem::pressKeys({QStringLiteral("Return")}));
        QVERIFY2(titlesAre(QStringLiteral("  CAD. DE MATÉRIAS PRIMAS  -  Usuário: \"DEMO\"   Estação: 01")),
                 qPrintable(titles.join(QLatin1Char('|')) + install.shown().join(QLatin1Char('|'))));
        QCOMPARE(install.shown(), QStringList());

        // Qt's Portuguese texts were found (the program says so when not).
        program.kill();
        QVERIFY(program.waitForFinished(10000));
        QVERIFY2(!program.readAllStandardError().contains("qtbase_pt_BR"), "Qt's translation is missing");
    }

    // A FIFO under the configuration file's name would block the start for
    // ever: it is reported, naming the file, and the start goes on without
    // a server address.
    void configurationThatIsNotAFileIsReported()
    {
        Installation install(QString(), false);
        const QString ini = install.folder.filePath(QStringLiteral("TORVANEX.INI"));
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        QProcess program;
        install.start(program);
        QVERIFY(program.waitForFinished(30000));
        QVERIFY(program.exitCode() != 0);
        const QStringList shown = install.shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0),
                 QStringLiteral("error\tNão foi possível ler o arquivo de configuração %1: não é um "
                                "arquivo comum (é um dispositivo, um canal ou um soquete).")
                     .arg(ini));
        QVERIFY2(shown.at(1).startsWith(
                     QStringLiteral("error\tNão foi possível fazer a conexão com o servidor.\r\n"
                                    "Certique que o \"Ip: \" informado")),
                 qPrintable(shown.at(1)));
    }

    // The file Quimbrel.exe writes reads back to values that write the same
    // file again, byte for byte.
    void quimbrelWritesAFileThatReadsBackExactly()
    {
        QTemporaryDir folder;
        const QString quimbrel =
            QProcessEnvironment::systemEnvironment().value(QStringLiteral("TORVANEX_QUIMBREL"));
        QProcess tool;
        tool.start(quimbrel, {QStringLiteral("--servidor"), QStringLiteral("192.168.0.10/3050"),
                              QStringLiteral("--pasta"), folder.path()});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        QFile ini(folder.filePath(QStringLiteral("TORVANEX.INI")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray written = ini.readAll();
        ConfigFile::Values values;
        QCOMPARE(ConfigFile::read(written, values), QString());
        QCOMPARE(values.ipServidorCentral(), QStringLiteral("192.168.0.10/3050"));
        QCOMPARE(values.validadeManipulado(), QStringLiteral("Do Componente em dias"));
        QCOMPARE(values.corDeFundo, ConfigFile::ButtonFaceColour);
        QCOMPARE(ConfigFile::write(values), written);
    }

    // SIGTERM, as a workstation logging out sends it, closes the program
    // and its two tools as their close buttons do: the event loop ends and
    // the program returns, instead of being killed by the signal or left
    // running.
    void theSessionEndingClosesTheProgramAndItsTools_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("attachments");
        QTest::newRow("the register") << "TORVANEX_PROGRAM" << QStringList() << 2;
        QTest::newRow("Vondrela.exe") << "TORVANEX_VONDRELA" << QStringList{QStringLiteral("000001")} << 1;
        QTest::newRow("Brunsivar.exe") << "TORVANEX_BRUNSIVAR" << QStringList() << 1;
    }
    void theSessionEndingClosesTheProgramAndItsTools()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, arguments);
        QFETCH(int, attachments);
        const QString e2e = freshCentralDatabase();
        QVERIFY(!e2e.isEmpty());
        Installation install(TestDatabase::serverAddress(), true, variable);
        QProcess program;
        install.start(program, QStringLiteral("offscreen"), arguments);
        QVERIFY(program.waitForStarted());
        {
            SqlConnection check(QStringLiteral("check"));
            check.setDatabase(TestDatabase::serverAddress() + QStringLiteral(":") + e2e);
            const auto attached = [&] {
                return check
                    .scalar(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = ?"),
                            {qint64(program.processId())})
                    .toInt();
            };
            QVERIFY2(QTest::qWaitFor([&] { return attached() == attachments; }, 20000),
                     qPrintable(install.shown().join(QLatin1Char('|'))));
            // the window is up and its event loop runs
            QTest::qWait(500);
            program.terminate(); // SIGTERM
            QVERIFY(program.waitForFinished(20000));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QVERIFY2(install.shown().isEmpty(),
                     qPrintable(install.shown().join(QLatin1Char('|')).right(200)));
            QTRY_COMPARE(attached(), 0);
        }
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
