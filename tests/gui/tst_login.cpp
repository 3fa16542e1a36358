#include "Accounts.h"
#include "AcessoText.h"
#include "ProgramFixture.h"
#include "SideButtons.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBNavigator.h"
#include "platform/OperatingSystem.h"

#include <QtTest>

class TestLogin : public QObject {
    Q_OBJECT

    static QString caption(const QString& user, const QString& station)
    {
        return QStringLiteral("  CAD. DE MATÉRIAS PRIMAS  -  Usuário: \"%1\"   Estação: %2")
            .arg(user, station);
    }

private slots:
    void activationShowsOnlyTheLoginPanel()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        QVERIFY(!p.registry()->isVisible());
        QCOMPARE(p.login()->geometry(), QRect(152, 109, 331, 130));
        QVERIFY(p.control<QLineEdit>("EditNome")->hasFocus());
        QCOMPARE(p.control<QLineEdit>("EditNome")->text(), OperatingSystem::logonName());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotCancSenha"));
        QVERIFY(!p.control<DBNavigator>("DBNavigator1")->isEnabled());
        QVERIFY(!p.control<DBEdit>("DBEdit1")->isEnabled());
        QCOMPARE(SideButtons::inState(*p.form, false), SideButtons::all());
        QCOMPARE(p.form->windowTitle(), QStringLiteral("  Cadastro de Matérias Primas"));
        QVERIFY(p.dm->Componentes->active());
        QVERIFY(p.dm->TipoRec->active());
        QVERIFY(p.control<DBComboBox>("DBCBUnidVenda")->count() >= 10);
        QCOMPARE(p.control<DBComboBox>("DBCBLista")->count(), 14);
        QVERIFY(p.control<DBComboBox>("DBComboBox4")->count() > 5);
        QVERIFY(!p.dm->Unidades->active());
        QCOMPARE(p.control<QLabel>("Panel48")->text(), QStringLiteral("Identificação do Usuário"));
        QCOMPARE(p.control<QLineEdit>("EditSenhaU")->echoMode(), QLineEdit::Password);
        QVERIFY(!p.control<QTimer>("Timer1")->isActive());
        QCOMPARE(p.control<QTimer>("Timer1")->interval(), 3000);
        QCOMPARE(p.control<QTimer>("Timer3")->interval(), 2000);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty name") << ""
                                    << "1234"
                                    << "Não foi informado o Nome do Usuário."
                                    << "EditNome";
        QTest::newRow("unknown name") << "FULANO"
                                      << "1234"
                                      << "Usuário FULANO não autorizado"
                                      << "EditNome";
        QTest::newRow("wrong password") << "DEMO"
                                        << "4321"
                                        << "Senha incorreta. Tente novamente."
                                        << "EditSenhaU";
        QTest::newRow("password longer than 6") << "DEMO"
                                                << "1234567"
                                                << "Senha incorreta. Tente novamente."
                                                << "EditSenhaU";
        QTest::newRow("no right to the program") << "SEMACESSO"
                                                 << "1234"
                                                 << "Usuário SEMACESSO não autorizado"
                                                 << "EditNome";
        QTest::newRow("name of 32 characters")
            << QString(32, QLatin1Char('A')) << "1234"
            << QStringLiteral("Usuário %1 não autorizado").arg(QString(32, QLatin1Char('A'))) << "EditNome";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ProgramFixture p;
        Accounts::addUser(p.db.check(),
                          {QStringLiteral("SEMACESSO"), QStringLiteral("1234"), false, true, {}});
        QVERIFY(p.start());
        p.typeLogin(name, password);
        if (name.isEmpty())
            p.control<QLineEdit>("EditNome")->clear();
        QTest::mouseClick(p.control<QPushButton>("BotOkSenha"), Qt::LeftButton);
        QCOMPARE(p.boxes.texts(), QStringList{message});
        QTRY_VERIFY(p.form->findChild<QLineEdit*>(focus)->hasFocus());
        QVERIFY(p.login()->isVisible());
        QVERIFY(!p.registry()->isVisible());
        QCOMPARE(p.control<QLineEdit>("EditNome")->text(), name);
        QCOMPARE(p.control<QLineEdit>("EditSenhaU")->text(), password);
        QVERIFY(!p.dm->Usuarios->active());
    }

    void success()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        // lower case: name and password are upper-cased before scrambling
        p.typeLogin(QStringLiteral("demo"), QStringLiteral("1234"));
        QTest::keyClick(p.control<QLineEdit>("EditSenhaU"), Qt::Key_Return);
        QVERIFY(p.boxes.shown().isEmpty());
        QVERIFY(p.registry()->isVisible());
        QVERIFY(!p.login()->isVisible());
        QCOMPARE(p.form->windowTitle(), caption(QStringLiteral("DEMO"), QStringLiteral("01")));
        QCOMPARE(p.form->session().UsuarioLogado, QStringLiteral("DEMO"));
        QCOMPARE(p.form->session().CodigoEstacao, QStringLiteral("01"));
        QVERIFY(p.form->session().AcessoFinanceiro);
        QCOMPARE(p.control<QLineEdit>("EditSenhaU")->text(), QString());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
        QVERIFY(p.control<DBNavigator>("DBNavigator1")->isEnabled());
        QVERIFY(p.control<DBEdit>("DBEdit1")->isEnabled());
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QCOMPARE(SideButtons::inState(*p.form, true), SideButtons::all());
        QVERIFY(!p.control<QPushButton>("BotAvisos")->isVisible());
    }

    void financialRight()
    {
        ProgramFixture p;
        Accounts::addUser(p.db.check(), {QStringLiteral("Balcao"), QStringLiteral("abc"), true, false, {}});
        Accounts::addWorkstation(p.db.check(), {QStringLiteral("07"), QStringLiteral("balcao")});
        QVERIFY(p.loggedIn(QStringLiteral("balcao"), QStringLiteral("ABC")));
        QVERIFY(!p.form->session().AcessoFinanceiro);
        QCOMPARE(p.form->windowTitle(), caption(QStringLiteral("BALCAO"), QStringLiteral("07")));
    }

    void nameWithAQuoteFindsItsWorkstation()
    {
        ProgramFixture p;
        Accounts::addUser(p.db.check(), {QStringLiteral("O'HARA"), QStringLiteral("12"), true, true, {}});
        Accounts::addWorkstation(p.db.check(), {QStringLiteral("09"), QStringLiteral("O'Hara")});
        QVERIFY(p.loggedIn(QStringLiteral("o'hara"), QStringLiteral("12")));
        QCOMPARE(p.form->windowTitle(), caption(QStringLiteral("O'HARA"), QStringLiteral("09")));
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from ESTACOES")).toInt(), 2);
    }

    void withoutWorkstationTheProgramEnds()
    {
        ProgramFixture p;
        Accounts::addUser(p.db.check(), {QStringLiteral("SOLTO"), QStringLiteral("1"), true, true, {}});
        QVERIFY(p.start());
        p.typeLogin(QStringLiteral("solto"), QStringLiteral("1"));
        QTest::mouseClick(p.control<QPushButton>("BotOkSenha"), Qt::LeftButton);
        QCOMPARE(p.boxes.texts().size(), 2);
        QCOMPARE(p.boxes.texts().at(0),
                 QStringLiteral(
                     "Não foi possível selecionar uma área de trabalho para o usuário \"SOLTO\". \r\r"
                     "Causas prováveis: \r\r  1) Na tabela \"Estacoes.db\" não foi incluída uma estação "
                     "para o usuário \"SOLTO\".\r     Obs: Criar também a área de trabalho física (pasta "
                     "C:\\Torvanex\\InterfacXX) para este usuário.\r  --> Favor contactar o suporte "
                     "técnico da ZENIQ SISTEMAS <--"));
        QCOMPARE(p.boxes.texts().at(1),
                 QStringLiteral("Não foi identificada uma área de trabalho para o usuáro SOLTO"));
        QTRY_VERIFY(!p.form->isVisible());
        QVERIFY(!p.dm->Componentes->active()); // FormClose ran
    }

    void workstationWithoutDataFolderEndsToo()
    {
        ProgramFixture p;
        p.db.execute(QStringLiteral("update ESTACOES set DATBASNAM = null"));
        QVERIFY(p.start());
        p.typeLogin(QStringLiteral("DEMO"), QStringLiteral("1234"));
        QTest::mouseClick(p.control<QPushButton>("BotOkSenha"), Qt::LeftButton);
        QCOMPARE(p.boxes.texts(),
                 QStringList{QStringLiteral("Não foi identificada uma área de trabalho para o usuáro DEMO")});
        QTRY_VERIFY(!p.form->isVisible());
    }

    void escapeOnTheLoginPanelEndsTheProgram()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        QTest::keyClick(p.control<QLineEdit>("EditNome"), Qt::Key_Escape);
        QTRY_VERIFY(!p.form->isVisible());
        QVERIFY(!p.dm->Componentes->active());
        QVERIFY(!p.dm->TipoRec->active());
    }

    void enterInTheNameMovesToThePassword()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        p.control<QLineEdit>("EditNome")->clear();
        QTest::keyClicks(p.control<QLineEdit>("EditNome"), QStringLiteral("demo"));
        QTest::keyClick(p.control<QLineEdit>("EditNome"), Qt::Key_Return);
        QTRY_VERIFY(p.control<QLineEdit>("EditSenhaU")->hasFocus());
        QCOMPARE(p.control<QLineEdit>("EditNome")->text(), QStringLiteral("DEMO"));
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void rightClickInTheEditorsNamesTheSubject()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                p.control<QLineEdit>("EditSenhaU")->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(p.control<QLineEdit>("EditSenhaU"), &event);
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("IDENTIFICAÇÃO DO USUÁRIO"));
    }

    void missingConfigurationEndsBeforeAnyConnection()
    {
        ProgramFixture p({}, false);
        QVERIFY(p.form->terminated());
        QCOMPARE(p.boxes.texts(),
                 QStringList{QStringLiteral(
                     "Arquivo TORVANEX.INI não encontrado. Execute o programa Quimbrel.exe para criá-lo.")});
    }

    void badColourIsReportedAndStartUpGoesOn()
    {
        ProgramFixture p({{ConfigFile::CorDeFundo, QStringLiteral("azul")}});
        QVERIFY(!p.form->terminated());
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("'azul' is not a valid integer value")});
        QVERIFY(p.start());
    }

    void colourAndValidityFromTheConfiguration_data()
    {
        QTest::addColumn<QString>("validade");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("unit");
        QTest::newRow("form") << "Da Forma Farmaceutica" << false << "";
        QTest::newRow("days") << "Do Componente em dias" << true << "dias";
        QTest::newRow("empty") << "" << true << "meses";
        QTest::newRow("other") << "da forma farmaceutica" << true << "meses";
    }
    void colourAndValidityFromTheConfiguration()
    {
        QFETCH(QString, validade);
        QFETCH(bool, shown);
        QFETCH(QString, unit);
        ProgramFixture p({{ConfigFile::ValidadeManipulado, validade},
                          {ConfigFile::CorDeFundo, QStringLiteral("$0000FF00")}});
        QVERIFY(p.loggedIn());
        QCOMPARE(p.control<DBEdit>("DBEditValidadeProdManip")->isVisible(), shown);
        QCOMPARE(p.control<QLabel>("LabelValidade")->isVisible(), shown);
        if (shown)
            QCOMPARE(p.control<QLabel>("Label8")->text(), unit);
        QCOMPARE(p.registry()->colour(), 0x00FF00);
        QCOMPARE(p.registry()->palette().color(QPalette::Window), QColor(0, 255, 0));
        // the double click cycles the panel's colour: configured, face, white, grey-blue, face
        const QPoint background(300, 580);
        QVERIFY(!p.registry()->childAt(background));
        const qint32 expected[] = {WindowsColour::ButtonFace, WindowsColour::White, WindowsColour::GreyBlue,
                                   WindowsColour::ButtonFace};
        for (qint32 colour : expected) {
            QTest::mouseDClick(p.registry(), Qt::LeftButton, {}, background);
            QCOMPARE(p.registry()->colour(), colour);
        }
    }

    void locksDoNotCount()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.form->BloqueiaBotoes();
        QCOMPARE(SideButtons::inState(*p.form, false), SideButtons::all());
        p.form->BloqueiaBotoes();
        p.form->LiberaBotoes();
        QCOMPARE(SideButtons::inState(*p.form, true), SideButtons::all());
        // nothing else of the screen is touched
        QVERIFY(p.control<DBNavigator>("DBNavigator1")->isEnabled());
        QVERIFY(p.control<DBEdit>("DBEdit1")->isEnabled());
    }

    // Users and workstations written as the suite's user administration
    // writes them, with literal stored forms: LETRAS scrambles to
    // JKAKJCKCCKGC and ABC to BKBCAK; L (76) grants the register with 'Y'
    // (76 + 13) at position 2 and the financial module with 'i' (76 + 29) at
    // position 24.
    void storedFormsOfTheSuite_data()
    {
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("financial");
        QTest::newRow("both rights, lower-case password") << acesso('Y', 'i') << "abc" << true << true;
        QTest::newRow("both rights, upper-case password") << acesso('Y', 'i') << "ABC" << true << true;
        QTest::newRow("register only") << acesso('Y', ' ') << "abc" << true << false;
        QTest::newRow("financial module only") << acesso(' ', 'i') << "abc" << false << false;
        QTest::newRow("one past the register's offset") << acesso('Z', 'i') << "abc" << false << false;
        QTest::newRow("one past the financial offset") << acesso('Y', 'j') << "abc" << true << false;
    }
    void storedFormsOfTheSuite()
    {
        QFETCH(QString, acesso);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(bool, financial);
        ProgramFixture p;
        p.db.execute(QStringLiteral("insert into USUARIOS (USUARIO, CODIGO, SENHA, ACESSO) values "
                                    "('JKAKJCKCCKGC', 'LETRAS', 'BKBCAK', ?)"),
                     {acesso});
        p.db.execute(QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values "
                                    "('05', 'C:\\Torvanex\\Interfac05', 'Letras')"));
        QVERIFY(p.start());
        p.typeLogin(QStringLiteral("letras"), password);
        QTest::keyClick(p.control<QLineEdit>("EditSenhaU"), Qt::Key_Return);
        QCOMPARE(p.registry()->isVisible(), accepted);
        if (!accepted) {
            QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Usuário LETRAS não autorizado")});
            return;
        }
        QVERIFY(p.boxes.shown().isEmpty());
        QCOMPARE(p.form->session().AcessoFinanceiro, financial);
        QCOMPARE(p.form->windowTitle(), caption(QStringLiteral("LETRAS"), QStringLiteral("05")));
    }

    // A user without a workstation cannot use the register: when the lookup
    // itself fails, the login is pending again with the database's reason,
    // and a later attempt succeeds.
    void failedWorkstationLookupReturnsToTheLogin()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        p.db.execute(QStringLiteral("alter table ESTACOES alter column DATBASNAM to DATBASNAM_X"));
        p.typeLogin(QStringLiteral("demo"), QStringLiteral("1234"));
        QTest::keyClick(p.control<QLineEdit>("EditSenhaU"), Qt::Key_Return);
        QCOMPARE(p.boxes.shown().size(), 1);
        QCOMPARE(p.boxes.shown().at(0).icon, MessageBoxes::Icon::Error);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("DATBASNAM")), qPrintable(p.boxes.last()));
        QVERIFY(p.form->isVisible());
        QVERIFY(p.login()->isVisible());
        QVERIFY(!p.registry()->isVisible());
        QCOMPARE(SideButtons::inState(*p.form, false), SideButtons::all());
        QVERIFY(!p.control<DBNavigator>("DBNavigator1")->isEnabled());
        QVERIFY(!p.control<DBEdit>("DBEdit1")->isEnabled());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotCancSenha"));
        QCOMPARE(p.form->windowTitle(), QStringLiteral("  Cadastro de Matérias Primas"));
        QCOMPARE(p.form->session().UsuarioLogado, QString());
        QVERIFY(!p.form->session().AcessoFinanceiro);
        QCOMPARE(p.form->session().CodigoEstacao, QString());
        // what was typed is still there
        QCOMPARE(p.control<QLineEdit>("EditNome")->text(), QStringLiteral("DEMO"));
        QCOMPARE(p.control<QLineEdit>("EditSenhaU")->text(), QStringLiteral("1234"));
        QTRY_VERIFY(p.control<QLineEdit>("EditSenhaU")->hasFocus());

        p.db.execute(QStringLiteral("alter table ESTACOES alter column DATBASNAM_X to DATBASNAM"));
        p.boxes.clear();
        QTest::keyClick(p.control<QLineEdit>("EditSenhaU"), Qt::Key_Return);
        QVERIFY2(p.boxes.shown().isEmpty(), qPrintable(p.boxes.texts().join('|')));
        QVERIFY(p.registry()->isVisible());
        QCOMPARE(p.form->windowTitle(), caption(QStringLiteral("DEMO"), QStringLiteral("01")));
    }

    // A database error while the activation fills its lists is reported and
    // the rest of the activation does not run: the register stays hidden.
    void activationFailureKeepsTheRegisterHidden()
    {
        ProgramFixture p;
        p.db.execute(QStringLiteral("alter table CORCAP alter column COR to COR_X"));
        p.form->show();
        QTRY_COMPARE(p.boxes.shown().size(), 1);
        QCOMPARE(p.boxes.shown().at(0).icon, MessageBoxes::Icon::Error);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("COR")), qPrintable(p.boxes.last()));
        QVERIFY(!p.registry()->isVisible());
        QVERIFY(!p.login()->isVisible());
        QVERIFY(p.form->isVisible());
    }

    // Tab runs Nome, Senha, OK, Cancela; Enter presses the focused button.
    void tabOrderAndEnterOnTheButtons()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        QStringList order{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"EditNome", "EditSenhaU", "BotOkSenha", "BotCancSenha"}));

        p.typeLogin(QStringLiteral("DEMO"), QStringLiteral("1234"));
        QTest::keyClick(p.control<QLineEdit>("EditSenhaU"), Qt::Key_Tab);
        QTRY_VERIFY(p.control<QPushButton>("BotOkSenha")->hasFocus());
        QTest::keyClick(p.control<QPushButton>("BotOkSenha"), Qt::Key_Return);
        QVERIFY(p.registry()->isVisible());
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void enterOnCancelaEndsTheProgram()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        p.control<QPushButton>("BotCancSenha")->setFocus();
        QTRY_VERIFY(p.control<QPushButton>("BotCancSenha")->hasFocus());
        QTest::keyClick(p.control<QPushButton>("BotCancSenha"), Qt::Key_Enter);
        QTRY_VERIFY(!p.form->isVisible());
        QVERIFY(!p.dm->Componentes->active());
    }

    void closeButtonEndsTheProgram()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        QTest::keyClick(p.control<DBEdit>("DBEdit1"), Qt::Key_Escape);
        QTRY_VERIFY(!p.form->isVisible());
        QVERIFY(!p.dm->Componentes->active());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
