#include "Keyboard.h"
#include "ProgramFixture.h"
#include "SideButtons.h"
#include "dbcontrols/DBGrid.h"
#include "registry/SearchBoxPanel.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

namespace {

// Rows of the tests beside the demo catalogue: two materials that share a
// beginning, a synonym that begins the same way, and a material and a
// synonym of another group.
void addFixtureRows(TestDatabase& db)
{
    for (const char* sql :
         {"insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900001', 'Zeta alfa', 'MP')",
          "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900002', 'Zeta beta', 'MP')",
          "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Zeta gama', '000001', 'MP')",
          "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900003', 'Xarope simples', 'EXC')",
          "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Xaropinho', '900003', 'EXC')",
          "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900004', 'Oleo d''oliva', 'MP')"})
        db.execute(QString::fromLatin1(sql));
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

    // "Pesquisar", the text typed into the box, Enter.
    static void search(ProgramFixture& p, const QString& text)
    {
        QTest::mouseClick(p.control<QPushButton>("BotPesqcomp"), Qt::LeftButton);
        auto* box = p.control<QLineEdit>("NomeComponente");
        QTRY_VERIFY(box->hasFocus());
        typeOver(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    static bool startWithFixture(ProgramFixture& p)
    {
        addFixtureRows(p.db);
        return p.loggedIn();
    }

private slots:
    void openingTheBoxLocksTheButtonsAndTakesEsc()
    {
        ProgramFixture p;
        QVERIFY(startWithFixture(p));
        auto* box = p.control<QLineEdit>("NomeComponente");
        QVERIFY(!box->isEnabled()); // browse mode
        QTest::mouseClick(p.control<QPushButton>("BotPesqcomp"), Qt::LeftButton);
        QVERIFY(p.control<QFrame>("Panel9")->isVisible());
        QCOMPARE(p.control<QFrame>("Panel9")->geometry(), QRect(61, 97, 641, 98));
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        QCOMPARE(p.form->cancelButton(), nullptr);
        QVERIFY(box->isEnabled());
        QTRY_VERIFY(box->hasFocus());

        // Esc leaves the material as it was; the box keeps its text for the next search
        const QString before = p.currentCode();
        QTest::keyClicks(box, QStringLiteral("alpra"));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(p.form->isVisible());
        QVERIFY(!p.control<QFrame>("Panel9")->isVisible());
        QCOMPARE(p.currentCode(), before);
        QCOMPARE(SideButtons::locked(*p.form), QStringList());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
        QTRY_VERIFY(p.control<QPushButton>("BotPesqcomp")->hasFocus());
        QTest::mouseClick(p.control<QPushButton>("BotPesqcomp"), Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("alpra"));

        // Enter on an empty box closes it without searching
        box->clear();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!p.control<QFrame>("Panel9")->isVisible());
        QVERIFY(!p.dm->CompNome->active());
        QCOMPARE(p.currentCode(), before);
        QCOMPARE(SideButtons::locked(*p.form), QStringList());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
        QTRY_VERIFY(p.control<QPushButton>("BotPesqcomp")->hasFocus());
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void searchOutcomes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("outcome");  // "jump", "materials", "synonyms", "none"
        QTest::addColumn<QString>("expected"); // the code jumped to, or the list's first row
        QTest::addColumn<int>("rows");         // rows of the list
        QTest::newRow("one description") << "alprazolam"
                                         << "Alprazolam"
                                         << "jump"
                                         << "000012" << 0;
        QTest::newRow("several descriptions, normalised first") << "ACIDO"
                                                                << "Acido"
                                                                << "materials"
                                                                << "000001" << 9;
        QTest::newRow("two descriptions hide a synonym") << "zeta"
                                                         << "Zeta"
                                                         << "materials"
                                                         << "900001" << 2;
        QTest::newRow("one synonym") << "tretin"
                                     << "Tretin"
                                     << "jump"
                                     << "000007" << 0;
        QTest::newRow("several synonyms") << "vitamina"
                                          << "Vitamina"
                                          << "synonyms"
                                          << "000033" << 2;
        QTest::newRow("percent in the middle") << "al%lam"
                                               << "Al%lam"
                                               << "jump"
                                               << "000012" << 0;
        QTest::newRow("underscore for one character") << "alprazola_"
                                                      << "Alprazola_"
                                                      << "jump"
                                                      << "000012" << 0;
        QTest::newRow("a stored name with an apostrophe") << "oleo d"
                                                          << "Oleo d"
                                                          << "jump"
                                                          << "900004" << 0;
        QTest::newRow("another group, by name or synonym") << "xaro"
                                                           << "Xaro"
                                                           << "none"
                                                           << "" << 0;
        QTest::newRow("nothing") << "qwerty"
                                 << "Qwerty"
                                 << "none"
                                 << "" << 0;
        QTest::newRow("longer than any name")
            << QString(80, QLatin1Char('a')) << QStringLiteral("A") + QString(79, QLatin1Char('a')) << "none"
            << "" << 0;
    }
    void searchOutcomes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, normalised);
        QFETCH(QString, outcome);
        QFETCH(QString, expected);
        QFETCH(int, rows);
        ProgramFixture p;
        QVERIFY(startWithFixture(p));
        p.dm->Componentes->moveTo(20);
        const QString before = p.currentCode();
        search(p, typed);

        QCOMPARE(p.control<QLineEdit>("NomeComponente")->text(), normalised);
        QVERIFY(!p.control<QFrame>("Panel9")->isVisible());
        auto* materials = p.control<QFrame>("PainelPesqComp");
        auto* synonyms = p.control<QFrame>("PainelPesqSino");
        QCOMPARE(materials->isVisible(), outcome == QLatin1String("materials"));
        QCOMPARE(synonyms->isVisible(), outcome == QLatin1String("synonyms"));
        if (outcome == QLatin1String("jump") || outcome == QLatin1String("none")) {
            QCOMPARE(p.currentCode(), outcome == QLatin1String("jump") ? expected : before);
            QCOMPARE(SideButtons::locked(*p.form), QStringList());
            QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
            QTRY_VERIFY(p.control<QPushButton>("BotPesqcomp")->hasFocus());
            QCOMPARE(p.boxes.texts(), outcome == QLatin1String("none")
                                          ? QStringList{SearchBoxPanel::notFoundMessage(normalised)}
                                          : QStringList());
            return;
        }
        // a list: the buttons stay locked and its "Esc" answers Esc
        QCOMPARE(p.currentCode(), before);
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        const bool names = outcome == QLatin1String("materials");
        ClientDataSet* list = names ? p.dm->CompNome : p.dm->SinoNome;
        QCOMPARE(list->recordCount(), rows);
        QCOMPARE(list->recNo(), 1);
        QCOMPARE(list->fieldByName(QStringLiteral("CODIGO")).asString(), expected);
        auto* grid = p.control<DBGrid>(names ? "GradeCompNomes" : "GradeSinoNomes");
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>(names ? "AbandonaPesqComp" : "BitBtn11"));
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void theListsLookAsTheirTitlesSay()
    {
        ProgramFixture p;
        QVERIFY(startWithFixture(p));
        search(p, QStringLiteral("zeta"));
        QCOMPARE(p.control<QFrame>("PainelPesqComp")->geometry(), QRect(13, 72, 548, 464));
        QCOMPARE(p.control<QLabel>("Panel35")->text(), QStringLiteral("Opções mais próximas"));
        QCOMPARE(p.control<QLabel>("Label173")->text(),
                 QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar"));
        QCOMPARE(p.control<QPushButton>("AceitaComp")->text(), QStringLiteral("Enter"));
        auto* grid = p.control<DBGrid>("GradeCompNomes");
        QStringList columns;
        for (int c = 0; c < grid->columnCount(); ++c)
            columns << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(columns, (QStringList{"CODIGO", "COMPONENTE", "GRUPO", "UNID"}));
        QTest::keyClick(grid, Qt::Key_Escape);

        search(p, QStringLiteral("vitamina"));
        QCOMPARE(p.control<QFrame>("PainelPesqSino")->geometry(), QRect(107, 80, 366, 321));
        QCOMPARE(p.control<QLabel>("Panel11")->text(), QStringLiteral("Sinônimos mais próximos"));
        QCOMPARE(p.control<QLabel>("Label17")->text(), p.control<QLabel>("Label173")->text());
        grid = p.control<DBGrid>("GradeSinoNomes");
        QCOMPARE(grid->columnCount(), 1);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sinônimo"));
        QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("Vitamina H"));

        // the mouse over a result grid names its subject; F1 opens the manual on it
        p.form->setAssuntoAjuda(QString());
        QTest::mouseMove(grid->viewport(), QPoint(10, 10));
        QTRY_COMPARE(p.form->session().AssuntoAjuda, QStringLiteral("OPÇÕES MAIS PRÓXIMAS"));
        QTest::keyClick(grid, Qt::Key_F1);
        QCOMPARE(p.manualSubjects, QStringList{QStringLiteral("OPÇÕES MAIS PRÓXIMAS")});
        QTest::keyClick(grid, Qt::Key_Escape);
        search(p, QStringLiteral("acido"));
        p.form->setAssuntoAjuda(QString());
        QTest::mouseMove(p.control<DBGrid>("GradeCompNomes")->viewport(), QPoint(10, 10));
        QTRY_COMPARE(p.form->session().AssuntoAjuda, QStringLiteral("OPÇÕES MAIS PRÓXIMAS"));
        QTest::keyClick(p.control<DBGrid>("GradeCompNomes"), Qt::Key_F1);
        QCOMPARE(p.manualSubjects.size(), 2);
        QTest::keyClick(p.control<DBGrid>("GradeCompNomes"), Qt::Key_Escape);

        // right-click on the search box names its subject
        QTest::mouseClick(p.control<QPushButton>("BotPesqcomp"), Qt::LeftButton);
        auto* box = p.control<QLineEdit>("NomeComponente");
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &click);
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("PESQUISAR DESCRIÇÃO"));
        p.control<QFrame>("Panel9")->findChild<QMenu*>(QStringLiteral("PopupMenu1"))->close();
    }

    void choosingAndAbandoningTheLists_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("enter");
        QTest::addColumn<QString>("esc");
        QTest::addColumn<QString>("second"); // the code the second row leads to
        QTest::newRow("materials") << "zeta"
                                   << "GradeCompNomes"
                                   << "AceitaComp"
                                   << "AbandonaPesqComp"
                                   << "900002";
        QTest::newRow("synonyms") << "vitamina"
                                  << "GradeSinoNomes"
                                  << "BitBtn10"
                                  << "BitBtn11"
                                  << "000019";
    }
    void choosingAndAbandoningTheLists()
    {
        QFETCH(QString, typed);
        QFETCH(QString, grid);
        QFETCH(QString, enter);
        QFETCH(QString, esc);
        QFETCH(QString, second);
        ProgramFixture p;
        QVERIFY(startWithFixture(p));
        const QString before = p.currentCode();
        const auto afterwards = [&](const QString& current) {
            QCOMPARE(p.currentCode(), current);
            QCOMPARE(SideButtons::locked(*p.form), QStringList());
            QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
            QTRY_VERIFY(p.control<QPushButton>("BotPesqcomp")->hasFocus());
            QVERIFY(!p.control<QFrame>("PainelPesqComp")->isVisible());
            QVERIFY(!p.control<QFrame>("PainelPesqSino")->isVisible());
        };
        auto* list = p.control<DBGrid>(qPrintable(grid));

        // Esc in the grid, then the "Esc" button: the material stays
        search(p, typed);
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Escape);
        afterwards(before);
        search(p, typed);
        QTest::mouseClick(p.control<QPushButton>(qPrintable(esc)), Qt::LeftButton);
        afterwards(before);

        // Enter in the grid on the second row, then the "Enter" button on the first
        search(p, typed);
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        afterwards(second);
        // the list of names closes; the synonyms found stay
        if (grid == QLatin1String("GradeCompNomes"))
            QVERIFY(!p.dm->CompNome->active());
        else
            QVERIFY(p.dm->SinoNome->active());
        // the side lists follow the material found
        QCOMPARE(p.dm->Sinonimos->commandText().contains(QStringLiteral("where CODIGO = ?")), true);
        QCOMPARE(p.dm->Sinonimos->query()->params(), QVariantList{second});
        search(p, typed);
        const QString first = (grid == QLatin1String("GradeCompNomes") ? p.dm->CompNome : p.dm->SinoNome)
                                  ->fieldByName(QStringLiteral("CODIGO"))
                                  .asString();
        QTest::mouseClick(p.control<QPushButton>(qPrintable(enter)), Qt::LeftButton);
        afterwards(first);
        // Esc now closes the window again
        QTest::keyClick(p.control<DBEdit>("DBEdit1"), Qt::Key_Escape);
        QVERIFY(!p.form->isVisible());
    }

    void notFoundGivesTheWindowBack()
    {
        ProgramFixture p;
        QVERIFY(startWithFixture(p));
        search(p, QStringLiteral("qwerty"));
        QCOMPARE(p.boxes.texts(),
                 QStringList{QStringLiteral(
                     "Não foi encontrado nenhum componente com a descrição iniciada por \"Qwerty\".")});
        QVERIFY(!p.dm->CompNome->active());
        QVERIFY(!p.dm->SinoNome->active());
        QCOMPARE(SideButtons::locked(*p.form), QStringList());
        QTest::keyClick(p.control<QPushButton>("BotPesqcomp"), Qt::Key_Escape);
        QVERIFY(!p.form->isVisible());
    }

    void tableChoosesTheRegistryRow()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        QTest::mouseClick(p.control<QPushButton>("botgradecomp"), Qt::LeftButton);
        auto* table = p.control<QFrame>("pnlTabelaComp");
        QVERIFY(table->isVisible());
        QCOMPARE(table->geometry(), QRect(5, 68, 769, 483));
        QCOMPARE(p.control<QLabel>("Panel2")->text(), QStringLiteral("Tabela de Componentes."));
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        QVERIFY(!p.control<DBNavigator>("DBNavigator1")->isEnabled());
        QVERIFY(!p.control<DBEdit>("DBEdit2")->isEnabled()); // browse mode

        auto* grid = p.control<DBGrid>("GradeComponentes");
        QStringList titles;
        for (int c = 0; c < grid->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles,
                 (QStringList{"COMPONENTE", "Código", "CUSTOUNITR", "MULTIPLICADOR", "UNID", "DIVISORUNID",
                              "PRECOR", "FORNECEDOR", "LOTE", "VALIDADE", "USOCONTINUO", "FATORCORRECAO",
                              "DENSIDADE", "USAEXCIPIENTE", "LISTA", "DCB", "DOSAGEMMIN", "DOSAGEMMAX"}));
        QCOMPARE(grid->model()->rowCount(), p.dm->Componentes->recordCount());
        // values in the list's display formats (a comma on this workstation)
        const QString price =
            grid->model()->index(2, grid->columnOf(QStringLiteral("PRECOR"))).data().toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d{4}$")).match(price).hasMatch(),
                 qPrintable(price));
        QVERIFY(grid->rowSelect());
        QVERIFY(!grid->cellEditing());

        // the row clicked becomes the current material with its side lists
        const QRect third = grid->visualRect(grid->model()->index(2, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(p.dm->Componentes->recNo(), 3);
        QCOMPARE(p.control<DBEdit>("DBEdit1")->text(), QStringLiteral("Acido folico"));
        QCOMPARE(p.dm->Sinonimos->recordCount(), 1);
        QCOMPARE(p.dm->Sinonimos->fieldByName(QStringLiteral("APELIDO")).asString(),
                 QStringLiteral("Folacina"));
        // typing edits nothing
        QTest::keyClicks(grid, QStringLiteral("x"));
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);

        // Ctrl+Delete asks, and deletes through the record rules only on OK
        p.boxes.answer(false);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(p.boxes.last(), QStringLiteral("Delete record?"));
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000003'")).toInt(),
                 1);
        p.boxes.answer(true);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000003'")).toInt(),
                 0);
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000003'")).toInt(),
                 0);

        // closing gives the registry back, focused on the description
        QTest::mouseClick(p.control<QPushButton>("BitBtn13"), Qt::LeftButton);
        QVERIFY(!table->isVisible());
        QCOMPARE(SideButtons::locked(*p.form), QStringList());
        QVERIFY(p.control<DBNavigator>("DBNavigator1")->isEnabled());
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
    }

    void tintFollowsTheRecordNumber()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        QTest::mouseClick(p.control<QPushButton>("botgradecomp"), Qt::LeftButton);
        auto* grid = p.control<DBGrid>("GradeComponentes");
        const QColor yellow(255, 255, 151);
        const QColor tooltip = QToolTip::palette().color(QPalette::ToolTipBase);
        const QColor plain = grid->palette().color(QPalette::Base);
        QVERIFY(tooltip != plain);
        // The colour of a row's second cell (not the current one), beside its text.
        const auto colour = [grid](int row) {
            const QImage image = grid->viewport()->grab().toImage();
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            return QColor(image.pixel(cell.right() - 3, cell.center().y()));
        };

        p.dm->Componentes->moveTo(4); // the 4th record, even, is selected
        QCOMPARE(colour(0), plain);
        QCOMPARE(colour(1), tooltip);
        QCOMPARE(colour(2), plain);
        QCOMPARE(colour(3), yellow);
        p.dm->Componentes->moveTo(3); // a selected odd record keeps the grid's selection colours
        QCOMPARE(colour(3), tooltip);
        QVERIFY(colour(2) != yellow && colour(2) != tooltip && colour(2) != plain);

        // scrolled by one line, the top line is record 2 and stays tinted
        grid->verticalScrollBar()->setValue(1);
        QTRY_COMPARE(grid->rowAt(1), 1);
        QCOMPARE(colour(1), tooltip);
        QCOMPARE(colour(4), plain);
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
