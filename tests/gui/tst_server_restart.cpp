// The register while its server goes away and comes back, on a server of
// each test's own: nothing typed is lost or shown as saved, the database's
// reason is told in Portuguese, and the same save goes through once the
// server is back. And the session ending closes the window as its close
// button does.
#include "Keyboard.h"
#include "PrivateServer.h"
#include "ProgramFixture.h"
#include "SideButtons.h"
#include "data/CentralConnection.h"
#include "data/SqlConnection.h"
#include "dbcontrols/DBMemo.h"
#include "platform/TerminationSignal.h"

#include <QtTest>

#include <csignal>

namespace {

const QString kTyped = QStringLiteral("2941.10.20");

// The part of a message before its reason.
QString head(const QString& message)
{
    return message.section(QStringLiteral("\nMotivo: "), 0, 0);
}

bool isLostMessage(const QString& message)
{
    return head(message) == head(SqlConnection::lostMessage(QString())) &&
           !message.section(QStringLiteral("\nMotivo: "), 1).isEmpty();
}

// Types kTyped over the NCM box, as a user clicking into it; null when the
// box does not take the focus.
DBEdit* typeNcm(ProgramFixture& p)
{
    auto* ncm = p.control<DBEdit>("DBEdit18");
    ncm->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([ncm] { return ncm->hasFocus(); }))
        return nullptr;
    typeOver(ncm, kTyped);
    return ncm;
}

// The program on a server of the test's own.
struct ProgramOn {
    PrivateServer server;
    ProgramFixture p{{{ConfigFile::IpServidorCentral, server.address()}}, true, [this] {
                         CentralConnection::setPathOverride(server.databasePath());
                     }};

    ~ProgramOn() { CentralConnection::setPathOverride(QString()); }

    // A column of a material as the server holds it.
    QString stored(const char* column, const QString& code) const
    {
        SqlConnection check(QStringLiteral("check"));
        check.setDatabase(server.connectionString());
        return check
            .scalar(QStringLiteral("select %1 from COMPONEN where CODIGO = ?").arg(QLatin1String(column)),
                    {code})
            .toString();
    }
};

} // namespace

class TestServerRestart : public QObject {
    Q_OBJECT
private slots:
    // A material saved while the server is down stays in edit with what
    // was typed and the side buttons locked; once the server is back the
    // same save goes through.
    void anEditSavedWhileTheServerIsDownIsKeptAndSavedWhenItIsBack()
    {
        ProgramOn on;
        QVERIFY(on.server.ready());
        ProgramFixture& p = on.p;
        QVERIFY(p.loggedIn());
        const QString code = p.currentCode();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        DBEdit* ncm = typeNcm(p);
        QVERIFY(ncm);

        QVERIFY(on.server.stop());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        QCOMPARE(p.boxes.shown().size(), 1);
        QVERIFY2(isLostMessage(p.boxes.last()), qPrintable(p.boxes.last()));
        QCOMPARE(p.boxes.shown().first().icon, MessageBoxes::Icon::Error);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QCOMPARE(ncm->text(), kTyped);
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("LOTE")).asString(), kTyped);
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);

        QVERIFY(on.server.start());
        p.boxes.clear();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        QVERIFY2(p.boxes.shown().isEmpty(), qPrintable(p.boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.currentCode(), code);
        QCOMPARE(on.stored("LOTE", code), kTyped);
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        // and the lists of both data modules read again
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Next);
        QVERIFY(p.boxes.shown().isEmpty());
        p.dm2->DCB->close();
        p.dm2->DCB->open();
        QVERIFY(p.dm2->DCB->recordCount() > 0);
    }

    // Closing while the server is down keeps the window with the edit; once
    // it is back, closing saves it.
    void closingWhileTheServerIsDownKeepsTheEdit()
    {
        ProgramOn on;
        QVERIFY(on.server.ready());
        ProgramFixture& p = on.p;
        QVERIFY(p.loggedIn());
        const QString code = p.currentCode();
        DBEdit* ncm = typeNcm(p);
        QVERIFY(ncm);
        QVERIFY(on.server.stop());
        p.form->close();
        QVERIFY(p.form->isVisible());
        QCOMPARE(p.boxes.shown().size(), 1);
        QVERIFY2(isLostMessage(p.boxes.last()), qPrintable(p.boxes.last()));
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QCOMPARE(ncm->text(), kTyped);

        QVERIFY(on.server.start());
        p.boxes.clear();
        p.form->close();
        QVERIFY(!p.form->isVisible());
        QVERIFY(p.boxes.shown().isEmpty());
        QCOMPARE(on.stored("LOTE", code), kTyped);
    }

    // The technical sheet keeps its text and its panel while the server is
    // down, and saves it once the server is back.
    void aTechnicalSheetSavedWhileTheServerIsDownIsKept()
    {
        ProgramOn on;
        QVERIFY(on.server.ready());
        ProgramFixture& p = on.p;
        QVERIFY(p.loggedIn());
        const QString code = p.select(QStringLiteral("Ibuprofeno")); // no sheet yet
        QVERIFY(!code.isEmpty());
        auto* panel = p.control<QFrame>("PainelFichaTecnica");
        auto* sheet = p.control<DBMemo>("DBFichaTec");
        QTest::mouseClick(p.control<QPushButton>("BotFichaTec"), Qt::LeftButton);
        QTRY_VERIFY(sheet->hasFocus());
        typeInto(sheet, QStringLiteral("Higroscópico"));
        QVERIFY(on.server.stop());
        QTest::mouseClick(p.control<QPushButton>("BotFecharFT"), Qt::LeftButton);
        QCOMPARE(p.boxes.shown().size(), 1);
        QVERIFY2(isLostMessage(p.boxes.last()), qPrintable(p.boxes.last()));
        QVERIFY(panel->isVisible());
        QCOMPARE(sheet->toPlainText(), QStringLiteral("Higroscópico"));

        QVERIFY(on.server.start());
        p.boxes.clear();
        QTest::mouseClick(p.control<QPushButton>("BotFecharFT"), Qt::LeftButton);
        QVERIFY2(p.boxes.shown().isEmpty(), qPrintable(p.boxes.texts().join(QLatin1Char('|'))));
        QVERIFY(!panel->isVisible());
        QCOMPARE(on.stored("FICHATECNICA", code), QStringLiteral("Higroscópico"));
    }

    // SIGTERM, as a workstation logging out sends it, reaches the event loop
    // and closes the window as its close button does: the pending edit is
    // saved first.
    void theSessionEndingClosesTheWindowAsItsCloseButtonDoes()
    {
        ProgramFixture p;
        TerminationSignal termination;
        SqlConnection::leaveSignalsToTheProgram();
        QObject::connect(&termination, &TerminationSignal::received, p.form.get(), &QWidget::close);
        QVERIFY(p.loggedIn());
        const QString code = p.currentCode();
        DBEdit* ncm = typeNcm(p);
        QVERIFY(ncm);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);

        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_VERIFY(!p.form->isVisible());
        QVERIFY(p.boxes.shown().isEmpty());
        QVERIFY(!p.dm->Componentes->active());
        QCOMPARE(p.db.material("LOTE", code), kTyped);
    }
};

QTEST_MAIN(TestServerRestart)
#include "tst_server_restart.moc"
