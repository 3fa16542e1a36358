#include "Keyboard.h"
#include "ProgramFixture.h"
#include "SideButtons.h"
#include "dbcontrols/DBGrid.h"
#include "platform/AppError.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QToolTip>
#include <QtTest>

namespace {

// A material the demo catalogue gives no synonym and no incompatibility.
const QString kMaterial = QStringLiteral("Acido salicilico");
const QString kLong = QStringLiteral("Extrato seco padronizado de ginkgo biloba folhas");

// Rows of the tests beside the demo catalogue: materials to name, one of
// them with an apostrophe and one longer than the lists' columns, a
// synonym of each, a synonym whose material is gone, and materials of other
// groups.
void addFixtureRows(TestDatabase& db)
{
    const struct {
        const char *codigo, *componente, *grupo, *unid;
    } materials[] = {
        {"900001", "Acido citrico", "MP", "g"},     {"900002", "Acido tartarico", "MP", "kg"},
        {"900003", "Oleo d'oliva", "MP", "ml"},     {"900004", "Xarope simples", "EXC", "ml"},
        {"900005", "Sacola plastica", "REV", "un"},
    };
    for (const auto& m : materials)
        db.execute(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, ?, ?, ?)"),
            {QString::fromLatin1(m.codigo), QString::fromLatin1(m.componente), QString::fromLatin1(m.grupo),
             QString::fromLatin1(m.unid)});
    db.execute(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('900006', ?, "
                              "'MP', 'g')"),
               {kLong});
    for (const auto& [apelido, codigo] :
         {std::pair{"Azeite", "900003"}, std::pair{"Fantasma", "999999"}, std::pair{"Ginkgo", "900006"}})
        db.execute(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, ?, 'MP')"),
                   {QString::fromLatin1(apelido), QString::fromLatin1(codigo)});
}

QString cellText(DBGrid* grid)
{
    QWidget* editor = grid->cellEditor();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    return QString();
}

} // namespace

class TestNameLists : public QObject {
    Q_OBJECT

    static bool start(ProgramFixture& p)
    {
        addFixtureRows(p.db);
        return p.loggedIn();
    }

    static QString codeOf(TestDatabase& db, const QString& name)
    {
        return db.scalar(QStringLiteral("select CODIGO from COMPONEN where COMPONENTE = ?"), {name})
            .toString();
    }

    static int count(TestDatabase& db, const QString& sql, const QVariantList& values = {})
    {
        return db.scalar(sql, values).toInt();
    }

    // The panel of the side button, opened with the grid focused.
    static DBGrid* open(ProgramFixture& p, const char* button, const char* grid)
    {
        QTest::mouseClick(p.control<QPushButton>(button), Qt::LeftButton);
        auto* g = p.control<DBGrid>(grid);
        if (!QTest::qWaitFor([g] { return g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()); }))
            return nullptr;
        return g;
    }

    static DBGrid* openSynonyms(ProgramFixture& p) { return open(p, "botsinonimos", "GradeSinonimos"); }
    static DBGrid* openItems(ProgramFixture& p) { return open(p, "BotItens", "GradeItens"); }
    static DBGrid* openIncompat(ProgramFixture& p) { return open(p, "BotIncompat", "GradeIncompat"); }

    static int synonyms(TestDatabase& db, const QString& apelido, const QString& codigo, const QString& grupo)
    {
        return count(db,
                     QStringLiteral("select count(*) from SINONIMO where APELIDO = ? and CODIGO = ? and "
                                    "coalesce(GRUPO, '-') = ?"),
                     {apelido, codigo, grupo});
    }

private slots:
    // ------------------------------------------------------------ synonyms

    void synonymPanelOpensOnTheMaterialsNames()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        const QString first = p.currentCode();
        DBGrid* grid = openSynonyms(p);
        QVERIFY(grid);
        auto* panel = p.control<QFrame>("PainelSinonimos");
        QCOMPARE(panel->geometry(), QRect(55, 130, 439, 235));
        QCOMPARE(p.control<QLabel>("Panel22")->text(), QStringLiteral("Sinônimos"));
        QCOMPARE(p.control<QPushButton>("BotFechSinon")->text(), QStringLiteral("&Fechar"));
        QStringList texts;
        for (QLabel* l : panel->findChildren<QLabel*>())
            texts << l->text();
        for (const char* line : {"Tecle <enter>", "após digitar", "o nome do", "sinônimo."})
            QVERIFY2(texts.contains(QString::fromUtf8(line)), line);
        QCOMPARE(grid->columnCount(), 1);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("APELIDO"));
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        // the material the register opens on has names already: no blank row
        const int stored =
            count(p.db, QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {first});
        QVERIFY(stored >= 1);
        QCOMPARE(grid->model()->rowCount(), stored);
        QCOMPARE(p.dm->Sinonimos->state(), ClientDataSet::State::Browse);

        // the keyboard closes it (Alt+F), and the buttons come back
        key(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(p.form->isVisible());
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        QVERIFY(!p.dm->Sinonimos->active());

        // reopened for a material without names: one blank row to type into
        const QString code = p.select(kMaterial);
        grid = openSynonyms(p);
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(p.dm->Sinonimos->state(), ClientDataSet::State::Insert);
        QCOMPARE(p.dm->Sinonimos->fieldByName(QStringLiteral("CODIGO")).asString(), code);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void synonymCheckedOnEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused, no row
        QTest::addColumn<QString>("message");

        const QString refusal =
            QStringLiteral("\"Acido citrico\" é um componente já cadastrado e não pode ser "
                           "usado como sinônimo de outro componente");
        QTest::newRow("normalised") << QString::fromUtf8("acido cítrico e") << "Acido citrico e"
                                    << "";
        QTest::newRow("a material's description") << "ACIDO CITRICO"
                                                  << "" << refusal;
        QTest::newRow("an accented capital is no description")
            << QString::fromUtf8("ÁCIDO CÍTRICO") << "acido citrico"
            << "";
        QTest::newRow("an apostrophe") << "gota d'agua"
                                       << "Gota d agua"
                                       << "";
    }
    void synonymCheckedOnEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        DBGrid* grid = openSynonyms(p);
        QVERIFY(grid);
        type(typed);
        key(Qt::Key_Return);

        QCOMPARE(p.boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const int rows =
            count(p.db, QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {code});
        if (stored.isEmpty()) {
            QCOMPARE(rows, 0);
            // the row is gone: a blank one waits for the next name
            QCOMPARE(grid->model()->rowCount(), 1);
            QCOMPARE(p.dm->Sinonimos->state(), ClientDataSet::State::Insert);
            return;
        }
        QCOMPARE(rows, 1);
        QCOMPARE(synonyms(p.db, stored, code, QStringLiteral("MP")), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), stored);
        QCOMPARE(p.dm->Sinonimos->state(), ClientDataSet::State::Edit);
    }

    void searchFindsASynonymAddedAMomentBefore()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        QVERIFY(openSynonyms(p));
        type(QStringLiteral("salicilato de hidrogenio"));
        key(Qt::Key_Return);
        QTest::mouseClick(p.control<QPushButton>("BotFechSinon"), Qt::LeftButton);

        p.dm->Componentes->first();
        QVERIFY(p.currentCode() != code);
        QTest::mouseClick(p.control<QPushButton>("BotPesqcomp"), Qt::LeftButton);
        auto* box = p.control<QLineEdit>("NomeComponente");
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("salicilato"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(p.currentCode(), code);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void closingSweepChecksTheRowsLeftUnchecked_data()
    {
        QTest::addColumn<bool>("onBlankRow"); // the current row when "Fechar" is pressed
        QTest::newRow("closed on a named row") << false;
        QTest::newRow("closed on the blank row: no sweep") << true;
    }
    void closingSweepChecksTheRowsLeftUnchecked()
    {
        QFETCH(bool, onBlankRow);
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        DBGrid* grid = openSynonyms(p);
        QVERIFY(grid);

        // left with the arrow keys: stored as typed, without a group
        type(QStringLiteral(" rascunho"));
        key(Qt::Key_Down);
        type(QString::fromUtf8("acido cítrico e"));
        key(Qt::Key_Down);
        QCOMPARE(synonyms(p.db, QString::fromUtf8("acido cítrico e"), code, QStringLiteral("-")), 1);
        QCOMPARE(synonyms(p.db, QStringLiteral(" rascunho"), code, QStringLiteral("-")), 1);
        // the search, which asks for the group, does not find it yet
        QCOMPARE(
            count(p.db, QStringLiteral("select count(*) from SINONIMO where APELIDO starting with 'acido' "
                                       "and GRUPO = 'MP'")),
            0);
        if (!onBlankRow)
            key(Qt::Key_Up); // the untouched blank row goes
        QCOMPARE(p.dm->Sinonimos->recordCount(), onBlankRow ? 3 : 2);

        // "Fechar" from the keyboard: the focus stays in the grid, on its row
        key(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!p.control<QFrame>("PainelSinonimos")->isVisible());
        QVERIFY(p.boxes.shown().isEmpty());
        if (onBlankRow) {
            QCOMPARE(count(p.db, QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {code}),
                     2);
            QCOMPARE(synonyms(p.db, QString::fromUtf8("acido cítrico e"), code, QStringLiteral("-")), 1);
            return;
        }
        // normalised with the material's group; the row beginning with a blank is deleted
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {code}), 1);
        QCOMPARE(synonyms(p.db, QStringLiteral("Acido citrico e"), code, QStringLiteral("MP")), 1);
    }

    void closingSweepRemovesEveryRefusedSynonym()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        QVERIFY(openSynonyms(p));
        for (const char* name : {"ACIDO CITRICO", "ACIDO TARTARICO", "Salicilato"}) {
            type(QString::fromLatin1(name));
            key(Qt::Key_Down);
        }
        key(Qt::Key_Up);
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {code}), 3);

        QTest::mouseClick(p.control<QPushButton>("BotFechSinon"), Qt::LeftButton);
        const QString tail =
            QStringLiteral(" é um componente já cadastrado e não pode ser usado como sinônimo de "
                           "outro componente");
        QCOMPARE(p.boxes.texts(), (QStringList{QStringLiteral("\"Acido citrico\"") + tail,
                                               QStringLiteral("\"Acido tartarico\"") + tail}));
        QVERIFY(!p.control<QFrame>("PainelSinonimos")->isVisible());
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {code}), 1);
        QCOMPARE(synonyms(p.db, QStringLiteral("Salicilato"), code, QStringLiteral("MP")), 1);
    }

    void synonymTheDatabaseRefusesStaysTyped()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        DBGrid* grid = openSynonyms(p);
        QVERIFY(grid);
        // the name of another material: the database keeps a synonym for one material only
        type(QStringLiteral("azeite"));
        key(Qt::Key_Return);
        QCOMPARE(p.boxes.texts().size(), 2);
        QVERIFY2(p.boxes.texts().first().contains(QLatin1String("PRIMARY")),
                 qPrintable(p.boxes.texts().first()));
        QCOMPARE(p.boxes.texts().last(),
                 QStringLiteral("Não foi possível cadastrar <Azeite> como sinônimo de ") + kMaterial);
        QCOMPARE(p.dm->Sinonimos->state(), ClientDataSet::State::Insert);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Azeite"));

        // closing does not lose it: the panel stays open on the row
        p.boxes.clear();
        QTest::mouseClick(p.control<QPushButton>("BotFechSinon"), Qt::LeftButton);
        QVERIFY(p.control<QFrame>("PainelSinonimos")->isVisible());
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY(p.boxes.last().contains(QLatin1String("PRIMARY")));
        QCOMPARE(p.dm->Sinonimos->state(), ClientDataSet::State::Insert);

        // Esc discards it (not the window's Esc button), and the panel closes
        grid->setFocus();
        key(Qt::Key_Escape);
        QCOMPARE(p.dm->Sinonimos->state(), ClientDataSet::State::Browse);
        QVERIFY(p.form->isVisible());
        p.boxes.clear();
        QTest::mouseClick(p.control<QPushButton>("BotFechSinon"), Qt::LeftButton);
        QVERIFY(!p.control<QFrame>("PainelSinonimos")->isVisible());
        QCOMPARE(synonyms(p.db, QStringLiteral("Azeite"), QStringLiteral("900003"), QStringLiteral("MP")), 1);
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {code}), 0);
    }

    void synonymGridEditingKeys()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.currentCode();
        DBGrid* grid = openSynonyms(p);
        QVERIFY(grid);
        ClientDataSet* list = p.dm->Sinonimos;
        const int stored = grid->model()->rowCount();

        // Down past the last row adds one
        list->last();
        key(Qt::Key_Down);
        QCOMPARE(grid->model()->rowCount(), stored + 1);
        type(QStringLiteral("Rascunho"));
        key(Qt::Key_Return);
        QCOMPARE(synonyms(p.db, QStringLiteral("Rascunho"), code, QStringLiteral("MP")), 1);

        // Esc closes the cell editor, then discards the row's change, then
        // reaches the window's Esc button, locked while the panel is open
        type(QStringLiteral("Outro"));
        key(Qt::Key_Escape);
        QVERIFY(!grid->cellEditor());
        QCOMPARE(list->state(), ClientDataSet::State::Edit);
        key(Qt::Key_Escape);
        QCOMPARE(list->state(), ClientDataSet::State::Browse);
        key(Qt::Key_Escape);
        QVERIFY(p.control<QFrame>("PainelSinonimos")->isVisible());
        QVERIFY(p.form->isVisible());
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from SINONIMO where APELIDO = 'Outro'")), 0);

        // Insert adds a row; an untouched one goes when the row is left
        key(Qt::Key_Insert);
        QCOMPARE(grid->model()->rowCount(), stored + 2);
        QCOMPARE(list->state(), ClientDataSet::State::Insert);
        key(Qt::Key_Up);
        QCOMPARE(grid->model()->rowCount(), stored + 1);
        QCOMPARE(list->state(), ClientDataSet::State::Browse);

        // Ctrl+Delete asks, then deletes in the database
        const QString current = list->fieldByName(QStringLiteral("APELIDO")).asString();
        QCOMPARE(synonyms(p.db, current, code, QStringLiteral("MP")), 1);
        p.boxes.answer(true);
        key(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(synonyms(p.db, current, code, QStringLiteral("MP")), 0);
        QCOMPARE(grid->model()->rowCount(), stored);
    }

    void refusedCellValueKeepsTheCellEditor_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed"); // \t: pasted
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("message");

        const QString latinOnly =
            QStringLiteral("O caractere \"Ω\" não pode ser gravado: o cadastro aceita apenas "
                           "letras, números e sinais do alfabeto latino. Retire-o do texto.");
        QTest::newRow("a synonym's letter, Enter")
            << "botsinonimos"
            << "GradeSinonimos"
            << "APELIDO" << QString::fromUtf8("Ácido Ω") << int(Qt::Key_Return) << latinOnly;
        QTest::newRow("a pasted tab, Down")
            << "BotIncompat"
            << "GradeIncompat"
            << "SUBSTANCIA"
            << "Acido\tcitrico" << int(Qt::Key_Down)
            << "O texto contém um caractere de controle (tabulação, quebra de linha ou outro caractere "
               "invisível), que não pode ser gravado neste campo. Apague-o e digite o texto de novo.";
        QTest::newRow("a percentage too large, Tab") << "BotItens"
                                                     << "GradeItens"
                                                     << "QUANTIDADE"
                                                     << "12345678901234" << int(Qt::Key_Tab)
                                                     << "O valor 12345678901234 é grande demais para este "
                                                        "campo, que aceita no máximo 13 dígitos antes "
                                                        "da vírgula.";
    }
    void refusedCellValueKeepsTheCellEditor()
    {
        QFETCH(QString, button);
        QFETCH(QString, gridName);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(int, leave);
        QFETCH(QString, message);
        ProgramFixture p;
        QVERIFY(start(p));
        p.select(kMaterial);
        DBGrid* grid = open(p, button.toLatin1().constData(), gridName.toLatin1().constData());
        QVERIFY(grid);
        grid->setCurrentColumn(grid->columnOf(column));
        if (typed.contains(QLatin1Char('\t'))) {
            key(Qt::Key_F2);
            QGuiApplication::clipboard()->setText(typed);
            key(Qt::Key_V, Qt::ControlModifier);
        } else {
            type(typed);
        }
        QVERIFY(grid->cellEditor());
        key(leave);
        QCOMPARE(p.boxes.texts(), QStringList{message});
        QVERIFY(grid->cellEditor());
        QCOMPARE(cellText(grid), typed);
        QCOMPARE(grid->currentColumn(), grid->columnOf(column));

        // a value handed to the grid's model is refused with its reason too
        p.boxes.clear();
        const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), grid->columnOf(column));
        QVERIFY(!grid->model()->setData(cell, typed));
        QCOMPARE(p.boxes.texts(), QStringList{message});
    }

    // ------------------------------------------------------------ associated items

    void itemResolvesToARegisteredMaterial_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("material"); // the description stored, and whose unit and code
        QTest::addColumn<QString>("stored");   // empty: the material's description

        QTest::newRow("a description, Enter") << "acido citrico" << int(Qt::Key_Return) << "Acido citrico"
                                              << "";
        QTest::newRow("a description, Tab") << "ACIDO TARTARICO" << int(Qt::Key_Tab) << "Acido tartarico"
                                            << "";
        QTest::newRow("a synonym") << "vitamina h" << int(Qt::Key_Return) << "Biotina"
                                   << "";
        QTest::newRow("a synonym of a name with an apostrophe")
            << "azeite" << int(Qt::Key_Return) << "Oleo d'oliva"
            << "";
        QTest::newRow("a synonym of a longer name")
            << "ginkgo" << int(Qt::Key_Return) << kLong << kLong.left(40);
    }
    void itemResolvesToARegisteredMaterial()
    {
        QFETCH(QString, typed);
        QFETCH(int, leave);
        QFETCH(QString, material);
        QFETCH(QString, stored);
        if (stored.isEmpty())
            stored = material;
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        const int before =
            count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code});
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        QCOMPARE(p.manualSubjects, QStringList());
        key(Qt::Key_Down); // past the last item: a blank row
        type(typed);
        key(leave);

        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code}),
                 before + 1);
        QCOMPARE(count(p.db,
                       QStringLiteral("select count(*) from ITENSASS i join COMPONEN c on c.CODIGO = "
                                      "i.CODIGODOITEMASS and c.UNID = i.UNIDADE where i.CODIGOCOMP = ? and "
                                      "i.SUBSTANCIA = ? and c.COMPONENTE = ?"),
                       {code, stored, material}),
                 1);
        // on to the percentage, then what it applies to
        QCOMPARE(grid->columnField(grid->currentColumn()), QStringLiteral("QUANTIDADE"));
        type(QStringLiteral("2,5"));
        key(Qt::Key_Return);
        QCOMPARE(grid->columnField(grid->currentColumn()), QStringLiteral("APLICARSOBRE"));
        type(QStringLiteral("Componente"));
        auto* combo = qobject_cast<QComboBox*>(grid->cellEditor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Tudo"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Componente"));
        key(Qt::Key_Return);
        QCOMPARE(grid->columnField(grid->currentColumn()), QStringLiteral("SUBSTANCIA"));
        QTest::mouseClick(p.control<QPushButton>("BotFechaItens"), Qt::LeftButton);
        QVERIFY(!p.control<QFrame>("PainelItens")->isVisible());
        QCOMPARE(
            count(p.db,
                  QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ? and SUBSTANCIA = ? and "
                                 "QUANTIDADE = 2.5 and APLICARSOBRE = 'Componente'"),
                  {code, stored}),
            1);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QCOMPARE(p.boxes.texts(), QStringList());
    }

    void itemOfNoMaterialOpensTheNearestList_data()
    {
        QTest::addColumn<QString>("answer"); // Enter, Esc, or the buttons
        QTest::newRow("chosen with Enter") << "Enter";
        QTest::newRow("chosen with the button") << "BotEnterOpItens";
        QTest::newRow("abandoned with Esc") << "Esc";
        QTest::newRow("abandoned with the button") << "BotEscOpItens";
    }
    void itemOfNoMaterialOpensTheNearestList()
    {
        QFETCH(QString, answer);
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        const int before =
            count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code});
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        key(Qt::Key_Down);
        type(QStringLiteral("acido cz"));
        key(Qt::Key_Return);

        auto* list = p.control<QFrame>("PainelOpCompItens");
        auto* choices = p.control<DBGrid>("GradeOpCompItens");
        QVERIFY(list->isVisible());
        QCOMPARE(list->geometry(), QRect(144, 88, 414, 314));
        QCOMPARE(p.control<QLabel>("Label258")->text(),
                 QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar."));
        QTRY_VERIFY(choices->hasFocus());
        QVERIFY(!p.control<QFrame>("PainelItens")->isEnabled());
        QVERIFY(!p.control<QPushButton>("BotFechaItens")->isEnabled());
        // at the first raw material not less than the name, of the raw materials only
        const QString nearest =
            p.db.scalar(QStringLiteral("select first 1 COMPONENTE from COMPONEN where GRUPO = "
                                       "'MP' and COMPONENTE >= 'Acido cz' order by COMPONENTE"))
                .toString();
        QCOMPARE(p.dm->CompNome->fieldByName(QStringLiteral("COMPONENTE")).asString(), nearest);
        QCOMPARE(p.dm->CompNome->recordCount(),
                 count(p.db, QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP'")));

        const bool chosen = answer == QLatin1String("Enter") || answer == QLatin1String("BotEnterOpItens");
        if (chosen)
            QTest::keyClick(choices, Qt::Key_Down);
        const QString name = p.dm->CompNome->fieldByName(QStringLiteral("COMPONENTE")).asString();
        if (answer == QLatin1String("Enter"))
            key(Qt::Key_Return);
        else if (answer == QLatin1String("Esc"))
            key(Qt::Key_Escape);
        else
            QTest::mouseClick(p.control<QPushButton>(answer.toLatin1().constData()), Qt::LeftButton);

        QVERIFY(!list->isVisible());
        QVERIFY(!p.dm->CompNome->active());
        QVERIFY(p.control<QFrame>("PainelItens")->isEnabled());
        QVERIFY(p.control<QPushButton>("BotFechaItens")->isEnabled());
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code}),
                 before + (chosen ? 1 : 0));
        if (chosen) {
            QCOMPARE(grid->columnField(grid->currentColumn()), QStringLiteral("QUANTIDADE"));
            QCOMPARE(count(p.db,
                           QStringLiteral("select count(*) from ITENSASS i join COMPONEN c on c.CODIGO = "
                                          "i.CODIGODOITEMASS and c.UNID = i.UNIDADE and c.COMPONENTE = "
                                          "i.SUBSTANCIA where i.CODIGOCOMP = ? and i.SUBSTANCIA = ?"),
                           {code, name}),
                     1);
        } else {
            QCOMPARE(grid->columnField(grid->currentColumn()), QStringLiteral("SUBSTANCIA"));
            QCOMPARE(grid->model()->rowCount(), before);
        }
    }

    void itemChosenFromTheListIsNotCheckedAgain()
    {
        ProgramFixture p;
        // a description stored by another program, not in canonical form
        p.db.execute(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('900007', "
                           "'agua purificada', 'MP', 'l')"));
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        key(Qt::Key_Down);
        type(QStringLiteral("agua purif"));
        key(Qt::Key_Return);
        QVERIFY(p.dm->CompNome->locate(QStringLiteral("COMPONENTE"), QStringLiteral("agua purificada")));
        key(Qt::Key_Return);
        // stored as chosen; moving on to the percentage does not look the name up again
        QVERIFY(!p.control<QFrame>("PainelOpCompItens")->isVisible());
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(grid->columnField(grid->currentColumn()), QStringLiteral("QUANTIDADE"));
        QCOMPARE(count(p.db,
                       QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ? and SUBSTANCIA = "
                                      "'agua purificada' and UNIDADE = 'l' and CODIGODOITEMASS = '900007'"),
                       {code}),
                 1);
        type(QStringLiteral("3"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        QCOMPARE(grid->columnField(grid->currentColumn()), QStringLiteral("SUBSTANCIA"));
        QVERIFY(!p.control<QFrame>("PainelOpCompItens")->isVisible());
        QCOMPARE(p.boxes.texts(), QStringList());
    }

    void itemOfASynonymWithoutMaterialIsReported()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        p.select(kMaterial);
        QVERIFY(openItems(p));
        key(Qt::Key_Down);
        type(QStringLiteral("FANTASMA"));
        key(Qt::Key_Return);
        QCOMPARE(p.boxes.texts(),
                 QStringList{QStringLiteral("Erro nos dados. Não encontrei o Código 999999 de "
                                            "SINONIMOS (apelido: Fantasma) no Cadastro de "
                                            "DM.Componentes.")});
        // the list opens at the code
        QVERIFY(p.control<QFrame>("PainelOpCompItens")->isVisible());
        const QString nearest =
            p.db.scalar(QStringLiteral("select first 1 COMPONENTE from COMPONEN where GRUPO = "
                                       "'MP' and COMPONENTE >= '999999' order by COMPONENTE"))
                .toString();
        QCOMPARE(p.dm->CompNome->fieldByName(QStringLiteral("COMPONENTE")).asString(), nearest);
        key(Qt::Key_Escape);
        QVERIFY(!p.control<QFrame>("PainelOpCompItens")->isVisible());
    }

    void itemTheDatabaseRefusesKeepsThePanelOpen()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        const QString first = grid->model()->index(0, 0).data().toString();
        const int before =
            count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code});
        // the material's first item once more: the database keeps it once
        key(Qt::Key_Down);
        type(first.toUpper());
        key(Qt::Key_Return);
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY(p.boxes.last().contains(QLatin1String("PRIMARY")));
        QCOMPARE(p.dm->ItensAss->state(), ClientDataSet::State::Insert);
        QCOMPARE(p.dm->ItensAss->fieldByName(QStringLiteral("SUBSTANCIA")).asString(), first);

        // "OK" tries again and stays, the row kept for the user
        p.boxes.clear();
        QTest::mouseClick(p.control<QPushButton>("BotFechaItens"), Qt::LeftButton);
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY(p.control<QFrame>("PainelItens")->isVisible());
        QCOMPARE(p.dm->ItensAss->state(), ClientDataSet::State::Insert);

        // discarded with Esc, "OK" closes
        grid->setFocus();
        key(Qt::Key_Escape);
        QTest::mouseClick(p.control<QPushButton>("BotFechaItens"), Qt::LeftButton);
        QVERIFY(!p.control<QFrame>("PainelItens")->isVisible());
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code}),
                 before);
    }

    void itemNamingNothingIsRemoved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leave");
        QTest::newRow("cleared, Enter") << "" << int(Qt::Key_Return);
        QTest::newRow("beginning with a blank, Tab") << " Biotina" << int(Qt::Key_Tab);
    }
    void itemNamingNothingIsRemoved()
    {
        QFETCH(QString, typed);
        QFETCH(int, leave);
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        const int before =
            count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code});
        QVERIFY(before > 0);
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        const QString first = grid->model()->index(0, 0).data().toString();
        key(Qt::Key_F2);
        qobject_cast<QLineEdit*>(grid->cellEditor())->clear();
        type(typed);
        key(leave);
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code}),
                 before - 1);
        QCOMPARE(
            count(p.db,
                  QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ? and SUBSTANCIA = ?"),
                  {code, first}),
            0);
        QCOMPARE(p.boxes.texts(), QStringList());
    }

    void escClosesTheItemsOnlyAfterAListWasUsed()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        p.select(kMaterial);
        auto* panel = p.control<QFrame>("PainelItens");
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        QCOMPARE(panel->geometry(), QRect(72, 136, 633, 361));
        key(Qt::Key_Escape);
        QVERIFY(panel->isVisible());
        QVERIFY(p.form->isVisible());

        key(Qt::Key_Down);
        type(QStringLiteral("zzz"));
        key(Qt::Key_Return);
        QTRY_VERIFY(p.control<DBGrid>("GradeOpCompItens")->hasFocus());
        key(Qt::Key_Escape); // abandons the list only
        QVERIFY(panel->isVisible());
        QTRY_VERIFY(grid->hasFocus());

        // a pending change takes the first Esc; then "OK" closes the panel
        type(QStringLiteral("Biotina"));
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        QVERIFY(panel->isVisible());
        key(Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(p.form->isVisible());
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);

        // for the rest of the run
        QVERIFY(openItems(p));
        key(Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(p.form->isVisible());
        key(Qt::Key_Escape); // "Fechar" again
        QVERIFY(!p.form->isVisible());
    }

    void itemsGridHelp()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        p.form->setAssuntoAjuda(QStringLiteral("OUTRO"));
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        QCOMPARE(p.form->session().AssuntoAjuda,
                 QStringLiteral("ITENS ASSOCIADOS - Preenchimento dos campos"));
        p.form->setAssuntoAjuda(QStringLiteral("OUTRO"));
        QTest::mouseMove(grid->viewport(), QPoint(20, 20));
        QTRY_COMPARE(p.form->session().AssuntoAjuda,
                     QStringLiteral("ITENS ASSOCIADOS - Preenchimento dos campos"));
        key(Qt::Key_F1);
        QCOMPARE(p.manualSubjects,
                 QStringList{QStringLiteral("ITENS ASSOCIADOS - Preenchimento dos campos")});
    }

    void closingRemovesUnresolvedRowsOfEveryMaterial()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        // an item of another material without a unit, stored by another program
        p.db.execute(
            QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Sem unidade', ?)"),
            {codeOf(p.db, QStringLiteral("Biotina"))});
        const int resolved =
            count(p.db, QStringLiteral("select count(*) from ITENSASS where UNIDADE is not null"));
        p.select(kMaterial);
        DBGrid* grid = openItems(p);
        QVERIFY(grid);
        // a name left unresolved, stored as typed by moving up
        p.dm->ItensAss->last();
        key(Qt::Key_Down);
        key(Qt::Key_Down); // no second blank row
        QCOMPARE(grid->model()->rowCount(), p.dm->ItensAss->recordCount());
        type(QStringLiteral("Indefinido"));
        key(Qt::Key_Up);
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from ITENSASS where SUBSTANCIA = 'Indefinido'")),
                 1);

        QTest::mouseClick(p.control<QPushButton>("BotFechaItens"), Qt::LeftButton);
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from ITENSASS where UNIDADE is null")), 0);
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from ITENSASS")), resolved);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    // ------------------------------------------------------------ incompatibilities

    void incompatibilityOnEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: left as typed, not stored
        QTest::addColumn<QString>("message");

        QTest::newRow("a description") << "acido citrico"
                                       << "Acido citrico"
                                       << "";
        QTest::newRow("a synonym") << "AZEITE"
                                   << "Oleo d'oliva"
                                   << "";
        QTest::newRow("a synonym of a longer name") << "ginkgo" << kLong.left(40) << "";
        QTest::newRow("its own name") << "ACIDO SALICILICO"
                                      << ""
                                      << "Uma substância não pode ser incompatível com ela mesma.";
    }
    void incompatibilityOnEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        DBGrid* grid = openIncompat(p);
        QVERIFY(grid);
        QCOMPARE(p.control<QFrame>("PainelIncompat")->geometry(), QRect(72, 136, 625, 361));
        QCOMPARE(p.control<QLabel>("Panel8")->text(), QString::fromUtf8("Substâncias Incompatíveis"));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Substância"));
        type(typed);
        key(Qt::Key_Return);

        QCOMPARE(p.boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!grid->cellEditor()); // Enter is taken: it opens no editor
        if (!stored.isEmpty()) {
            const QString of = stored == kLong.left(40) ? kLong : stored;
            QCOMPARE(
                count(p.db,
                      QStringLiteral("select count(*) from INCOMPAT where CODIGO = ? and SUBSTANCIA = ? and "
                                     "CODIGODOINCOMPAT = ?"),
                      {code, stored, QVariant(codeOf(p.db, of))}),
                1);
            return;
        }
        // left as typed for the user to correct; moving away stores it so
        QCOMPARE(p.dm->Incompat->state(), ClientDataSet::State::Insert);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), typed);
        key(Qt::Key_Down);
        QCOMPARE(count(p.db,
                       QStringLiteral("select count(*) from INCOMPAT where CODIGO = ? and SUBSTANCIA = ? and "
                                      "CODIGODOINCOMPAT is null"),
                       {code, typed}),
                 1);
    }

    void incompatibilityListOffersEveryGroupButResale_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen"); // the row the list is moved to
        QTest::addColumn<QString>("message");
        QTest::newRow("another group's material") << "xarope"
                                                  << "Xarope simples"
                                                  << "";
        QTest::newRow("the material itself")
            << "acido salicilic" << kMaterial << "Uma substância não pode ser incompatível com ela mesma.";
    }
    void incompatibilityListOffersEveryGroupButResale()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.select(kMaterial);
        DBGrid* grid = openIncompat(p);
        QVERIFY(grid);
        type(typed);
        key(Qt::Key_Return);
        auto* list = p.control<QFrame>("PainelOpCompIncom");
        QVERIFY(list->isVisible());
        QCOMPARE(list->geometry(), QRect(158, 88, 406, 321));
        QTRY_VERIFY(p.control<DBGrid>("GradeOpCompIncom")->hasFocus());
        QVERIFY(!p.control<QFrame>("PainelIncompat")->isEnabled());
        QVERIFY(!p.control<QPushButton>("BotFechInc")->isEnabled());
        ClientDataSet* names = p.dm->CompNome;
        QCOMPARE(names->recordCount(),
                 count(p.db, QStringLiteral("select count(*) from COMPONEN where GRUPO <> 'REV'")));
        QVERIFY(!names->locate(QStringLiteral("COMPONENTE"), QStringLiteral("Sacola plastica")));
        QVERIFY(names->locate(QStringLiteral("COMPONENTE"), chosen));
        key(Qt::Key_Return);

        QCOMPARE(p.boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!list->isVisible());
        QVERIFY(p.control<QFrame>("PainelIncompat")->isEnabled());
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from INCOMPAT where CODIGO = ?"), {code}),
                 message.isEmpty() ? 1 : 0);
        if (message.isEmpty())
            QCOMPARE(
                count(p.db,
                      QStringLiteral("select count(*) from INCOMPAT where CODIGO = ? and SUBSTANCIA = ? and "
                                     "CODIGODOINCOMPAT = '900004'"),
                      {code, chosen}),
                1);
        else
            QCOMPARE(grid->model()->rowCount(), 1); // a blank row again

        // "OK" does not store the row being typed: it stays pending in the list
        type(QStringLiteral("Biotina"));
        QTest::mouseClick(p.control<QPushButton>("BotFechInc"), Qt::LeftButton);
        QVERIFY(!p.control<QFrame>("PainelIncompat")->isVisible());
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from INCOMPAT where SUBSTANCIA = 'Biotina'")),
                 0);
        QVERIFY(openIncompat(p));
        QCOMPARE(p.dm->Incompat->fieldByName(QStringLiteral("SUBSTANCIA")).asString(),
                 QStringLiteral("Biotina"));
        // "OK" is now the panel's Esc button, once the pending change is discarded
        key(Qt::Key_Escape);
        QCOMPARE(p.dm->Incompat->state(), ClientDataSet::State::Browse);
        key(Qt::Key_Escape);
        QVERIFY(!p.control<QFrame>("PainelIncompat")->isVisible());
        QVERIFY(p.form->isVisible());
    }

    void incompatibilityListAbandonedRemovesTheRow()
    {
        ProgramFixture p;
        QVERIFY(start(p));
        const QString code = p.currentCode();
        DBGrid* grid = openIncompat(p);
        QVERIFY(grid);
        const int before = grid->model()->rowCount();
        QVERIFY(before >= 2); // the demo's first material has incompatibilities
        p.dm->Incompat->last();
        key(Qt::Key_Down);
        type(QStringLiteral("nada assim"));
        key(Qt::Key_Return);
        QTRY_VERIFY(p.control<DBGrid>("GradeOpCompIncom")->hasFocus());
        key(Qt::Key_Escape);
        QVERIFY(!p.control<QFrame>("PainelOpCompIncom")->isVisible());
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(grid->model()->rowCount(), before);
        QCOMPARE(count(p.db, QStringLiteral("select count(*) from INCOMPAT where CODIGO = ?"), {code}),
                 before);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    // ------------------------------------------------------------ both lists

    void secondRowIsTinted_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("gridName");
        QTest::newRow("associated items") << "BotItens"
                                          << "GradeItens";
        QTest::newRow("incompatibilities") << "BotIncompat"
                                           << "GradeIncompat";
    }
    void secondRowIsTinted()
    {
        QFETCH(QString, button);
        QFETCH(QString, gridName);
        ProgramFixture p;
        QVERIFY(start(p));
        DBGrid* grid = open(p, button.toLatin1().constData(), gridName.toLatin1().constData());
        QVERIFY(grid);
        // the demo's first material has two rows; a third is added
        QCOMPARE(grid->model()->rowCount(), 2);
        grid->dataSet()->last();
        key(Qt::Key_Down);
        type(QStringLiteral("Biotina"));
        key(Qt::Key_Return);
        QCOMPARE(grid->model()->rowCount(), 3);
        grid->dataSet()->checkBrowseMode();
        grid->setCurrentColumn(0);
        grid->dataSet()->first();
        const QColor tooltip = QToolTip::palette().color(QPalette::ToolTipBase);
        const QColor plain = grid->palette().color(QPalette::Base);
        const QColor yellow(255, 255, 151);
        const auto colour = [grid](int row) {
            const QImage image = grid->viewport()->grab().toImage();
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            return QColor(image.pixel(cell.right() - 3, cell.center().y()));
        };
        // the style shades the selected cell a little
        const auto near = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 &&
                   qAbs(a.blue() - b.blue()) <= 8;
        };
        QCOMPARE(colour(1), tooltip);
        QCOMPARE(colour(2), plain);
        QVERIFY(!near(colour(0), tooltip) && !near(colour(0), yellow));
        grid->dataSet()->moveTo(2);
        QVERIFY2(near(colour(1), yellow), qPrintable(colour(1).name()));
        QCOMPARE(colour(0), plain);
    }
};

QTEST_MAIN(TestNameLists)
#include "tst_namelists.moc"
