/*
 * GUI tests of the raw-material register screen. Each test function builds a fresh ProgramFixture,
 * logs in, and drives the registry panel the way a user would: through its navigator, editors,
 * context menus, menu actions and keys. Rows, exceptions and triggers are set up directly in the
 * database through the fixture. Each test then checks three things together: the Componentes
 * dataset's state and position, the texts and icons of the recorded message boxes, and stored
 * values read back as exact text. Several tests act as another workstation by writing to the
 * database, or through a second connection, while the screen holds an edit or runs a price walk.
 */
#include "Accounts.h"
#include "Keyboard.h"
#include "ProgramFixture.h"
#include "data/ChangeStatement.h"
#include "data/MaterialRules.h"
#include "data/SqlConnection.h"
#include "dbcontrols/Gauge.h"
#include "registry/PriceRecalculation.h"
#include "registry/RegistryFields.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QtTest>

#include <algorithm>

namespace {

// Reads one column of one COMPONEN row cast to varchar(40), so a NUMERIC value comes back as the
// database's own text, for example "7.50000000". It is then compared digit by digit instead of as
// a double that could round. The column name is spliced into the SQL text; the code is bound as a
// parameter.
QString exact(TestDatabase& db, const QString& column, const QString& code)
{
    return db
        .scalar(QStringLiteral("select cast(%1 as varchar(40)) from COMPONEN where CODIGO = ?").arg(column),
                {code})
        .toString();
}

// Logs in as the counter clerk of the demo installation: the register
// without the financial right, workstation 02.
bool loggedInWithoutTheFinancialRight(ProgramFixture& p)
{
    // The user and its binding to workstation 02 are written straight into the database before the
    // login, which must come last so that it finds both.
    Accounts::addUser(p.db.check(), {QStringLiteral("BALCAO"), QStringLiteral("1234"), true, false, {}});
    Accounts::addWorkstation(p.db.check(), {QStringLiteral("02"), QStringLiteral("BALCAO")});
    // Returns the login's result so the caller can wrap it in QVERIFY, as with p.loggedIn().
    return p.loggedIn(QStringLiteral("BALCAO"), QStringLiteral("1234"));
}

// Pastes a text into an editor, as Ctrl+V does.
void paste(QWidget* editor, const QString& text)
{
    // Going through the clipboard lets characters that a key click cannot type, such as a tab,
    // NUL, a line feed or an emoji, reach the editor unchanged.
    QGuiApplication::clipboard()->setText(text);
    // A QLineEdit has its whole content selected first, so the paste replaces it. Any other
    // widget, such as a combo box, gets the Ctrl+V as it is.
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        e->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// Each private slot is one test. A slot ending in _data only declares columns and rows; QtTest
// runs the slot of the same name without the suffix once per row, and QFETCH reads that row's
// values.
class TestRegistry : public QObject {
    Q_OBJECT

    // Types a text into an editor as a user does: focus, select all, type, Enter.
    static void type(QWidget* editor, const QString& text, bool enter = true)
    {
        // MouseFocusReason gives the editor the focus as a click would. QTRY_VERIFY then polls
        // while processing events, because the focus change may only land after the event loop
        // runs.
        editor->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(editor->hasFocus());
        typeOver(editor, text);
        // Without Enter the text stays in the editor. This lets a test keep the row in edit, or
        // leave the save to a later navigator click or close.
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
    }

private slots:
    // Three groups of controls are checked in both modes. The switched editors are disabled while
    // browsing and enabled while editing, the reversed buttons behave the other way round, and the
    // always group is enabled in both.
    void browseAndEditModes()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QList<QWidget*> switched = {p.control<DBEdit>("DBEdit50"),
                                          p.control<DBEdit>("DBEdit2"),
                                          p.control<DBEdit>("DBEdit5"),
                                          p.control<DBComboBox>("DBCBUnid"),
                                          p.control<DBEdit>("DBEdit6"),
                                          p.control<DBEdit>("DBEdit25"),
                                          p.control<DBEdit>("DBEdit90"),
                                          p.control<DBComboBox>("DBComboBox6"),
                                          p.control<DBEdit>("DBEdit9"),
                                          p.control<DBEdit>("DBEdit10"),
                                          p.control<DBEdit>("DBDensidade"),
                                          p.control<DBComboBox>("DBUsaExcip"),
                                          p.control<DBComboBox>("DBCBUnidVenda"),
                                          p.control<DBComboBox>("DBComboBox4"),
                                          p.control<DBEdit>("DBEdit12"),
                                          p.control<DBComboBox>("DBComboBox3"),
                                          p.control<DBComboBox>("DBGrupoS"),
                                          p.control<DBEdit>("DBEdit14"),
                                          p.control<DBEdit>("DBEdit20"),
                                          p.control<DBEdit>("DBEdit13"),
                                          p.control<DBEdit>("DBEditValidadeProdManip"),
                                          p.control<DBComboBox>("DBComboBox1"),
                                          p.control<DBComboBox>("DBCBLista"),
                                          p.control<DBLookupComboBox>("DBLookupComboBox3"),
                                          p.control<DBEdit>("DBEditDCB"),
                                          p.control<DBEdit>("DBEdit16"),
                                          p.control<DBComboBox>("DBComboBox2"),
                                          p.control<DBEdit>("DBEdit15"),
                                          p.control<DBEdit>("DBEdit69"),
                                          p.control<DBEdit>("DBEdit70"),
                                          p.control<DBEdit>("DBEdit7"),
                                          p.control<DBEdit>("DBEdit17"),
                                          p.control<DBEdit>("DBEdit8"),
                                          p.control<QLineEdit>("NomeComponente")};
        const QList<QWidget*> reversed = {
            p.control<QPushButton>("botsinonimos"), p.control<QPushButton>("BotExcipienteUsado"),
            p.control<QPushButton>("BotmEq"), p.control<QPushButton>("BotAvisos")};
        const QList<QWidget*> always = {p.control<DBEdit>("DBEdit1"), p.control<DBEdit>("DBEdit3"),
                                        p.control<DBEdit>("DBEdit18"), p.control<DBEdit>("DBEdit19")};
        // Browse mode first: the object name passed to QVERIFY2 tells which control broke the
        // rule.
        for (QWidget* w : switched)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget* w : reversed + always)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));

        // typing into an always-enabled editor starts an edit of the row
        type(p.control<DBEdit>("DBEdit18"), QStringLiteral("3004.90.99"), false);
        // Typing into an editor that is enabled in browse mode is enough to put the dataset into
        // Edit; no navigator click is needed.
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        // In Edit, the switched and always groups are enabled together, while the side buttons of
        // the reversed group are turned off.
        for (QWidget* w : switched + always)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget* w : reversed)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // BotItens and BotFecharComp are also off while editing, so an edit has to be saved or
        // cancelled before either can be used.
        QVERIFY(!p.control<QPushButton>("BotItens")->isEnabled());
        QVERIFY(!p.control<QPushButton>("BotFecharComp")->isEnabled());

        // cancel: the stored values come back and the buttons are free
        const QString ncm = p.dm->Componentes->fieldByName(QStringLiteral("LOTE")).asString();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        // The LOTE value read just before Cancel is what DBEdit18 must show afterwards, so the
        // typed NCM text never reached the stored row.
        QCOMPARE(p.control<DBEdit>("DBEdit18")->text(), ncm);
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());
        // Back in Browse, DBEdit2 from the switched group is disabled again.
        QVERIFY(!p.control<DBEdit>("DBEdit2")->isEnabled());
    }

    void insertGivesTheNextCodeAndTheDefaults()
    {
        ProgramFixture p;
        // a greatest code in another group still counts
        p.db.execute(QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000123', 'Frasco 30 ml', 'EMB')"));
        // The login comes after the extra row is inserted, so the register is loaded with it
        // already in the database.
        QVERIFY(p.loggedIn());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        ClientDataSet* c = p.dm->Componentes;
        QCOMPARE(c->state(), ClientDataSet::State::Insert);
        // The next code is the greatest existing code plus one, kept at six digits with leading
        // zeros. The '000123' row in group EMB makes it '000124', even though the register only
        // lists MP rows.
        QCOMPARE(p.currentCode(), QStringLiteral("000124"));
        QCOMPARE(p.control<DBEdit>("DBEdit50")->text(), QStringLiteral("000124"));
        // NovoRegistro goes true as soon as an insertion starts.
        QVERIFY(p.form->materialRules().NovoRegistro());
        // Each entry has the form FIELD=value. Splitting on '=' gives the field name and the text
        // the new row must carry before anything is typed.
        const QStringList expected = {
            "GRUPO=MP",         "UNID=g",          "UNID_VENDA=mg",   "DIVISORUNID=1",
            "USAR_FORMPRECO=S", "FATORCORRECAO=1", "FATORDILUICAO=1", "DENSIDADE=1",
            "GRUPOF=N",         "USOCONTINUO=N",   "USAEXCIPIENTE=S", QStringLiteral("CONTROLADA=Não")};
        for (const QString& e : expected) {
            const QStringList kv = e.split(QLatin1Char('='));
            QCOMPARE(c->fieldByName(kv.at(0)).asString(), kv.at(1));
        }
        // PRECOR starts as null rather than zero, so no price exists until one is computed.
        QVERIFY(c->fieldByName(QStringLiteral("PRECOR")).isNull());
        // The three dependent lists are empty because no stored row owns the new code yet.
        QVERIFY(p.dm->Sinonimos->isEmpty());
        QVERIFY(p.dm->ItensAss->isEmpty());
        QVERIFY(p.dm->Incompat->isEmpty());
        // The description editor takes the focus and is writable, while the search button stays
        // off for the whole insertion.
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QVERIFY(!p.control<DBEdit>("DBEdit1")->isReadOnly());
        QVERIFY(!p.control<QPushButton>("BotPesqcomp")->isEnabled());

        // a cancelled insertion leaves NovoRegistro set
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        // Cancel does not reset the flag; only a save or FormActivate clears it, as the later
        // tests show.
        QVERIFY(p.form->materialRules().NovoRegistro());
        // The search button comes back as soon as the insertion is cancelled.
        QVERIFY(p.control<QPushButton>("BotPesqcomp")->isEnabled());
    }

    void enterWalksEveryEditorAndTheLastOneSaves()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        RegistryPanel* r = p.registry();
        QStringList visited;
        QObject watch; // ends the connection with the test
        // Every widget inside the registry panel that gains the focus is appended by object name.
        // Focus that moves outside the panel, for example into a message box, is ignored.
        connect(qApp, &QApplication::focusChanged, &watch, [&](QWidget*, QWidget* now) {
            if (now && r->isAncestorOf(now))
                visited << now->objectName();
        });
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        // The proposed code is taken before anything is saved, so the stored row can be found by
        // it afterwards.
        const QString newCode = p.currentCode();
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        // Names gathered while the insertion moved the focus to DBEdit1 are dropped, so the list
        // starts at the first editor that Enter reaches.
        visited.clear();
        QTest::keyClicks(p.control<DBEdit>("DBEdit1"), QStringLiteral("ÓLEO DE CRAVO"));
        QWidget* focused = p.control<DBEdit>("DBEdit1");
        // Enter is pressed on the focused control until DBEdit17 has the focus. The cap of 40
        // presses ends the loop, and the QCOMPARE below fails, instead of hanging if the chain
        // breaks.
        for (int i = 0; i < 40 && focused != p.control<DBEdit>("DBEdit17"); ++i) {
            QTest::keyClick(focused, Qt::Key_Return);
            // Each press must move the focus away before the next one, otherwise the loop would
            // keep pressing the same control.
            QTRY_VERIFY(QApplication::focusWidget() != focused);
            focused = QApplication::focusWidget();
            // A QLineEdit whose parent is not the panel is the inner editor of a combo. Its parent
            // is the control that the next Enter is sent to, and the one compared against
            // DBEdit17.
            if (auto* e = qobject_cast<QLineEdit*>(focused); e && focused->parentWidget() != r)
                focused = focused->parentWidget(); // a combo's line edit
        }
        QCOMPARE(focused, static_cast<QWidget*>(p.control<DBEdit>("DBEdit17")));
        // Enter on DBEdit17, the last editor of the chain, saves the row.
        QTest::keyClick(p.control<DBEdit>("DBEdit17"), Qt::Key_Return);
        // The focus may pass the same control more than once. Duplicates are dropped and only the
        // first 34 names, the length of the order list, are compared.
        visited.removeDuplicates();
        // The walk starts after the description, so DBEdit1 is absent and DBEdit3, the
        // abbreviation, comes first. The remaining entries are exactly the switched and always
        // controls, in tab order.
        const QStringList order = {"DBEdit3",       "DBEdit2",           "DBEdit5",
                                   "DBCBUnid",      "DBEdit6",           "DBEdit25",
                                   "DBEdit90",      "DBComboBox6",       "DBEdit9",
                                   "DBEdit10",      "DBDensidade",       "DBUsaExcip",
                                   "DBCBUnidVenda", "DBComboBox4",       "DBEdit12",
                                   "DBComboBox3",   "DBGrupoS",          "DBEdit14",
                                   "DBEdit20",      "DBEdit13",          "DBEditValidadeProdManip",
                                   "DBComboBox1",   "DBEdit19",          "DBCBLista",
                                   "DBEdit18",      "DBLookupComboBox3", "DBEditDCB",
                                   "DBEdit16",      "DBComboBox2",       "DBEdit15",
                                   "DBEdit69",      "DBEdit70",          "DBEdit7",
                                   "DBEdit17"};
        QCOMPARE(visited.mid(0, order.size()), order);
        // The save may finish after the last key event has been handled, hence the QTRY. It must
        // also show no message box at all.
        QTRY_COMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.boxes.texts(), QStringList());
        // The description, typed in capitals with an accent, is stored as "Oleo de cravo": the
        // accent is removed and only the first letter stays upper case.
        QCOMPARE(p.db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {newCode})
                     .toString(),
                 QStringLiteral("Oleo de cravo"));
        // the abbreviation was pre-filled from the description while inserting
        QCOMPARE(p.db.scalar(QStringLiteral("select EXCIPIENTE4 from COMPONEN where CODIGO = ?"), {newCode})
                     .toString(),
                 QStringLiteral("Oleo de cravo"));
        // FATORCORRECAO keeps the default of 1 that was set when the insertion started, stored
        // with eight decimals.
        QCOMPARE(exact(p.db, QStringLiteral("FATORCORRECAO"), newCode), QStringLiteral("1.00000000"));
        // A successful save clears NovoRegistro and brings the browse-mode buttons and disabled
        // editors back.
        QVERIFY(!p.form->materialRules().NovoRegistro());
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());
        QVERIFY(!p.control<DBEdit>("DBEdit2")->isEnabled());
    }

    void saveWithABlankDescriptionIsRefused()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const int before = p.dm->Componentes->recordCount();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        // Post comes right after Insert, so the description was never typed.
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        // Exactly one box is shown, with the blank-description text.
        QCOMPARE(p.boxes.texts(), QStringList{MaterialRules::blankMessage()});
        // Once refused, the insertion is dropped entirely: the dataset is back in Browse and no
        // row was added to the register or the database. The database's MP row count still equals
        // the register count taken before.
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.dm->Componentes->recordCount(), before);
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP'")).toInt(),
                 before);
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());
    }

    void everyMoveReloadsTheDependentLists()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        // Five Next clicks. After each one, every dependent list must be open and hold exactly the
        // rows the database has for the new current code.
        for (int i = 0; i < 5; ++i) {
            p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Next);
            const QString c = p.currentCode();
            // Each entry pairs a list with the count query on its key column. ITENSASS is keyed by
            // CODIGOCOMP, the other two lists by CODIGO.
            struct {
                ClientDataSet* list;
                const char* sql;
            } lists[] = {{p.dm->Sinonimos, "select count(*) from SINONIMO where CODIGO = ?"},
                         {p.dm->Incompat, "select count(*) from INCOMPAT where CODIGO = ?"},
                         {p.dm->ItensAss, "select count(*) from ITENSASS where CODIGOCOMP = ?"}};
            for (const auto& l : lists) {
                QVERIFY(l.list->active());
                QCOMPARE(l.list->recordCount(), p.db.scalar(QString::fromLatin1(l.sql), {c}).toInt());
            }
        }
    }

    void deleteAsksAndTakesTheDependentRowsInOneTransaction()
    {
        ProgramFixture p;
        // the material to delete, with a synonym, an incompatibility and an
        // associated item; another material names it as incompatible and as
        // an associated item of its own
        const QString victim = QStringLiteral("000003");
        const QString other = QStringLiteral("000004");
        // The victim's description is read so that the other material's rows can name it the way a
        // real incompatibility or associated item would.
        const QString name =
            p.db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {victim})
                .toString();
        // One row of each dependent list owned by the victim; a successful delete must take all
        // three.
        p.db.execute(
            QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Zz apelido', ?, 'MP')"),
            {victim});
        p.db.execute(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values "
                                    "('Zz incompativel', ?, null)"),
                     {victim});
        p.db.execute(
            QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE) values "
                           "('Zz item', ?, 1, 'g')"),
            {victim});
        // Rows of material 000004 that point at the victim through CODIGODOINCOMPAT and
        // CODIGODOITEMASS. They belong to the other material, so the delete must leave them in
        // place.
        p.db.execute(
            QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values (?, ?, ?)"),
            {name, other, victim});
        p.db.execute(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, "
                                    "CODIGODOITEMASS) values (?, ?, 2, 'mg', ?)"),
                     {name, other, victim});
        // Runs a count query with one bound code; each check below reuses it with the same SQL
        // texts.
        const auto count = [&p](const char* sql, const QString& code) {
            return p.db.scalar(QString::fromLatin1(sql), {code}).toInt();
        };
        // The victim's own rows in the three lists, counted in the same order as ownRows, so that
        // own[i] and ownRows.at(i) match.
        const char* const own[] = {"select count(*) from SINONIMO where CODIGO = ?",
                                   "select count(*) from INCOMPAT where CODIGO = ?",
                                   "select count(*) from ITENSASS where CODIGOCOMP = ?"};
        QList<int> ownRows;
        for (const char* sql : own)
            ownRows << count(sql, victim);
        // Rows owned by other materials and rows naming the victim, counted before any delete.
        // After the successful delete all five counts must be unchanged.
        const int incompat = count("select count(*) from INCOMPAT where CODIGO <> ?", victim);
        const int items = count("select count(*) from ITENSASS where CODIGOCOMP <> ?", victim);
        const int synonyms = count("select count(*) from SINONIMO where CODIGO <> ?", victim);
        const int namedIncompatible =
            count("select count(*) from INCOMPAT where CODIGODOINCOMPAT = ?", victim);
        const int namedItem = count("select count(*) from ITENSASS where CODIGODOITEMASS = ?", victim);
        QVERIFY(p.loggedIn());
        // The victim is made current, and its position and the register size are kept to check
        // where the cursor ends up.
        QVERIFY(p.dm->Componentes->locate(QStringLiteral("CODIGO"), victim));
        const int recNo = p.dm->Componentes->recNo();
        const int rows = p.dm->Componentes->recordCount();

        // The confirmation is answered No first. The question must be shown exactly once, and no
        // row leaves the register.
        p.boxes.answer(false);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Delete);
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(p.dm->Componentes->recordCount(), rows);

        // the database refuses the material's own delete: its reason is shown
        // at once and nothing is lost, on screen or in the database
        p.db.execute(
            QStringLiteral("create table RECEITA (ID integer not null primary key, CODIGO varchar(20) "
                           "references COMPONEN (CODIGO))"));
        // A RECEITA row now references the victim, so the database refuses to delete its COMPONEN
        // row with a foreign key error.
        p.db.execute(QStringLiteral("insert into RECEITA values (1, ?)"), {victim});
        p.boxes.clear();
        p.boxes.answer(true);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Delete);
        // Two boxes are shown: the confirmation, then the database's error text containing FOREIGN
        // KEY, with an error icon.
        QCOMPARE(p.boxes.texts().size(), 2);
        QVERIFY2(p.boxes.texts().last().contains(QStringLiteral("FOREIGN KEY")), qPrintable(p.boxes.last()));
        QCOMPARE(p.boxes.shown().last().icon, MessageBoxes::Icon::Error);
        // The material is still stored, and so are its own list rows, so no part of the refused
        // delete was kept.
        QCOMPARE(count("select count(*) from COMPONEN where CODIGO = ?", victim), 1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(count(own[i], victim), ownRows.at(i));
        // The screen is unchanged too: same size, same position, same current code, no pending
        // change, and the lists still show the victim's rows.
        QCOMPARE(p.dm->Componentes->recordCount(), rows);
        QCOMPARE(p.dm->Componentes->recNo(), recNo);
        QCOMPARE(p.currentCode(), victim);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QCOMPARE(p.dm->Sinonimos->recordCount(), ownRows.at(0));
        QCOMPARE(p.dm->ItensAss->recordCount(), ownRows.at(2));

        // once allowed, the delete takes this material's dependent rows and no others
        p.db.execute(QStringLiteral("delete from RECEITA"));
        p.boxes.clear();
        p.boxes.answer(true);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Delete);
        // With the reference gone, only the confirmation is shown: no error follows.
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Delete record?")});
        // The material and every row of its three lists are gone.
        QCOMPARE(count("select count(*) from COMPONEN where CODIGO = ?", victim), 0);
        for (const char* sql : own)
            QCOMPARE(count(sql, victim), 0);
        // The other materials' rows are untouched, including the two of 000004 that name the
        // victim.
        QCOMPARE(count("select count(*) from INCOMPAT where CODIGO <> ?", victim), incompat);
        QCOMPARE(count("select count(*) from ITENSASS where CODIGOCOMP <> ?", victim), items);
        QCOMPARE(count("select count(*) from SINONIMO where CODIGO <> ?", victim), synonyms);
        QCOMPARE(count("select count(*) from INCOMPAT where CODIGODOINCOMPAT = ?", victim),
                 namedIncompatible);
        QCOMPARE(count("select count(*) from ITENSASS where CODIGODOITEMASS = ?", victim), namedItem);
        // the material that took its place is current, with its own lists
        QCOMPARE(p.dm->Componentes->recordCount(), rows - 1);
        // The position is the same as before the delete, so the material that followed the victim
        // is now current, and the synonym and incompatibility lists are reloaded for it.
        QCOMPARE(p.dm->Componentes->recNo(), recNo);
        QCOMPARE(p.dm->Sinonimos->recordCount(),
                 count("select count(*) from SINONIMO where CODIGO = ?", p.currentCode()));
        QCOMPARE(p.dm->Incompat->recordCount(),
                 count("select count(*) from INCOMPAT where CODIGO = ?", p.currentCode()));
    }

    void priceFollowsCostMultiplierAndDivisor_data()
    {
        // The divisor is typed as text, with a decimal comma or empty. The two expected columns
        // are exact database texts with eight decimals.
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("multiplier");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("storedDivisor");
        // The price is cost times multiplier divided by divisor: 10 × 3 / 4 = 7.5.
        QTest::newRow("divisor 4") << "10"
                                   << "3"
                                   << "4"
                                   << "7.50000000"
                                   << "4.00000000";
        // The divisor is typed with a decimal comma: 10 × 3 / 0.5 = 60.
        QTest::newRow("divisor 0,5") << "10"
                                     << "3"
                                     << "0,5"
                                     << "60.00000000"
                                     << "0.50000000";
        // An empty divisor is stored as 1, so 10 × 3 / 1 = 30.
        QTest::newRow("divisor empty") << "10"
                                       << "3"
                                       << ""
                                       << "30.00000000"
                                       << "1.00000000";
        // 1 × 2 / 3 = 0.666…, stored with eight decimals as 0.66666667, rounded up at the last
        // place.
        QTest::newRow("a third, rounded to 8 decimals") << "1"
                                                        << "2"
                                                        << "3"
                                                        << "0.66666667"
                                                        << "3.00000000";
    }
    void priceFollowsCostMultiplierAndDivisor()
    {
        QFETCH(QString, cost);
        QFETCH(QString, multiplier);
        QFETCH(QString, divisor);
        QFETCH(QString, price);
        QFETCH(QString, storedDivisor);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString c = p.currentCode();
        // Cost, multiplier and divisor are typed in that order, each followed by Enter, on the
        // current material.
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        type(p.control<DBEdit>("DBEdit2"), cost);
        type(p.control<DBEdit>("DBEdit5"), multiplier);
        type(p.control<DBEdit>("DBEdit6"), divisor);
        // Enter on the divisor moves the focus on. Waiting until it has left ensures the typed
        // divisor has been taken before Post.
        QTRY_VERIFY(!p.control<DBEdit>("DBEdit6")->hasFocus());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        // The save shows no box, and both the computed price and the divisor as stored are
        // compared as exact text.
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), c), price);
        QCOMPARE(exact(p.db, QStringLiteral("DIVISORUNID"), c), storedDivisor);
    }

    void minimumCost()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // Multiplier 2, divisor 1 and a price of 99 are set straight on the fields, so the check
        // below can tell whether a rejected cost touched the price.
        p.dm->Componentes->fieldByName(QStringLiteral("MULTIPLICADOR")).setAsFloat(2);
        p.dm->Componentes->fieldByName(QStringLiteral("DIVISORUNID")).setAsFloat(1);
        p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).setAsFloat(99);
        // 0,00005 is below the minimum unit cost of 0.0001. The warning is shown, the focus
        // returns to the cost editor, and PRECOR keeps 99.
        type(p.control<DBEdit>("DBEdit2"), QStringLiteral("0,00005"));
        QCOMPARE(p.boxes.texts(),
                 QStringList{QStringLiteral(
                     "Atenção: O Valor Unitário não pode ser menor que \"R$ 0.0001\",\rFavor Corrigir!")});
        QTRY_VERIFY(p.control<DBEdit>("DBEdit2")->hasFocus());
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).asFloat(), 99.0);
        p.boxes.clear();
        // Exactly 0,0001 is accepted without a box, and the price becomes 0.0001 × 2 / 1 = 0.0002.
        type(p.control<DBEdit>("DBEdit2"), QStringLiteral("0,0001"));
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).asFloat(), 0.0002);
        // An empty cost raises no warning and gives a price of 0.
        type(p.control<DBEdit>("DBEdit2"), QString());
        QVERIFY(p.boxes.shown().isEmpty());
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).asFloat(), 0.0);
    }

    void stockUnitAdjustsTheSaleUnit_data()
    {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("result");
        // The stock unit goes from g to ml while the sale unit is mg: the sale unit follows to ml.
        QTest::newRow("g to ml, sale mg") << "mg"
                                          << "ml"
                                          << "ml";
        // A sale unit of g is left as it is when the stock unit becomes ml.
        QTest::newRow("ml with sale g unchanged") << "g"
                                                  << "ml"
                                                  << "g";
        // A sale unit of ml becomes mg when the stock unit is g.
        QTest::newRow("g with sale ml") << "ml"
                                        << "g"
                                        << "mg";
    }
    void stockUnitAdjustsTheSaleUnit()
    {
        QFETCH(QString, sale);
        QFETCH(QString, stock);
        QFETCH(QString, result);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // The sale unit is set directly on the field, so each row starts from its own sale unit
        // whatever the material had.
        p.dm->Componentes->fieldByName(QStringLiteral("UNID_VENDA")).setAsString(sale);
        p.control<DBComboBox>("DBCBUnid")->setFocus();
        QTRY_VERIFY(p.control<DBComboBox>("DBCBUnid")->hasFocus());
        // typed letters change nothing; only a choice from the list does
        const QString before = p.control<DBComboBox>("DBCBUnid")->text();
        // The letters "kx" match no entry of the list, and the combo's text must be unchanged
        // afterwards.
        QTest::keyClicks(p.control<DBComboBox>("DBCBUnid"), QStringLiteral("kx"));
        QCOMPARE(p.control<DBComboBox>("DBCBUnid")->text(), before);
        // The choice is made by index and the activated signal is emitted by hand, as a pick from
        // the drop-down would do. Enter then moves the focus to the divisor.
        p.control<DBComboBox>("DBCBUnid")
            ->setCurrentIndex(p.control<DBComboBox>("DBCBUnid")->findText(stock));
        emit p.control<DBComboBox>("DBCBUnid")->activated(p.control<DBComboBox>("DBCBUnid")->currentIndex());
        QTest::keyClick(p.control<DBComboBox>("DBCBUnid"), Qt::Key_Return);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit6")->hasFocus());
        // The sale unit combo shows the adjusted unit, and the UNID field holds the chosen stock
        // unit.
        QCOMPARE(p.control<DBComboBox>("DBCBUnidVenda")->text(), result);
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("UNID")).asString(), stock);
    }

    void factorAndDensityLeaveRules_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Correction factor: clearing it or typing 0 both bring back 1.
        QTest::newRow("correction factor cleared") << "DBEdit9"
                                                   << ""
                                                   << "1";
        QTest::newRow("correction factor 0") << "DBEdit9"
                                             << "0"
                                             << "1";
        // Dilution factor: clearing it gives 1, but a typed 0 is kept.
        QTest::newRow("dilution factor cleared") << "DBEdit10"
                                                 << ""
                                                 << "1";
        QTest::newRow("dilution factor 0 stays") << "DBEdit10"
                                                 << "0"
                                                 << "0";
        // Density is shown with two decimals: clearing it gives 1,00, while 0 is kept as 0,00.
        QTest::newRow("density cleared") << "DBDensidade"
                                         << ""
                                         << "1,00";
        QTest::newRow("density 0 stays") << "DBDensidade"
                                         << "0"
                                         << "0,00";
    }
    void factorAndDensityLeaveRules()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        // The editor is looked up by the name in the data row, since the same body serves all
        // three fields.
        auto* e = p.registry()->findChild<DBEdit*>(editor);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        type(e, typed);
        // The rule is applied as the focus leaves the editor, so the test waits for that before
        // reading the text.
        QTRY_VERIFY(!e->hasFocus());
        QCOMPARE(e->text(), shown);
    }

    void withoutTheFinancialRightTheCostIsOutOfReach()
    {
        ProgramFixture p;
        // A user without the financial right, added by the helper at the top of this file.
        QVERIFY(loggedInWithoutTheFinancialRight(p));
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        p.control<DBEdit>("DBEdit3")->setFocus();
        QTRY_VERIFY(p.control<DBEdit>("DBEdit3")->hasFocus());
        // Tab from the abbreviation skips the cost editor DBEdit2 and the multiplier DBEdit5,
        // landing on the stock unit combo.
        QTest::keyClick(p.control<DBEdit>("DBEdit3"), Qt::Key_Tab);
        QTRY_VERIFY(p.control<DBComboBox>("DBCBUnid")->hasFocus());
        const struct {
            QWidget* editor;
            const char* message;
        } clicks[] = {{p.control<DBEdit>("DBEdit8"), "Acesso negado"},
                      {p.control<DBEdit>("DBEdit2"), "Acesso negado"},
                      {p.control<DBEdit>("DBEdit12"), "Acesso negado"},
                      {p.control<DBEdit>("DBEdit16"), "Acesso negado"},
                      {p.control<DBEdit>("DBEdit5"),
                       "Acesso negado. Você precisa ter permissão para acessar o módulo financeiro para "
                       "alterar este campo."}};
        // Each click on a guarded field shows its own refusal. value(0) gives an empty string when
        // no box was shown, so a missing message fails the compare instead of crashing.
        for (const auto& c : clicks) {
            p.boxes.clear();
            QTest::mouseClick(c.editor, Qt::LeftButton);
            QCOMPARE(p.boxes.texts().value(0), QString::fromUtf8(c.message));
        }
        p.boxes.clear();
        // A double click on the multiplier is refused as well.
        QTest::mouseDClick(p.control<DBEdit>("DBEdit5"), Qt::LeftButton);
        QVERIFY(p.boxes.texts().contains(QStringLiteral("Acesso negado")));
        // entering a cost or price field lands on the field after it
        const struct {
            // The field the focus is put into.
            const char* entered;
            // The control that must hold the focus afterwards, either the control itself or its
            // inner editor.
            const char* landsOn;
        } entries[] = {{"DBEdit2", "DBCBUnid"},     {"DBEdit5", "DBCBUnid"},  {"DBEdit8", "DBComboBox3"},
                       {"DBEdit12", "DBComboBox3"}, {"DBEdit16", "DBEdit15"}, {"DBComboBox2", "DBEdit15"}};
        for (const auto& e : entries) {
            // from the divisor, where leaving the stock unit sends the focus anyway
            p.control<DBEdit>("DBEdit6")->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(p.control<DBEdit>("DBEdit6")->hasFocus());
            // TabFocusReason enters the guarded field the way Tab would. The focus must pass it on
            // to the listed control.
            p.control<QWidget>(e.entered)->setFocus(Qt::TabFocusReason);
            QWidget* target = p.control<QWidget>(e.landsOn);
            QTRY_VERIFY2(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()), e.entered);
        }
    }

    void bulkPriceChangesNeedTheFinancialRight()
    {
        ProgramFixture p;
        // Every row gets price 1 and multiplier 1.5, so any change made by either action would
        // show in the count at the end.
        p.db.execute(QStringLiteral(
            "update COMPONEN set CUSTOUNITR = 10, MULTIPLICADOR = 1.5, DIVISORUNID = 1, PRECOR = 1"));
        QVERIFY(loggedInWithoutTheFinancialRight(p));
        // Both bulk actions are refused with the same text, and neither of their panels opens.
        for (const char* item : {"Definirmenormultiplicador1", "Recalculartodosospreos2"}) {
            p.boxes.clear();
            p.control<QAction>(item)->trigger();
            QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Acesso negado")});
            QVERIFY(!p.control<QFrame>("Panel10")->isVisible());
            QVERIFY(!p.control<QFrame>("Panel5")->isVisible());
        }
        // No row differs from the values set at the start, so neither action wrote anything.
        QCOMPARE(
            p.db.scalar(QStringLiteral("select count(*) from COMPONEN where PRECOR <> 1 or MULTIPLICADOR <> "
                                       "1.5"))
                .toInt(),
            0);
    }

    void savedMaterialStaysCurrentWithItsOwnLists()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        ClientDataSet* c = p.dm->Componentes;
        // The cursor starts at the first material.
        c->first();
        // a new material whose name sorts last, saved from the first place
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        // The new code is kept to find the material after the save has re-sorted the register.
        const QString saved = p.currentCode();
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QTest::keyClicks(p.control<DBEdit>("DBEdit1"), QStringLiteral("Zzz nova materia"));
        // Post is clicked while the caret is still in the description.
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(c->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.currentCode(), saved);
        // recNo counts from 1, so recNo equal to recordCount means the saved row moved to its
        // sorted place at the end and is still the current one.
        QCOMPARE(c->recNo(), c->recordCount());
        QCOMPARE(p.control<DBEdit>("DBEdit1")->text(), QStringLiteral("Zzz nova materia"));
        // All three lists are open and empty for the new code.
        for (ClientDataSet* list : {p.dm->Sinonimos, p.dm->ItensAss, p.dm->Incompat}) {
            QVERIFY(list->active());
            QVERIFY2(list->isEmpty(), qPrintable(list->objectName()));
        }
        // a synonym added next belongs to the material on screen
        p.dm->Sinonimos->append();
        p.dm->Sinonimos->fieldByName(QStringLiteral("APELIDO"))
            .setAsString(QStringLiteral("Zz sinonimo novo"));
        p.dm->Sinonimos->post();
        // The appended synonym is stored with the saved material's CODIGO, so the link follows the
        // material on screen.
        QCOMPARE(p.db.scalar(QStringLiteral("select CODIGO from SINONIMO where APELIDO = 'Zz sinonimo novo'"))
                     .toString(),
                 saved);

        // a re-read that puts another material at the current place brings its lists
        c->first();
        // 'Aaa primeira' sorts before every other name, so after refresh it occupies the first
        // place, where the cursor was left.
        p.db.execute(QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('AA0001', 'Aaa primeira', 'MP')"));
        c->refresh();
        QCOMPARE(p.currentCode(), QStringLiteral("AA0001"));
        QVERIFY(p.dm->Sinonimos->isEmpty());
        c->next();
        const QString second = p.currentCode();
        // Renaming the second material to 'Zzzz ultima' moves it to the end. After refresh,
        // another material sits at the cursor's place, and the synonym and item lists must be that
        // material's.
        p.db.execute(QStringLiteral("update COMPONEN set COMPONENTE = 'Zzzz ultima' where CODIGO = ?"),
                     {second});
        c->refresh();
        QVERIFY(p.currentCode() != second);
        QCOMPARE(
            p.dm->Sinonimos->recordCount(),
            p.db.scalar(QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {p.currentCode()})
                .toInt());
        QCOMPARE(p.dm->ItensAss->recordCount(),
                 p.db.scalar(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"),
                             {p.currentCode()})
                     .toInt());
    }

    // NUMERIC(18,8) typed in an editor is saved, read again and shown with
    // every digit; the display formats round the exact value.
    void anEighteenDigitValueIsSavedAndShownWhole()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString c = p.currentCode();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // Ten integer digits plus eight decimals, typed with the decimal comma the editor reads.
        type(p.control<DBEdit>("DBEdit9"), QStringLiteral("1234567890,12345678"));
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        QTRY_COMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.boxes.texts(), QStringList());
        // The database stores the value unrounded, with a decimal point.
        QCOMPARE(exact(p.db, QStringLiteral("FATORCORRECAO"), c), QStringLiteral("1234567890.12345678"));
        // the save read the register again: the editor shows what is stored
        QCOMPARE(p.currentCode(), c);
        // After the save, the editor shows the full value again, with a comma.
        QCOMPARE(p.control<DBEdit>("DBEdit9")->text(), QStringLiteral("1234567890,12345678"));

        // values of 18 digits another workstation stored, in the display formats
        p.db.execute(QStringLiteral("update COMPONEN set PRECOR = 1234567890.12345678, CUSTOUNITR = "
                                    "9999999.99999999, DOSAGEMMIN = -0.00000001 where CODIGO = ?"),
                     {c});
        p.dm->Componentes->refresh();
        // DBEdit8 shows four decimals, so 1234567890.12345678 becomes 1234567890,1235. DBEdit2
        // shows two, so 9999999.99999999 rounds up and carries into an eighth integer digit:
        // 10000000,00. DBEdit69 shows four, so -0.00000001 turns into 0,0000 with no sign.
        QCOMPARE(p.control<DBEdit>("DBEdit8")->text(), QStringLiteral("1234567890,1235"));
        QCOMPARE(p.control<DBEdit>("DBEdit2")->text(), QStringLiteral("10000000,00"));
        QCOMPARE(p.control<DBEdit>("DBEdit69")->text(), QStringLiteral("0,0000"));
        // while the price is edited it shows every place
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        p.control<DBEdit>("DBEdit8")->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit8")->hasFocus());
        // With the focus in the price editor during an edit, the text changes to all eight
        // decimals.
        QCOMPARE(p.control<DBEdit>("DBEdit8")->text(), QStringLiteral("1234567890,12345678"));
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        // Cancel leaves the stored price as it was.
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), c), QStringLiteral("1234567890.12345678"));
    }

    // A material another workstation is saving at the same moment: the save
    // waits no longer than the lock timeout (5 s), says so, and keeps what
    // was typed for the next try.
    void aSaveOfAMaterialLockedAtAnotherWorkstationStaysPending()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString c = p.currentCode();
        const QString typed = QStringLiteral("Zz familia desta estacao");
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // DBEdit13 holds FAMILIA; the typed text stays in the edit while the other workstation
        // acts.
        type(p.control<DBEdit>("DBEdit13"), typed);
        // A second connection from the fixture plays the other workstation. Inside its open
        // transaction it updates CLASSE on the same row, so that row is locked when Post runs.
        SqlConnection& other = p.db.check();
        qint64 waited = 0;
        other.inTransaction([&] {
            other.execute(QStringLiteral("update COMPONEN set CLASSE = 'Classe 7' where CODIGO = ?"), {c});
            // The timer measures only how long the Post click blocks on the lock.
            QElapsedTimer timer;
            timer.start();
            p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
            waited = timer.elapsed();
        });
        // One box with the lock message and an error icon.
        QCOMPARE(p.boxes.texts(), QStringList{SqlConnection::lockedMessage()});
        QCOMPARE(p.boxes.shown().first().icon, MessageBoxes::Icon::Error);
        // 7000 ms leaves room above the 5 s lock timeout for the rest of the save.
        QVERIFY2(waited < 7000, qPrintable(QString::number(waited)));
        // The edit stays open with the typed family, no pending change is kept, and the database
        // still lacks the family.
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QCOMPARE(p.control<DBEdit>("DBEdit13")->text(), typed);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QVERIFY(
            p.db.scalar(QStringLiteral("select FAMILIA from COMPONEN where CODIGO = ?"), {c}).toString() !=
            typed);
        // the other workstation is done: the same save goes
        p.boxes.clear();
        // This Post runs after the other connection's transaction has ended.
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        QTRY_COMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.boxes.texts(), QStringList());
        // Both changes are stored: this save wrote the family and kept the CLASSE the other
        // workstation had saved.
        QCOMPARE(
            p.db.scalar(QStringLiteral("select FAMILIA || '|' || CLASSE from COMPONEN where CODIGO = ?"), {c})
                .toString(),
            typed + QStringLiteral("|Classe 7"));
    }

    // Another workstation saved the same material meanwhile: the save is
    // refused with a message that says so, what the other one stored is on
    // screen, and the change made again is saved.
    void aMaterialSavedAtAnotherWorkstationMeanwhileIsNotOverwritten()
    {
        ProgramFixture p;
        // Every row starts at 10 × 3 / 1 = 30.
        p.db.execute(QStringLiteral(
            "update COMPONEN set CUSTOUNITR = 10, MULTIPLICADOR = 3, DIVISORUNID = 1, PRECOR = 30"));
        QVERIFY(p.loggedIn());
        p.dm->Componentes->moveTo(4);
        const QString c = p.currentCode();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // Multiplier 4 gives 10 × 4 / 1 = 40, shown with four decimals as 40,0000.
        type(p.control<DBEdit>("DBEdit5"), QStringLiteral("4"));
        QTRY_VERIFY(!p.control<DBEdit>("DBEdit5")->hasFocus());
        QCOMPARE(p.control<DBEdit>("DBEdit8")->text(), QStringLiteral("40,0000"));
        // The other workstation stores cost 11 and price 33 for this code while the edit is still
        // open.
        p.db.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 11, PRECOR = 33 where CODIGO = ?"),
                     {c});
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        // what was typed is told, to be applied again over what is stored now
        QCOMPARE(p.boxes.texts(),
                 QStringList{RowChangedElsewhere::updateMessage() +
                             QStringLiteral("\n\nSua alteração, que não foi gravada:\nMultiplicador: 4\n"
                                            "Valor Unit. Venda R$: 40,0000")});
        // The refused save shows an error icon.
        QCOMPARE(p.boxes.shown().first().icon, MessageBoxes::Icon::Error);
        // The edit is dropped: the dataset is in Browse with no pending change and the same code.
        // The editors show what the other workstation stored: 11,00, multiplier 3 and 33,0000.
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QCOMPARE(p.currentCode(), c);
        QCOMPARE(p.control<DBEdit>("DBEdit2")->text(), QStringLiteral("11,00"));
        QCOMPARE(p.control<DBEdit>("DBEdit5")->text(), QStringLiteral("3"));
        QCOMPARE(p.control<DBEdit>("DBEdit8")->text(), QStringLiteral("33,0000"));
        // The screen is fully back in browse mode, with the cost editor disabled and BotItens
        // enabled.
        QVERIFY(!p.control<DBEdit>("DBEdit2")->isEnabled());
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());
        // Nothing of the refused edit reached the database.
        QCOMPARE(exact(p.db, QStringLiteral("MULTIPLICADOR"), c), QStringLiteral("3.00000000"));
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), c), QStringLiteral("33.00000000"));

        // made again over what is stored now, it is saved
        p.boxes.clear();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // Typed again, the multiplier now applies to the new cost: 11 × 4 / 1 = 44.
        type(p.control<DBEdit>("DBEdit5"), QStringLiteral("4"));
        QTRY_VERIFY(!p.control<DBEdit>("DBEdit5")->hasFocus());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(exact(p.db, QStringLiteral("CUSTOUNITR"), c), QStringLiteral("11.00000000"));
        QCOMPARE(exact(p.db, QStringLiteral("MULTIPLICADOR"), c), QStringLiteral("4.00000000"));
        // The other workstation's cost is kept, and the price comes from it.
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), c), QStringLiteral("44.00000000"));
    }

    void aSaveTheDatabaseRefusesStaysInEditWithWhatWasTyped()
    {
        ProgramFixture p;
        // An exception and a trigger that refuse any update setting DOSEMAXPERC to 99.
        p.db.execute(QStringLiteral("create exception DOSE_RECUSADA 'Dose recusada pela farmacia'"));
        p.db.execute(QStringLiteral("create trigger COMPONEN_DOSE for COMPONEN before update as begin "
                                    "if (new.DOSEMAXPERC = 99) then exception DOSE_RECUSADA; end"));
        QVERIFY(p.loggedIn());
        const QString c = p.currentCode();
        // The stored dose is kept to show that the refused save changed nothing.
        const QString stored = exact(p.db, QStringLiteral("DOSEMAXPERC"), c);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // leaving the last dose saves the row
        type(p.control<DBEdit>("DBEdit17"), QStringLiteral("99"));
        QTRY_VERIFY(!p.control<DBEdit>("DBEdit17")->hasFocus());
        // One box carrying the exception's text, with an error icon.
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("Dose recusada pela farmacia")),
                 qPrintable(p.boxes.last()));
        QCOMPARE(p.boxes.shown().first().icon, MessageBoxes::Icon::Error);
        // The row stays in Edit holding 99, shown as 99,0000, with the editor enabled and BotItens
        // off. The database keeps the old value.
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("DOSEMAXPERC")).asFloat(), 99.0);
        QCOMPARE(p.control<DBEdit>("DBEdit17")->text(), QStringLiteral("99,0000"));
        QVERIFY(p.control<DBEdit>("DBEdit17")->isEnabled());
        QVERIFY(!p.control<QPushButton>("BotItens")->isEnabled());
        QCOMPARE(exact(p.db, QStringLiteral("DOSEMAXPERC"), c), stored);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);

        // corrected, it is saved
        p.boxes.clear();
        // Typing 50 and Enter in the same editor saves at once: 50.00000000 is stored and the same
        // material stays current.
        type(p.control<DBEdit>("DBEdit17"), QStringLiteral("50"));
        QTRY_COMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(exact(p.db, QStringLiteral("DOSEMAXPERC"), c), QStringLiteral("50.00000000"));
        QCOMPARE(p.currentCode(), c);
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());
    }

    void aCodeTakenByAnotherWorkstationMeanwhileGivesTheNextOne()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        // The code proposed at insertion time, before the other workstation takes it.
        const QString proposed = p.currentCode();
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QTest::keyClicks(p.control<DBEdit>("DBEdit1"), QStringLiteral("Zz desta estacao"));
        // the second workstation saves its own new material with the same code first
        p.db.execute(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, 'Zz da outra "
                           "estacao', 'MP')"),
            {proposed});
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        // The expected code is the proposed one plus one, six digits with zero fill: for example
        // "000124" gives "000125".
        const QString next = QStringLiteral("%1").arg(proposed.toInt() + 1, 6, 10, QLatin1Char('0'));
        // The save moves on to that code and names both codes in its message. The other
        // workstation's row under the proposed code is left as it was.
        QCOMPARE(p.boxes.texts(), QStringList{MaterialRules::codeChangedMessage(proposed, next)});
        QCOMPARE(p.db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {proposed})
                     .toString(),
                 QStringLiteral("Zz da outra estacao"));
        QCOMPARE(p.db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {next})
                     .toString(),
                 QStringLiteral("Zz desta estacao"));
        // The new material is current under its new code, in Browse, with NovoRegistro cleared.
        QCOMPARE(p.currentCode(), next);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QVERIFY(!p.form->materialRules().NovoRegistro());

        // any other refusal is shown, and the new material stays in insertion
        p.boxes.clear();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QTest::keyClicks(p.control<DBEdit>("DBEdit1"), QStringLiteral("Zz outra tentativa"));
        // From here, every insert into COMPONEN is refused by the trigger, so this refusal has
        // nothing to do with a taken code.
        p.db.execute(QStringLiteral("create exception CADASTRO_FECHADO 'Cadastro fechado para inclusoes'"));
        p.db.execute(QStringLiteral("create trigger COMPONEN_FECHADO for COMPONEN before insert as begin "
                                    "exception CADASTRO_FECHADO; end"));
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        // One box, with the exception's text.
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("Cadastro fechado para inclusoes")),
                 qPrintable(p.boxes.last()));
        // The dataset stays in Insert with the typed description. Cancel then leaves no pending
        // change.
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Insert);
        QCOMPARE(p.control<DBEdit>("DBEdit1")->text(), QStringLiteral("Zz outra tentativa"));
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
    }

    void descriptionIsSavedInCanonicalFormFromTheNavigator()
    {
        ProgramFixture p;
        // a description stored as another program wrote it
        p.db.execute(
            QStringLiteral("update COMPONEN set COMPONENTE = 'ACIDO BORICO''S' where CODIGO = '000005'"));
        QVERIFY(p.loggedIn());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        // The code of the new material, used to read back what was stored.
        const QString saved = p.currentCode();
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QTest::keyClicks(p.control<DBEdit>("DBEdit1"), QStringLiteral("OLEO D'OLIVA"));
        // the save button takes no focus: the caret is still in the description
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        QCOMPARE(p.boxes.texts(), QStringList());
        // "OLEO D'OLIVA" is stored as "Oleo d oliva": the apostrophe becomes a space, and only the
        // first letter stays upper case.
        QCOMPARE(p.db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {saved})
                     .toString(),
                 QStringLiteral("Oleo d oliva"));
        // The editor shows the stored form after the save.
        QCOMPARE(p.control<DBEdit>("DBEdit1")->text(), QStringLiteral("Oleo d oliva"));
        // saving another field does not rename a material behind the user's back
        QVERIFY(p.dm->Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000005")));
        // The NCM is typed into DBEdit18 without Enter, which starts an edit of 000005.
        type(p.control<DBEdit>("DBEdit18"), QStringLiteral("2918.14.00"), false);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Post);
        // Only LOTE changed. The description, written as "ACIDO BORICO'S" by another program (the
        // doubled quote in the SQL is one apostrophe), is kept as it was.
        QCOMPARE(p.db.scalar(QStringLiteral("select COMPONENTE || '|' || LOTE from COMPONEN where CODIGO = "
                                            "'000005'"))
                     .toString(),
                 QStringLiteral("ACIDO BORICO'S|2918.14.00"));
    }

    void valuesTheColumnCannotHoldAreRefusedWhereTyped_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const QString control = QStringLiteral("caractere de controle");
        // Twenty nines, far more integer digits than the cost column can hold.
        QTest::newRow("a cost of twenty digits") << "DBEdit2"
                                                 << "99999999999999999999"
                                                 << "é grande demais para este campo";
        // Eleven integer digits, one more than the ten the message names.
        QTest::newRow("a multiplier of eleven digits") << "DBEdit5"
                                                       << "12345678901"
                                                       << "no máximo 10 dígitos antes da vírgula";
        // Characters the column refuses are quoted in the message.
        QTest::newRow("omega") << "DBEdit14" << QStringLiteral("Oxido Ω") << "O caractere \"Ω\"";
        QTest::newRow("Chinese") << "DBEdit14" << QStringLiteral("Cha 中") << "O caractere \"中\"";
        QTest::newRow("emoji") << "DBEdit20" << QStringLiteral("Seco \U0001F600") << "O caractere";
        // Control characters get a message of their own; the clipboard is what lets them reach the
        // editor.
        QTest::newRow("tab") << "DBEdit14" << QStringLiteral("Oxido\tzinco") << control;
        QTest::newRow("line feed") << "DBEdit20" << QStringLiteral("Seco\nfresco") << control;
        QTest::newRow("carriage return") << "DBEdit13" << QStringLiteral("Acidos\r") << control;
        QTest::newRow("bell") << "DBEdit13" << QStringLiteral("Acidos\a") << control;
        // The string is built from parts so that the NUL sits inside it.
        QTest::newRow("nul") << "DBEdit13" << QStringLiteral("Aci") + QChar(0) + QStringLiteral("dos")
                             << control;
        // The same check applies in the inner editor of a combo.
        QTest::newRow("in a combo") << "DBComboBox3" << QStringLiteral("Classe\t1") << control;
    }
    void valuesTheColumnCannotHoldAreRefusedWhereTyped()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString c = p.currentCode();
        // Six columns joined by '|' into one snapshot. coalesce turns a null into '' so that a
        // null column does not make the whole concatenation null.
        const QString before =
            p.db.scalar(QStringLiteral("select CUSTOUNITR || '|' || MULTIPLICADOR || '|' || "
                                       "coalesce(FABRICANTE, '') || '|' || coalesce(EXCIPIENTE5, "
                                       "'') || '|' || coalesce(FAMILIA, '') || '|' || "
                                       "coalesce(CLASSE, '') from COMPONEN where CODIGO = ?"),
                        {c})
                .toString();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // The control is looked up by the name in the data row.
        QWidget* e = p.registry()->findChild<QWidget*>(editor);
        e->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(e->hasFocus() || e->isAncestorOf(QApplication::focusWidget()));
        // The widget that actually took the focus: the inner line edit for a combo, the editor
        // itself otherwise.
        QWidget* typing = QApplication::focusWidget();
        // The text is pasted, then Enter is pressed to leave the field.
        paste(typing, text);
        QTest::keyClick(typing, Qt::Key_Return);
        // refused where it was typed: the reason, and the focus stays
        QCOMPARE(p.boxes.texts().size(), 1);
        // Exactly one box, containing the expected reason.
        QVERIFY2(p.boxes.last().contains(refusal), qPrintable(p.boxes.last()));
        // The focus stays in the control that was typed into.
        QTRY_VERIFY(e->hasFocus() || e->isAncestorOf(QApplication::focusWidget()));
        // After Cancel no change is pending, and the six stored columns match the snapshot.
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QCOMPARE(p.db.scalar(QStringLiteral(
                                 "select CUSTOUNITR || '|' || MULTIPLICADOR || '|' || coalesce(FABRICANTE, "
                                 "'') || '|' || coalesce(EXCIPIENTE5, '') || '|' || coalesce(FAMILIA, '') "
                                 "|| '|' || coalesce(CLASSE, '') from COMPONEN where CODIGO = ?"),
                             {c})
                     .toString(),
                 before);
    }

    void aComputedPriceTheColumnCannotHoldIsRefused()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString c = p.currentCode();
        const QString stored = exact(p.db, QStringLiteral("PRECOR"), c);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // Divisor 1 first, so the price is cost times multiplier.
        type(p.control<DBEdit>("DBEdit6"), QStringLiteral("1"));
        // A cost of 9999999 still gives a price that fits, so no box is shown.
        type(p.control<DBEdit>("DBEdit2"), QStringLiteral("9999999"));
        QCOMPARE(p.boxes.texts(), QStringList());
        // The price text is kept to show that a refused multiplier leaves it unchanged.
        const QString price = p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).text();
        // 9999999 × 99999 / 1 = 999989900001, twelve integer digits, so the computed price cannot
        // be stored.
        type(p.control<DBEdit>("DBEdit5"), QStringLiteral("99999"));
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY2(
            p.boxes.last().startsWith(QStringLiteral("O preço de venda calculado não pode ser gravado.")),
            qPrintable(p.boxes.last()));
        // back to the multiplier, the price as it was
        QTRY_VERIFY(p.control<DBEdit>("DBEdit5")->hasFocus());
        // The focus is back in the multiplier, and PRECOR still has its previous text.
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).text(), price);
        p.boxes.clear();
        // Multiplier 3 gives 9999999 × 3 / 1 = 29999997, which fits.
        type(p.control<DBEdit>("DBEdit5"), QStringLiteral("3"));
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).asFloat(), 29999997.0);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        // Cancel leaves the stored price untouched.
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), c), stored);

        // the same guard on the minimum multiplier sent to every material
        p.control<QAction>("Definirmenormultiplicador1")->trigger();
        // The minimum multiplier panel opens with the focus in Edit2.
        QTRY_VERIFY(p.control<QLineEdit>("Edit2")->hasFocus());
        // Twelve digits, too many for the multiplier column.
        QTest::keyClicks(p.control<QLineEdit>("Edit2"), QStringLiteral("123456789012"));
        QTest::keyClick(p.control<QLineEdit>("Edit2"), Qt::Key_Return);
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("é grande demais")), qPrintable(p.boxes.last()));
        // The panel stays open, and no stored multiplier reached that size.
        QVERIFY(p.control<QFrame>("Panel10")->isVisible());
        QCOMPARE(p.db.scalar(QStringLiteral("select max(MULTIPLICADOR) from COMPONEN")).toDouble() < 1e11,
                 true);
        // BitBtn17 closes the panel without running the walk.
        QTest::mouseClick(p.control<QPushButton>("BitBtn17"), Qt::LeftButton);
    }

    void abbreviationsOfOtherMaterialsShowWhole()
    {
        ProgramFixture p;
        // Every MP material gets a 26-character abbreviation.
        p.db.execute(
            QStringLiteral("update COMPONEN set EXCIPIENTE4 = 'Abreviatura longa de outra' where CODIGO in "
                           "(select CODIGO from COMPONEN where GRUPO = 'MP')"));
        QVERIFY(p.loggedIn());
        ClientDataSet* c = p.dm->Componentes;
        auto* abbreviation = p.control<DBEdit>("DBEdit3");
        // entered on a material with a short description and no abbreviation...
        c->edit();
        // A three-letter description with the abbreviation cleared.
        c->fieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("Sal"));
        c->fieldByName(QStringLiteral("EXCIPIENTE4")).clear();
        abbreviation->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(abbreviation->hasFocus());
        // Entering the abbreviation fills it from the description and limits it to the
        // description's length, 3 here.
        QCOMPARE(abbreviation->text(), QStringLiteral("Sal"));
        QCOMPARE(abbreviation->maxLength(), 3);
        // Cancel brings back the stored abbreviation, shown whole.
        c->cancel();
        QCOMPARE(abbreviation->text(), QStringLiteral("Abreviatura longa de outra"));
        // ...the next material, reached from the navigator with the caret still there, shows its whole
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Next);
        // Although the limit of 3 was set a moment ago, the next material's 26-character
        // abbreviation is shown whole.
        QCOMPARE(abbreviation->text(), QStringLiteral("Abreviatura longa de outra"));
        // and after leaving it, every material does
        p.control<DBEdit>("DBEdit18")->setFocus(Qt::TabFocusReason);
        // The focus leaves the abbreviation for the NCM editor.
        QTRY_VERIFY(!abbreviation->hasFocus());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Next);
        QCOMPARE(abbreviation->text(), QStringLiteral("Abreviatura longa de outra"));
        // Once the abbreviation has been left, the limit is back to 40.
        QCOMPARE(abbreviation->maxLength(), 40);
    }

    void novoRegistroIsClearedWhenTheWindowIsActivated()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        // An insertion cancelled at once leaves NovoRegistro set.
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        QVERIFY(p.form->materialRules().NovoRegistro());
        // FormActivate is called directly, in place of the window being activated.
        p.form->FormActivate();
        QVERIFY(!p.form->materialRules().NovoRegistro());
    }

    void thePriceWalkShowsWhatIsStoredWhenACommitFails()
    {
        ProgramFixture p;
        // a register of more than one run of rows
        p.db.execute(
            QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                           "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('L' || lpad(:i, 5, "
                           "'0'), 'Zz lote ' || lpad(:i, 5, '0'), 'MP'); i = i + 1; end end")
                .arg(PriceRecalculation::RowsPerRun));
        // Each row walked gets 2 × 2 / 1 = 4.
        p.db.execute(QStringLiteral(
            "update COMPONEN set CUSTOUNITR = 2, MULTIPLICADOR = 2, DIVISORUNID = 1, PRECOR = 0"));
        // the database refuses to commit the run that changes the price of
        // the last material of the list
        const QString last =
            p.db.scalar(QStringLiteral(
                            "select first 1 CODIGO from COMPONEN where GRUPO = 'MP' order by COMPONENTE "
                            "desc"))
                .toString();
        // The after-update trigger marks the transaction when the last material's price changes.
        // The commit trigger then raises the exception, so that run's commit fails.
        p.db.execute(
            QStringLiteral("create exception FECHAMENTO_RECUSADO 'Fechamento recusado pela auditoria'"));
        p.db.execute(QStringLiteral("create trigger COMPONEN_MARCA for COMPONEN after update as begin "
                                    "if (new.CODIGO = '%1' and new.PRECOR <> old.PRECOR) then "
                                    "rdb$set_context('USER_TRANSACTION', 'RECUSAR', '1'); end")
                         .arg(last));
        p.db.execute(QStringLiteral("create trigger RECUSA_FECHAMENTO on transaction commit as begin "
                                    "if (rdb$get_context('USER_TRANSACTION', 'RECUSAR') = '1') then "
                                    "exception FECHAMENTO_RECUSADO; end"));
        // an attachment takes the database's triggers as it connects
        p.dm->sqlcon1->close();
        // Logging in again opens a new attachment, which picks up the commit trigger.
        QVERIFY(p.loggedIn());
        ClientDataSet* c = p.dm->Componentes;
        // A material in the middle is made current, to check that the failed walk keeps the
        // position.
        c->moveTo(7);
        const QString current = p.currentCode();
        // The walk shows exactly one box, with the commit trigger's text.
        p.control<QAction>("Recalculartodosospreos2")->trigger();
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("Fechamento recusado pela auditoria")),
                 qPrintable(p.boxes.last()));
        // No pending change is left, the dataset is in Browse, and the same material is current.
        QCOMPARE(c->changeCount(), 0);
        QCOMPARE(c->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.currentCode(), current);
        // every price on screen is the one stored
        QHash<QString, double> stored;
        // Stored prices are read by code, so each row on screen can be compared with its stored
        // value.
        for (const QVariantList& row :
             p.db.check().rows(QStringLiteral("select CODIGO, PRECOR from COMPONEN where GRUPO = 'MP'")))
            stored.insert(row.at(0).toString(), row.at(1).toDouble());
        // Column indexes in the dataset's layout, used to read each row by index.
        const int codigo = c->layout()->indexOf(QStringLiteral("CODIGO"));
        const int preco = c->layout()->indexOf(QStringLiteral("PRECOR"));
        QCOMPARE(c->recordCount(), stored.size());
        int kept = 0;
        for (int row = 0; row < c->recordCount(); ++row) {
            const QString rowCode = c->editText(row, codigo);
            // -1 as the default makes a code missing from the database fail the compare.
            QVERIFY2(c->value(row, preco).toDouble() == stored.value(rowCode, -1), qPrintable(rowCode));
            // Counts the rows that show the walked price of 4.
            kept += c->value(row, preco).toDouble() == 4.0 ? 1 : 0;
        }
        // the first run was committed on its own; the refused one is not stored
        QCOMPARE(stored.value(last), 0.0);
        // Exactly RowsPerRun rows hold 4: the first run was committed, while the rows of the
        // refused run show the 0 still stored.
        QCOMPARE(kept, PriceRecalculation::RowsPerRun);
    }

    void recalculateEveryPrice()
    {
        ProgramFixture p;
        // Every row gets cost 10, multiplier 3 and divisor 0.5 with price 0.
        p.db.execute(QStringLiteral(
            "update COMPONEN set CUSTOUNITR = 10, MULTIPLICADOR = 3, DIVISORUNID = 0.5, PRECOR = 0"));
        // 000002 gets divisor 4, so 10 × 3 / 4 = 7.5.
        p.db.execute(QStringLiteral("update COMPONEN set DIVISORUNID = 4 where CODIGO = '000002'"));
        // 000003 gets a null divisor, which counts as 1: 10 × 3 / 1 = 30.
        p.db.execute(QStringLiteral("update COMPONEN set DIVISORUNID = null where CODIGO = '000003'"));
        QVERIFY(p.loggedIn());
        // 000010 is made current to check that the walk keeps the position.
        QVERIFY(p.dm->Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000010")));
        p.control<QAction>("Recalculartodosospreos2")->trigger();
        // A successful walk ends with this single box.
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Procedimento concluído.")});
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), QStringLiteral("000001")),
                 QStringLiteral("30.00000000"));
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), QStringLiteral("000002")),
                 QStringLiteral("7.50000000"));
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), QStringLiteral("000003")),
                 QStringLiteral("30.00000000"));
        // The walk computes with 1 for the null divisor but leaves the column null.
        QVERIFY(
            p.db.scalar(QStringLiteral("select DIVISORUNID from COMPONEN where CODIGO = '000003'")).isNull());
        // Apart from 000002, every MP row is expected at 30.
        QCOMPARE(p.db.scalar(QStringLiteral(
                                 "select count(*) from COMPONEN where GRUPO = 'MP' and PRECOR <> 30 and "
                                 "CODIGO <> '000002'"))
                     .toInt(),
                 0);
        // non-MP rows are not the register's
        QCOMPARE(
            p.db.scalar(QStringLiteral("select max(PRECOR) from COMPONEN where GRUPO <> 'MP'")).toDouble(),
            0.0);
        // The progress panel is hidden again afterwards.
        QVERIFY(!p.control<QFrame>("Panel5")->isVisible());
        // The gauge's maximum is the register's row count.
        QCOMPARE(p.control<Gauge>("Gauge2")->maximum(), p.dm->Componentes->recordCount());
        // The same material is current, showing its new price of 30, in Browse.
        QCOMPARE(p.currentCode(), QStringLiteral("000010"));
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("PRECOR")).asFloat(), 30.0);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
    }

    // No price is computed from a cost another workstation has changed: the
    // walk reads the list again first, and a material changed while the walk
    // runs is refused and stops it, keeping what the other one stored.
    void thePriceWalkComputesNoPriceFromACostChangedElsewhere()
    {
        ProgramFixture p;
        p.db.execute(QStringLiteral(
            "update COMPONEN set CUSTOUNITR = 2, MULTIPLICADOR = 2, DIVISORUNID = 1, PRECOR = 0"));
        QVERIFY(p.loggedIn());
        ClientDataSet* c = p.dm->Componentes;
        const int codigo = c->layout()->indexOf(QStringLiteral("CODIGO"));
        // Codes at the fifth and the thirty-first place of the register, read before anything
        // changes.
        const QString before = c->editText(4, codigo);
        const QString during = c->editText(30, codigo);
        // The other workstation changes this row before the walk. The walk reads the list again
        // first, so the price comes from cost 3: 3 × 2 / 1 = 6, the value already stored. Every
        // other MP row gets 2 × 2 / 1 = 4.
        p.db.execute(QStringLiteral("update COMPONEN set CUSTOUNITR = 3, PRECOR = 6 where CODIGO = ?"),
                     {before});
        p.control<QAction>("Recalculartodosospreos2")->trigger();
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Procedimento concluído.")});
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), before), QStringLiteral("6.00000000"));
        QCOMPARE(
            p.db.scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP' and PRECOR <> 4 "
                                       "and CODIGO <> ?"),
                        {before})
                .toInt(),
            0);

        // while the walk runs, another workstation raises a multiplier (its
        // own walk will follow)
        p.boxes.clear();
        // All prices are reset, so the second walk has work on every row.
        p.db.execute(QStringLiteral("update COMPONEN set PRECOR = 0 where GRUPO = 'MP'"));
        // advanced is called with the number of rows done. At 10, the other workstation raises the
        // multiplier of the row at index 30.
        PriceRecalculation::Progress progress;
        progress.advanced = [&](int done) {
            if (done == 10)
                p.db.execute(QStringLiteral("update COMPONEN set MULTIPLICADOR = 5 where CODIGO = ?"),
                             {during});
        };
        // run is called directly, so the error comes back as a string instead of a box.
        const QString error = PriceRecalculation::run(*p.dm, p.form->materialRules(), progress);
        // The walk stops with the changed-elsewhere message.
        QCOMPARE(error, RowChangedElsewhere::updateMessage());
        // The other workstation's multiplier of 5 is kept, and the price stays 0, so no price was
        // computed from the old multiplier of 2.
        QCOMPARE(exact(p.db, QStringLiteral("MULTIPLICADOR"), during), QStringLiteral("5.00000000"));
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), during), QStringLiteral("0.00000000"));
        // The register row shows the multiplier of 5 and has no pending change.
        QVERIFY(c->locate(QStringLiteral("CODIGO"), during));
        QCOMPARE(c->fieldByName(QStringLiteral("MULTIPLICADOR")).asFloat(), 5.0);
        QCOMPARE(c->changeCount(), 0);
    }

    void aRefusedRowStopsTheRecalculation()
    {
        ProgramFixture p;
        p.db.execute(QStringLiteral(
            "update COMPONEN set CUSTOUNITR = 2, MULTIPLICADOR = 2, DIVISORUNID = 1, PRECOR = 0"));
        p.db.execute(QStringLiteral("create exception PRECO_RECUSADO 'Preco recusado pela auditoria'"));
        // The trigger refuses a price change of 000020 only.
        p.db.execute(QStringLiteral(
            "create trigger COMPONEN_AUDITORIA for COMPONEN before update as begin "
            "if (new.CODIGO = '000020' and new.PRECOR <> old.PRECOR) then exception PRECO_RECUSADO; end"));
        QVERIFY(p.loggedIn());
        // The refused material's description marks where the walk stops in the register's order.
        const QString refused =
            p.db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000020'")).toString();
        // The walk shows exactly one box, with the trigger's text.
        p.control<QAction>("Recalculartodosospreos2")->trigger();
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY2(p.boxes.texts().first().contains(QStringLiteral("Preco recusado pela auditoria")),
                 qPrintable(p.boxes.texts().first()));
        // rows before the refused one, in the register's order, keep their price
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP' and COMPONENTE "
                                            "< ? and PRECOR <> 4"),
                             {refused})
                     .toInt(),
                 0);
        // The refused material and every one after it in description order keep price 0, so the
        // walk goes by COMPONENTE and stops at the refusal.
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP' and COMPONENTE "
                                            ">= ? and PRECOR <> 0"),
                             {refused})
                     .toInt(),
                 0);
        // No pending change is left behind, and the dataset is in Browse.
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
    }

    void aRowThePriceCannotHoldStopsTheWalkAfterTheRowsBeforeIt()
    {
        ProgramFixture p;
        p.db.execute(QStringLiteral(
            "update COMPONEN set CUSTOUNITR = 2, MULTIPLICADOR = 2, DIVISORUNID = 1, PRECOR = 0"));
        // the 55th material of the list would get a price of fifteen digits
        const QString refused =
            p.db.scalar(QStringLiteral("select CODIGO from COMPONEN where GRUPO = 'MP' order by "
                                       "COMPONENTE rows 55 to 55"))
                .toString();
        // 9999999 × 99999999 / 1 = 999999890000001, fifteen integer digits, too many for the price
        // column.
        p.db.execute(
            QStringLiteral(
                "update COMPONEN set CUSTOUNITR = 9999999, MULTIPLICADOR = 99999999 where CODIGO = ?"),
            {refused});
        QVERIFY(p.loggedIn());
        // The walk shows exactly one box.
        p.control<QAction>("Recalculartodosospreos2")->trigger();
        QCOMPARE(p.boxes.texts().size(), 1);
        // The message names the refused code and says the value is too large.
        QVERIFY2(p.boxes.last().contains(QStringLiteral("(código %1)").arg(refused)),
                 qPrintable(p.boxes.last()));
        QVERIFY2(p.boxes.last().contains(QStringLiteral("é grande demais")), qPrintable(p.boxes.last()));
        // the 54 rows before it keep their price, the four not yet sent included
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where PRECOR = 4")).toInt(), 54);
        // The refused row keeps price 0.
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), refused), QStringLiteral("0.00000000"));
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        const int preco = p.dm->Componentes->layout()->indexOf(QStringLiteral("PRECOR"));
        // Zero-based indexes: row 53, the 54th, shows 4, and row 54, the refused 55th, shows 0.
        QCOMPARE(p.dm->Componentes->value(53, preco).toDouble(), 4.0);
        QCOMPARE(p.dm->Componentes->value(54, preco).toDouble(), 0.0);
    }

    void closingKeepsAMaterialWhoseSaveWasRefused()
    {
        ProgramFixture p;
        p.db.execute(QStringLiteral("create exception NCM_RECUSADO 'NCM recusado'"));
        p.db.execute(QStringLiteral("create trigger COMPONEN_NCM for COMPONEN before update as begin "
                                    "if (new.LOTE = '0000.00.00') then exception NCM_RECUSADO; end"));
        QVERIFY(p.loggedIn());
        // The NCM is typed without Enter, which puts the row into Edit.
        type(p.control<DBEdit>("DBEdit18"), QStringLiteral("0000.00.00"), false);
        // closing saves the edit; refused, the window stays with what was typed
        p.form->close();
        // The close was refused: the window is still open, with one box containing the trigger's
        // text.
        QVERIFY(p.form->isVisible());
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("NCM recusado")), qPrintable(p.boxes.last()));
        // The edit stays open with the typed NCM.
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QCOMPARE(p.control<DBEdit>("DBEdit18")->text(), QStringLiteral("0000.00.00"));
        // cancelled, it closes
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        // After Cancel, the close goes through, and the Componentes dataset is closed.
        p.form->close();
        QVERIFY(!p.form->isVisible());
        QVERIFY(!p.dm->Componentes->active());
    }

    void minimumMultiplier()
    {
        ProgramFixture p;
        // Every row gets multiplier 3, cost 1 and divisor 1.
        p.db.execute(
            QStringLiteral("update COMPONEN set MULTIPLICADOR = 3, CUSTOUNITR = 1, DIVISORUNID = 1"));
        // Two MP materials get a multiplier below the minimum chosen later.
        p.db.execute(
            QStringLiteral("update COMPONEN set MULTIPLICADOR = 1.8 where CODIGO in ('000001', '000002')"));
        // Rows outside MP get 1.5; the walk must not touch them.
        p.db.execute(QStringLiteral("update COMPONEN set MULTIPLICADOR = 1.5 where GRUPO <> 'MP'"));
        QVERIFY(p.loggedIn());
        auto* panel10 = p.control<QFrame>("Panel10");
        auto* edit2 = p.control<QLineEdit>("Edit2");
        p.control<QAction>("Definirmenormultiplicador1")->trigger();
        QVERIFY(panel10->isVisible());
        // The panel opens at a fixed place and size.
        QCOMPARE(panel10->geometry(), QRect(168, 176, 561, 153));
        QTRY_VERIFY(edit2->hasFocus());

        // an empty value: a clear error, the panel stays, nothing changes
        QTest::keyClick(edit2, Qt::Key_Return);
        // Exactly one box for the empty value. The panel stays open, and 000001 keeps 1.80000000.
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY(panel10->isVisible());
        QCOMPARE(exact(p.db, QStringLiteral("MULTIPLICADOR"), QStringLiteral("000001")),
                 QStringLiteral("1.80000000"));

        p.boxes.clear();
        // The letters are dropped and the comma is shown as a point.
        QTest::keyClicks(edit2, QStringLiteral("2a,5x"));
        QCOMPARE(edit2->text(), QStringLiteral("2.5"));
        QTest::keyClick(edit2, Qt::Key_Return);
        // A successful walk ends with this single box and hides the panel.
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Procedimento concluído.")});
        QVERIFY(!panel10->isVisible());
        // 000001 is raised from 1.8 to 2.5, and its price becomes 1 × 2.5 / 1 = 2.5.
        QCOMPARE(exact(p.db, QStringLiteral("MULTIPLICADOR"), QStringLiteral("000001")),
                 QStringLiteral("2.50000000"));
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), QStringLiteral("000001")),
                 QStringLiteral("2.50000000"));
        // 000005 already has 3, above the minimum, and keeps it.
        QCOMPARE(exact(p.db, QStringLiteral("MULTIPLICADOR"), QStringLiteral("000005")),
                 QStringLiteral("3.00000000"));
        // Rows outside MP keep 1.5 although it is below the minimum.
        QCOMPARE(
            p.db.scalar(QStringLiteral(
                            "select count(*) from COMPONEN where GRUPO <> 'MP' and MULTIPLICADOR <> 1.5"))
                .toInt(),
            0);
        QCOMPARE(edit2->text(), QStringLiteral("2.5")); // kept for the next time

        // Opened again, the panel is closed by BitBtn17 without running the walk.
        p.control<QAction>("Definirmenormultiplicador1")->trigger();
        QTest::mouseClick(p.control<QPushButton>("BitBtn17"), Qt::LeftButton);
        QVERIFY(!panel10->isVisible());
    }

    // A walk stopped by a refused row leaves no multiplier raised beside a
    // price computed from the old one: the materials after it keep both.
    void aMinimumMultiplierWalkThatStopsLeavesEveryPriceWithItsMultiplier()
    {
        ProgramFixture p;
        // Each price equals 1 × 1.8 / 1 = 1.8.
        p.db.execute(QStringLiteral(
            "update COMPONEN set MULTIPLICADOR = 1.8, CUSTOUNITR = 1, DIVISORUNID = 1, PRECOR = 1.8"));
        QVERIFY(p.loggedIn());
        // the third material's price at the minimum does not fit its column
        p.dm->Componentes->moveTo(3);
        // The third material gets cost 9999999 and price 9999999 × 1.8 = 17999998.2.
        const QString big = p.currentCode();
        p.db.execute(
            QStringLiteral("update COMPONEN set CUSTOUNITR = 9999999, PRECOR = 17999998.2 where CODIGO = ?"),
            {big});
        p.control<QAction>("Definirmenormultiplicador1")->trigger();
        auto* edit2 = p.control<QLineEdit>("Edit2");
        QTRY_VERIFY(edit2->hasFocus());
        // Minimum 2000: the third material's price would be 9999999 × 2000 = 19999998000, eleven
        // integer digits, so its row is refused.
        QTest::keyClicks(edit2, QStringLiteral("2000"));
        QTest::keyClick(edit2, Qt::Key_Return);
        QCOMPARE(p.boxes.texts().size(), 1);
        // One box, naming the refused material's code; its multiplier stays 1.8.
        QVERIFY2(p.boxes.last().contains(big), qPrintable(p.boxes.last()));
        QCOMPARE(exact(p.db, QStringLiteral("MULTIPLICADOR"), big), QStringLiteral("1.80000000"));
        // The two materials before it were raised: multiplier 2000 and price 1 × 2000 / 1 = 2000.
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP' and "
                                            "MULTIPLICADOR = 2000 and PRECOR = 2000"))
                     .toInt(),
                 2);
        // The refused row keeps its old price.
        QCOMPARE(exact(p.db, QStringLiteral("PRECOR"), big), QStringLiteral("17999998.20000000"));
        // Every row with cost 1 has a price equal to its multiplier: 2000 for the raised rows and
        // 1.8 for those after the stop.
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP' and "
                                            "CUSTOUNITR = 1 and PRECOR <> MULTIPLICADOR"))
                     .toInt(),
                 0);
    }

    void helpSubjectsAndTheManual()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        RegistryPanel* r = p.registry();
        // Requesting the context menu of the cost editor sets the help subject and opens
        // PopupMenu1.
        emit p.control<DBEdit>("DBEdit2")->customContextMenuRequested(QPoint(3, 3));
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("CUSTO UNITÁRIO R$"));
        QTRY_VERIFY(p.control<QMenu>("PopupMenu1")->isVisible());
        p.control<QMenu>("PopupMenu1")->close();
        // the focus coming back from the menu keeps the subject
        QTRY_VERIFY(r->isAncestorOf(QApplication::focusWidget()));
        // Closing the menu and the focus coming back keep the cost subject.
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("CUSTO UNITÁRIO R$"));
        // The manual action opens the manual on the current subject, recorded in manualSubjects.
        p.control<QAction>("ManualdeOperao1")->trigger();
        QCOMPARE(p.manualSubjects, QStringList{QStringLiteral("CUSTO UNITÁRIO R$")});
        // F1 opens the manual without naming a subject of its own
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        p.control<DBComboBox>("DBComboBox3")->setFocus();
        QTRY_VERIFY(p.control<DBComboBox>("DBComboBox3")->hasFocus());
        // F1 in the class combo adds a second manual opening, on the subject still in force rather
        // than on the class.
        QTest::keyClick(p.control<DBComboBox>("DBComboBox3"), Qt::Key_F1);
        QCOMPARE(p.manualSubjects.size(), 2);
        QCOMPARE(p.manualSubjects.last(), QStringLiteral("CUSTO UNITÁRIO R$"));
        // the price editor and its label offer the price menu instead
        emit p.control<QLabel>("Label9")->customContextMenuRequested(QPoint(3, 3));
        // The price label opens PopupMenu5 and sets the sale price subject.
        QTRY_VERIFY(p.control<QMenu>("PopupMenu5")->isVisible());
        p.control<QMenu>("PopupMenu5")->close();
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("VALOR UNITÁRIO DE VENDA"));
        // The price menu's first two actions are the two bulk price actions.
        QCOMPARE(p.control<QMenu>("PopupMenu5")->actions().at(0)->text(),
                 QStringLiteral("Definir multiplicador mínimo"));
        QCOMPARE(p.control<QMenu>("PopupMenu5")->actions().at(1)->text(),
                 QStringLiteral("Recalcular todos os preços"));
        // the mouse over a control keeps the subject; over the background it names the screen
        QTest::mouseMove(r, p.control<DBEdit>("DBEdit13")->geometry().center());
        // Moving the mouse over a control leaves the subject as it was.
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("VALOR UNITÁRIO DE VENDA"));
        QTest::mouseMove(r, QPoint(300, 585));
        // QTRY because the subject changes when the hover over the background is handled.
        QTRY_COMPARE(p.form->session().AssuntoAjuda,
                     QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
        // The pricing-parameter combo sets its own subject and opens the help menu, closed at the
        // end.
        emit p.control<DBComboBox>("DBComboBox2")->customContextMenuRequested(QPoint(2, 2));
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("USAR PARÂMETROS DE FORMAÇÃO DE PRECO"));
        p.control<QMenu>("PopupMenu1")->close();
    }

    void everyControlNamesItsHelpSubject()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        // Only a PopupMenu1 that is a direct child of the panel counts as the help menu.
        auto* help =
            p.registry()->findChild<QMenu*>(QStringLiteral("PopupMenu1"), Qt::FindDirectChildrenOnly);
        auto* price = p.control<QMenu>("PopupMenu5");
        // Platform means neither the help menu nor the price menu opens.
        enum Menu { Help, Price, Platform };
        const struct {
            const char* control;
            const char* subject;
            Menu menu;
            // Whether F1 in this control opens the manual.
            bool f1;
        } cases[] = {
            {"DBNavigator1", "NAVEGADOR", Help, false},
            {"DBEdit1", "MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO", Help, false},
            {"DBEdit50", "CÓDIGO", Help, false},
            {"DBEdit3", "DESCRIÇÃO ABREVIADA", Help, false},
            {"DBEdit2", "CUSTO UNITÁRIO R$", Help, false},
            {"DBEdit5", "MULTIPLICADOR", Help, false},
            {"DBCBUnid", "UNIDADE", Help, true},
            {"DBEdit6", "DIVISOR DE UNIDADE", Help, false},
            {"DBEdit25", "ESTOQUE MÍNIMO", Help, false},
            {"DBEdit90", "ESTOQUE MÁXIMO", Help, false},
            {"DBComboBox6", "USO CONTÍNUO", Help, true},
            {"DBEdit9", "FATOR DE CORREÇÃO", Help, false},
            {"DBEdit10", "FATOR DE DILUIÇÃO", Help, false},
            {"DBDensidade", "DENSIDADE", Help, false},
            {"DBUsaExcip", "USA EXCIPIENTE?", Help, true},
            {"DBCBUnidVenda", "UNIDADE DE VENDA", Help, true},
            {"DBComboBox4", "COR DA CÁPSULA", Help, true},
            {"DBEdit12", "COMISSÃO", Help, false},
            {"DBComboBox3", "CLASSE", Help, true},
            {"DBGrupoS", "GRUPO", Help, true},
            {"DBEdit14", "OBSERVACAO1", Help, false},
            {"DBEdit20", "OBSERVACAO2", Help, false},
            {"DBEdit13", "FAMÍLIA", Help, false},
            {"DBEditValidadeProdManip", "VALIDADE APÓS MANIPULADO", Help, false},
            {"DBComboBox1", "CONTROLADA", Help, false},
            {"DBEdit19", "Cod Siproquim 2", Help, false},
            {"DBCBLista", "LISTA", Help, false},
            {"DBEdit18", "NCM", Help, false},
            {"DBLookupComboBox3", "TIPO DE RECEITA", Platform, false},
            {"DBEditDCB", "DCB", Help, false},
            {"DBEdit16", "CUSTO FIXO", Help, false},
            {"DBComboBox2", "USAR PARÂMETROS DE FORMAÇÃO DE PRECO", Help, true},
            {"DBEdit15", "TEMPO DE MANIPULAÇÃO", Help, false},
            {"DBEdit69", "DOSE MÍNIMA", Help, false},
            {"DBEdit70", "DOSE MÁXIMA", Help, false},
            {"DBEdit7", "DOSE MÍNIMA %", Help, false},
            {"DBEdit17", "DOSE MÁXIMA %", Help, false},
            {"DBEdit8", "VALOR UNITÁRIO DE VENDA", Price, false},
            {"Label9", "VALOR UNITÁRIO DE VENDA", Price, false},
            {"BotFecharComp", "FECHAR - Cad. Matérias Primas", Help, false},
            {"botgradecomp", "TABELA", Help, false},
            {"BotPesqcomp", "PESQUISAR", Help, false},
            {"botsinonimos", "SINÔNIMOS", Help, false},
            {"BotItens", "ITENS ASSOCIADOS", Help, false},
            {"BotIncompat", "INCOMPATÍVEIS", Help, false},
            {"BotExcipienteUsado", "EXCIPIENTE", Help, false},
            {"BotFichaTec", "FICHA TÉCNICA", Help, false},
            {"BotmEq", "MILIEQUIVALENTE - mEq", Help, false},
        };
        // every field of the screen's table is among the cases
        for (const RegistryField& f : RegistryFields::all()) {
            // Matches a case by control name against the field's name.
            const auto has = [&f](const auto& c) { return qstrcmp(c.control, f.name) == 0; };
            // Every field of RegistryFields::all() must have a case, so a field added to the table
            // without one fails here.
            QVERIFY2(std::any_of(std::begin(cases), std::end(cases), has), f.name);
        }
        for (const auto& c : cases) {
            QWidget* control = p.control<QWidget>(c.control);
            // A missing control fails with its name.
            QVERIFY2(control, c.control);
            // the fields are in edit mode for F1; the side buttons work while browsing
            if (qobject_cast<QPushButton*>(control) && p.dm->Componentes->isEditing())
                p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
            // The subject is emptied first, so each case proves that its own control sets it.
            p.form->setAssuntoAjuda(QString());
            // A mouse context-menu event at (2, 2), sent straight to the control as a right click
            // would be.
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    control->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(control, &click);
            QVERIFY2(p.form->session().AssuntoAjuda == QString::fromUtf8(c.subject), c.control);
            // Exactly the expected menu is visible. Both are closed before the next case.
            QVERIFY2(help->isVisible() == (c.menu == Help), c.control);
            QVERIFY2(price->isVisible() == (c.menu == Price), c.control);
            help->close();
            price->close();
            // F1 opens the manual on the subject in force, in the controls that have it
            const int opened = p.manualSubjects.size();
            // F1 opens the manual once for the cases marked f1, and never for the others.
            QTest::keyClick(control, Qt::Key_F1);
            QVERIFY2(p.manualSubjects.size() == opened + (c.f1 ? 1 : 0), c.control);
        }
    }

    void abbreviationIsLimitedByTheDescription()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        ClientDataSet* c = p.dm->Componentes;
        c->edit();
        // A 14-character description with the abbreviation cleared.
        c->fieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("Acido folico 5"));
        c->fieldByName(QStringLiteral("EXCIPIENTE4")).clear();
        p.control<DBEdit>("DBEdit3")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit3")->hasFocus());
        // Entering the abbreviation fills it from the description and sets the limit to 14.
        QCOMPARE(p.control<DBEdit>("DBEdit3")->text(), QStringLiteral("Acido folico 5"));
        QCOMPARE(p.control<DBEdit>("DBEdit3")->maxLength(), 14);
        // Typing "mais" after the end adds nothing, because the limit is already reached.
        QTest::keyClick(p.control<DBEdit>("DBEdit3"), Qt::Key_End);
        QTest::keyClicks(p.control<DBEdit>("DBEdit3"), QStringLiteral("mais"));
        QCOMPARE(p.control<DBEdit>("DBEdit3")->text(), QStringLiteral("Acido folico 5"));
        c->cancel();
        // browsing: the limit applies but nothing is filled in
        c->edit();
        // An empty abbreviation is saved, leaving the register in Browse.
        c->fieldByName(QStringLiteral("EXCIPIENTE4")).clear();
        c->post();
        // The focus goes to the description first, so that moving to DBEdit3 counts as a new
        // entry.
        p.control<DBEdit>("DBEdit1")->setFocus();
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        p.control<DBEdit>("DBEdit3")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit3")->hasFocus());
        // While browsing, entering the empty abbreviation fills in nothing and does not start an
        // edit.
        QCOMPARE(p.control<DBEdit>("DBEdit3")->text(), QString());
        QCOMPARE(c->state(), ClientDataSet::State::Browse);
    }
};

// Builds the main function that creates the application and runs every private slot of
// TestRegistry as a test.
QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
