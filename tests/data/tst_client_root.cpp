// The client-library folder file decides the Firebird client's root before
// the first attachment of the process, so each case runs first in a process
// of its own: this suite holds one.
#include "TestDatabase.h"
#include "data/CentralConnection.h"
#include "data/DataModules.h"
#include "data/Schema.h"
#include "data/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestClientRoot : public QObject {
    Q_OBJECT
private slots:
    // CaminhoGDS.txt copied from a Windows workstation names C:\TORVANEX:
    // here that is the installation folder, which exists but holds no
    // client. The default client stays, and both the central and the
    // manual's local database open and keep Windows-1252 text.
    void installationFolderIsNotTakenForTheClientRoot()
    {
        TestDatabase db;
        QFile folderFile(db.folder() + QStringLiteral("/CaminhoGDS.txt"));
        QVERIFY(folderFile.open(QIODevice::WriteOnly));
        folderFile.write("C:\\TORVANEX\r\n");
        folderFile.close();
        const QByteArray clientRoot = qgetenv("FIREBIRD");

        try {
            TDM dm(TestDatabase::serverAddress());
            QCOMPARE(qgetenv("FIREBIRD"), clientRoot);
            QVERIFY(dm.sqlcon1->isOpen());
            QCOMPARE(dm.sqlcon1->scalar(QStringLiteral("select count(*) from USUARIOS")).toInt(), 1);

            Schema::createManual(dm.tutorialConnection->database());
            dm.tutorialConnection->open();
            const QString text = QStringLiteral("Ação da matéria-prima: “ácido”");
            dm.tutorialConnection->execute(
                QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values ('NOME', 1, ?)"),
                {text});
            QCOMPARE(dm.tutorialConnection->scalar(QStringLiteral("select TEXTO from TUTORIAL")).toString(),
                     text);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // A folder with a client's messages and configuration is the client's
    // root (after the case above: this process's client is already set up).
    void clientRootFolderBecomesTheClientsRoot()
    {
        TestDatabase db;
        const QString root = db.folder() + QStringLiteral("/firebird");
        QVERIFY(QDir().mkpath(root));
        for (const char* name : {"firebird.msg", "firebird.conf"}) {
            QFile file(root + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile folderFile(db.folder() + QStringLiteral("/CaminhoGDS.txt"));
        QVERIFY(folderFile.open(QIODevice::WriteOnly));
        folderFile.write("c:\\torvanex\\Firebird\\\r\n");
        folderFile.close();
        const QByteArray before = qgetenv("FIREBIRD");
        QCOMPARE(CentralConnection::applyClientLibraryRule(),
                 QStringLiteral("c:\\torvanex\\Firebird\\GDS32.DLL"));
        QCOMPARE(QString::fromLocal8Bit(qgetenv("FIREBIRD")), root);
        if (before.isNull())
            qunsetenv("FIREBIRD");
        else
            qputenv("FIREBIRD", before);
    }
};

QTEST_GUILESS_MAIN(TestClientRoot)
#include "tst_client_root.moc"
