#include "Keyboard.h"
#include "ProgramFixture.h"
#include "SideButtons.h"
#include "dbcontrols/DBGrid.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSetModel.h"
#include "sideregisters/DcbLookupPanel.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

const QString kRefusal = QStringLiteral("Registro recusado pelo servidor");

// Makes the database refuse every change of a raw material while the table
// RECUSA holds a row, with the reason kRefusal.
void refuseMaterialChanges(TestDatabase& db)
{
    db.execute(QStringLiteral("create exception E_RECUSA '%1'").arg(kRefusal));
    db.execute(QStringLiteral("create table RECUSA (ATIVA integer)"));
    db.execute(QStringLiteral("create trigger T_RECUSA for COMPONEN active before update position 0 as "
                              "begin if (exists(select 1 from RECUSA)) then exception E_RECUSA; end"));
    db.execute(QStringLiteral("insert into RECUSA (ATIVA) values (1)"));
}

} // namespace

class TestRecordPanels : public QObject {
    Q_OBJECT

    static QStringList items(QComboBox* box)
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    }

    static void reclassify(ProgramFixture& p, const QString& name)
    {
        p.db.execute(QStringLiteral("update COMPONEN set GRUPO = 'EXC' where COMPONENTE = ?"), {name});
    }

    static void openDcbLookup(ProgramFixture& p)
    {
        QTest::mouseDClick(p.control<QLabel>("Label2"), Qt::LeftButton);
    }

private slots:
    // ------------------------------------------------------------ excipients

    void excipientListFollowsReclassificationFromTheNextOpening()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        reclassify(p, QStringLiteral("Lidocaina"));
        auto* panel = p.control<QFrame>("PainelExcipienteUsado");
        const QList<QComboBox*> boxes = {p.control<QComboBox>("DBExcipiente"),
                                         p.control<QComboBox>("DBExcipiente2"),
                                         p.control<QComboBox>("DBExcipiente3")};
        QVERIFY(!panel->isVisible());

        QTest::mouseClick(p.control<QPushButton>("BotExcipienteUsado"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(120, 102, 373, 251));
        QCOMPARE(p.control<QLabel>("Panel61")->text(), QStringLiteral("Excipiente Usado"));
        QStringList texts;
        for (QLabel* l : panel->findChildren<QLabel*>())
            texts << l->text();
        for (const char* line : {"Se o componente corrente utiliza  um excipiente ",
                                 "específico, indique-o aqui:", "Caso contrário deixe os campos em branco.",
                                 "Até 50 mg", "de 51 a 100 mg", "de 101 a 1000 mg"})
            QVERIFY2(texts.contains(QString::fromUtf8(line)), line);
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        QTRY_VERIFY(boxes[0]->hasFocus());
        for (QComboBox* box : boxes)
            QCOMPARE(items(box), QStringList{QStringLiteral("Lidocaina")});

        // a material reclassified while the panel is open waits for the next opening
        reclassify(p, QStringLiteral("Alantoina"));
        QTest::mouseClick(p.control<QPushButton>("BotSaiExcipiente"), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        QTRY_VERIFY(p.control<DBEdit>("DBEdit1")->hasFocus());
        for (QComboBox* box : boxes)
            QCOMPARE(items(box), QStringList{QStringLiteral("Lidocaina")});

        QTest::mouseClick(p.control<QPushButton>("BotExcipienteUsado"), Qt::LeftButton);
        for (QComboBox* box : boxes)
            QCOMPARE(items(box), (QStringList{QStringLiteral("Alantoina"), QStringLiteral("Lidocaina")}));
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void excipientChoiceStaysPendingInTheRecord_data()
    {
        QTest::addColumn<int>("then");
        QTest::addColumn<bool>("stored");
        QTest::newRow("saved on the registry screen") << int(DBNavigator::Post) << true;
        QTest::newRow("moving to the next material") << int(DBNavigator::Next) << true;
        QTest::newRow("cancelled on the registry screen") << int(DBNavigator::Cancel) << false;
    }
    void excipientChoiceStaysPendingInTheRecord()
    {
        QFETCH(int, then);
        QFETCH(bool, stored);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        reclassify(p, QStringLiteral("Alantoina"));
        reclassify(p, QStringLiteral("Lidocaina"));
        const QString code = p.select(QStringLiteral("Cafeina"));
        QVERIFY(!code.isEmpty());
        auto* box1 = p.control<QComboBox>("DBExcipiente");
        auto* box2 = p.control<QComboBox>("DBExcipiente2");
        auto* box3 = p.control<QComboBox>("DBExcipiente3");
        auto* close = p.control<QPushButton>("BotSaiExcipiente");

        QTest::mouseClick(p.control<QPushButton>("BotExcipienteUsado"), Qt::LeftButton);
        QTRY_VERIFY(box1->hasFocus());
        // the keyboard alone: a choice from the list, a typed name, Enter moving on
        QTest::keyClick(box1, Qt::Key_Down);
        QCOMPARE(box1->currentText(), QStringLiteral("Alantoina"));
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QTest::keyClick(box1, Qt::Key_Return);
        QTRY_VERIFY(box2->hasFocus());
        QTest::keyClicks(box2, QStringLiteral("Amido especial"));
        QTest::keyClick(box2, Qt::Key_Return);
        QTRY_VERIFY(box3->hasFocus());
        QTest::keyClick(box3, Qt::Key_Down);
        QTest::keyClick(box3, Qt::Key_Down);
        QTest::keyClick(box3, Qt::Key_Return);
        QTRY_VERIFY(close->hasFocus());
        QTest::keyClick(close, Qt::Key_Return);
        QVERIFY(!p.control<QFrame>("PainelExcipienteUsado")->isVisible());

        // closing neither saved nor discarded
        ClientDataSet* c = p.dm->Componentes;
        QCOMPARE(c->state(), ClientDataSet::State::Edit);
        QCOMPARE(c->fieldByName(QStringLiteral("EXCIPIENTE")).asString(), QStringLiteral("Alantoina"));
        QCOMPARE(c->fieldByName(QStringLiteral("EXCIPIENTE2")).asString(), QStringLiteral("Amido especial"));
        QCOMPARE(c->fieldByName(QStringLiteral("EXCIPIENTE3")).asString(), QStringLiteral("Lidocaina"));
        QCOMPARE(p.db.material("EXCIPIENTE", code), QString());

        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Button(then));
        QCOMPARE(c->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.db.material("EXCIPIENTE", code), stored ? QStringLiteral("Alantoina") : QString());
        QCOMPARE(p.db.material("EXCIPIENTE2", code), stored ? QStringLiteral("Amido especial") : QString());
        QCOMPARE(p.db.material("EXCIPIENTE3", code), stored ? QStringLiteral("Lidocaina") : QString());
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void excipientBoxesHelp()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        QTest::mouseClick(p.control<QPushButton>("BotExcipienteUsado"), Qt::LeftButton);
        auto* panelHelp = p.control<QFrame>("PainelExcipienteUsado")
                              ->findChild<QMenu*>(QStringLiteral("PopupMenu1"), Qt::FindDirectChildrenOnly);
        const struct {
            const char* box;
            bool f1;
        } cases[] = {{"DBExcipiente", true}, {"DBExcipiente2", true}, {"DBExcipiente3", false}};
        for (const auto& c : cases) {
            auto* box = p.control<QComboBox>(c.box);
            p.form->setAssuntoAjuda(QStringLiteral("CUSTO UNITÁRIO R$"));
            // F1 opens the manual on the subject in force; it names none itself
            const int opened = p.manualSubjects.size();
            QTest::keyClick(box, Qt::Key_F1);
            QVERIFY2(p.manualSubjects.size() == opened + (c.f1 ? 1 : 0), c.box);
            if (c.f1)
                QCOMPARE(p.manualSubjects.last(), QStringLiteral("CUSTO UNITÁRIO R$"));
            // a right click names the subject; the box keeps its own edit menu
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(box->lineEdit(), &click);
            QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("EXCIPIENTE USADO"));
            QVERIFY(!panelHelp->isVisible());
            QTRY_VERIFY(QApplication::activePopupWidget());
            QApplication::activePopupWidget()->close();
        }
    }

    // ------------------------------------------------------------ technical sheet

    void technicalSheetIsSaved_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("by \"Salvar\"") << false;
        QTest::newRow("by Esc outside the text") << true;
    }
    void technicalSheetIsSaved()
    {
        QFETCH(bool, byEsc);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString code = p.select(QStringLiteral("Ibuprofeno"));
        auto* panel = p.control<QFrame>("PainelFichaTecnica");
        auto* sheet = p.control<DBMemo>("DBFichaTec");
        auto* save = p.control<QPushButton>("BotFecharFT");

        QTest::mouseClick(p.control<QPushButton>("BotFichaTec"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(12, 72, 761, 385));
        QCOMPARE(p.control<QLabel>("Panel58")->text(), QStringLiteral("Ficha Técnica"));
        QCOMPARE(save->text(), QStringLiteral("Salvar"));
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        QTRY_VERIFY(sheet->hasFocus());

        typeInto(sheet, QStringLiteral("Pó branco, solúvel em água."));
        QTest::keyClick(sheet, Qt::Key_Return);
        QTest::keyClicks(sheet, QStringLiteral("Conservar ao abrigo da luz."));
        // a right click in the text names the subject and shows the text's own menu
        p.form->setAssuntoAjuda(QString());
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                                sheet->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(sheet->viewport(), &click);
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("FICHA TÉCNICA"));
        QVERIFY(
            !panel->findChild<QMenu*>(QStringLiteral("PopupMenu1"), Qt::FindDirectChildrenOnly)->isVisible());
        QTRY_VERIFY(QApplication::activePopupWidget());
        QApplication::activePopupWidget()->close();
        QTRY_VERIFY(sheet->hasFocus());
        // Esc in the text saves nothing and closes nothing
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(panel->isVisible());
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);

        if (byEsc) {
            save->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(save->hasFocus());
            QTest::keyClick(save, Qt::Key_Escape);
        } else {
            QTest::mouseClick(save, Qt::LeftButton);
        }
        QVERIFY(!panel->isVisible());
        QVERIFY(p.form->isVisible());
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
        QCOMPARE(p.db.material("FICHATECNICA", code),
                 QStringLiteral("Pó branco, solúvel em água.\nConservar ao abrigo da luz."));
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void refusedTechnicalSheetKeepsTheTextAndSaysWhy()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        refuseMaterialChanges(p.db);
        const QString code = p.select(QStringLiteral("Ibuprofeno"));
        auto* panel = p.control<QFrame>("PainelFichaTecnica");
        auto* sheet = p.control<DBMemo>("DBFichaTec");
        auto* save = p.control<QPushButton>("BotFecharFT");
        QTest::mouseClick(p.control<QPushButton>("BotFichaTec"), Qt::LeftButton);
        QTRY_VERIFY(sheet->hasFocus());
        typeInto(sheet, QStringLiteral("Higroscópico"));

        // refused: the reason is shown, the panel and the text stay
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(p.boxes.shown().size(), 1);
        QVERIFY2(p.boxes.last().contains(kRefusal), qPrintable(p.boxes.last()));
        QVERIFY(panel->isVisible());
        QCOMPARE(sheet->toPlainText(), QStringLiteral("Higroscópico"));
        QCOMPARE(p.db.material("FICHATECNICA", code), QString());
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);

        // still refused: saying it again does not pass it off as saved
        p.boxes.clear();
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(p.boxes.shown().size(), 1);
        QVERIFY(p.boxes.last().contains(kRefusal));
        QVERIFY(panel->isVisible());

        // once the database takes it, the same text is saved
        p.db.execute(QStringLiteral("delete from RECUSA"));
        p.boxes.clear();
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY2(p.boxes.shown().isEmpty(), qPrintable(p.boxes.texts().join(QLatin1Char('|'))));
        QVERIFY(!panel->isVisible());
        QCOMPARE(p.db.material("FICHATECNICA", code), QStringLiteral("Higroscópico"));
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
    }

    // ------------------------------------------------------------ milliequivalent

    void milliequivalentValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("editing");
        QTest::newRow("Enter saves it") << "Enter"
                                        << "3.25000000"
                                        << "3,25" << false;
        QTest::newRow("Esc cancels it") << "Esc"
                                        << "0.08400000"
                                        << "0,084" << false;
        QTest::newRow("OK alone leaves it pending") << ""
                                                    << "0.08400000"
                                                    << "3,25" << true;
    }
    void milliequivalentValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, editing);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString code = p.select(QStringLiteral("Bicarbonato de sodio"));
        auto* panel = p.control<QFrame>("PainelMiliEquivalente");
        auto* value = p.control<DBEdit>("DBEdit11");
        auto* ok = p.control<QPushButton>("BitBtn2");
        auto* fechar = p.control<QPushButton>("BotFecharComp");

        QTest::mouseClick(p.control<QPushButton>("BotmEq"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(322, 93, 231, 117));
        QCOMPARE(p.control<QLabel>("Panel3")->text(), QStringLiteral("mili-Equivalente"));
        QCOMPARE(p.control<QLabel>("Label14")->text(), QStringLiteral("1 mEq = "));
        QCOMPARE(p.control<DBText>("DBText2")->text(), QStringLiteral("g"));
        QTRY_VERIFY(value->hasFocus());
        QCOMPARE(value->text(), QStringLiteral("0,084"));
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
        QVERIFY(p.control<DBEdit>("DBEdit2")->isEnabled()); // edit mode
        // while the focus is in the panel "&Fechar" does not answer Esc
        QVERIFY(!p.form->cancelButton());

        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("3,25"));
        if (key == QLatin1String("Enter"))
            QTest::keyClick(value, Qt::Key_Return);
        else if (key == QLatin1String("Esc"))
            QTest::keyClick(value, Qt::Key_Escape);
        if (!key.isEmpty()) {
            QTRY_VERIFY(ok->hasFocus());
            QVERIFY(!p.form->cancelButton());
            QTest::keyClick(ok, Qt::Key_Escape); // the window stays open
            QVERIFY(p.form->isVisible());
            QVERIFY(panel->isVisible());
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(p.form->cancelButton(), fechar);
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        QCOMPARE(p.dm->Componentes->isEditing(), editing);
        QCOMPARE(p.db.scalar(QStringLiteral("select cast(MEQ as varchar(30)) from COMPONEN where CODIGO = ?"),
                             {code})
                     .toString(),
                 stored);
        QCOMPARE(value->text(), shown);
        QVERIFY(p.boxes.shown().isEmpty());

        // with no panel open Esc closes the window
        if (!editing) {
            QTest::keyClick(p.control<DBEdit>("DBEdit1"), Qt::Key_Escape);
            QVERIFY(!p.form->isVisible());
        }
    }

    // ------------------------------------------------------------ DCB reference

    void dcbLookupOpensAtTheNearestDescription_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("nearest");
        QTest::newRow("the same description") << "Cafeina"
                                              << "Cafeina";
        QTest::newRow("the next description") << "Ibuprofeno"
                                              << "Levotiroxina";
        QTest::newRow("a longer name") << "Levotiroxina sodica"
                                       << "Melatonina";
    }
    void dcbLookupOpensAtTheNearestDescription()
    {
        QFETCH(QString, material);
        QFETCH(QString, nearest);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        QVERIFY(!p.select(material).isEmpty());
        auto* label = p.control<QLabel>("Label2");
        QCOMPARE(label->toolTip(), QStringLiteral("Consultar Descrição Padrao e Código DCB"));
        auto* panel = p.control<QFrame>("PainelDCB");
        auto* grid = p.control<DBGrid>("DBGrid1");
        auto* use = p.control<QPushButton>("BitBtn4");

        openDcbLookup(p);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(12, 68, 760, 471));
        QCOMPARE(p.control<QLabel>("Panel1")->text(), QStringLiteral("Descrição Padrão e Código DCB"));
        QCOMPARE(p.control<QLineEdit>("EditDescr")->text(), material);
        QTRY_VERIFY(p.control<QLineEdit>("EditDescr")->hasFocus());
        QVERIFY(p.dm2->DCB->active());
        QCOMPARE(p.dm2->DCB->fieldByName(QStringLiteral("DESCRICAO")).asString(), nearest);
        QCOMPARE(grid->currentIndex().row(), p.dm2->DCB->recNo() - 1);
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        QVERIFY(!p.control<DBEdit>("DBEdit2")->isEnabled()); // browse mode
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BitBtn1"));
        QCOMPARE(p.control<QPushButton>("BitBtn1")->text(), QStringLiteral("&Voltar"));
        QCOMPARE(use->text(), QStringLiteral("Usar Código &DCB"));

        const struct {
            const char* title;
            int width; // 0: not given
        } columns[] = {{"Descrição", 324}, {"DCB", 0},        {"Grupo", 70},     {"Unidade", 54},
                       {"Dose Mín.", 62},  {"Dose Máx.", 62}, {"Fat. Corr.", 56}};
        QCOMPARE(grid->columnCount(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(),
                     QString::fromUtf8(columns[i].title));
            if (columns[i].width)
                QCOMPARE(grid->columnWidth(i), columns[i].width);
        }
        QVERIFY(!grid->dataModel()->columnEditable(0));
        QVERIFY(!grid->dataModel()->columnEditable(1));
        QVERIFY(grid->dataModel()->columnEditable(2));

        // the right row is shown, but the code is taken only from the list
        QVERIFY(!use->isEnabled());
        QTest::keyClick(p.control<QLineEdit>("EditDescr"), Qt::Key_Return);
        QTRY_VERIFY(grid->hasFocus());
        QVERIFY(use->isEnabled());

        // Esc closes without copying
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(!p.dm2->DCB->active());
        QVERIFY(p.form->isVisible());
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        QVERIFY(p.control<DBEdit>("DBEdit2")->isEnabled()); // edit mode, as the lookup leaves it
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);

        // the next opening moves to the name again and starts without the code button
        openDcbLookup(p);
        QCOMPARE(p.dm2->DCB->fieldByName(QStringLiteral("DESCRICAO")).asString(), nearest);
        QVERIFY(!use->isEnabled());
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void dcbLookupTypingInTheGrid_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("\"Descrição\" searches again") << 0;
        QTest::newRow("\"Grupo\" edits the cell") << 2;
    }
    void dcbLookupTypingInTheGrid()
    {
        QFETCH(int, column);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        QVERIFY(!p.select(QStringLiteral("Cafeina")).isEmpty());
        auto* grid = p.control<DBGrid>("DBGrid1");
        auto* search = p.control<QLineEdit>("EditDescr");
        ClientDataSet* dcb = p.dm2->DCB;
        openDcbLookup(p);
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_VERIFY(grid->hasFocus());
        grid->setCurrentColumn(column);

        QTest::keyClick(grid, 'M');
        if (column == 0) {
            // the letter becomes the whole search text, the caret after it
            QCOMPARE(search->text(), QStringLiteral("M"));
            QTRY_VERIFY(search->hasFocus());
            QCOMPARE(search->cursorPosition(), 1);
            QVERIFY(!search->hasSelectedText());
            QCOMPARE(dcb->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Melatonina"));
            QTest::keyClicks(search, QStringLiteral("et"));
            QCOMPARE(dcb->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Metformina"));
            QCOMPARE(dcb->state(), ClientDataSet::State::Browse);
        } else {
            QCOMPARE(search->text(), QStringLiteral("Cafeina"));
            QVERIFY(grid->cellEditor());
            QTest::keyClicks(grid->cellEditor(), QStringLiteral("ais"));
            QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
            QCOMPARE(dcb->fieldByName(QStringLiteral("GRUPO")).asString(), QStringLiteral("Mais"));
        }
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void dcbCodeIsCopiedAndSaved_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused by the database") << true;
    }
    void dcbCodeIsCopiedAndSaved()
    {
        QFETCH(bool, refused);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        if (refused)
            refuseMaterialChanges(p.db);
        const QString code = p.select(QStringLiteral("Ibuprofeno"));
        auto* grid = p.control<DBGrid>("DBGrid1");
        const QString reference =
            QStringLiteral("select GRUPO || '|' || UNIDADE || '|' || cast(DOSEMIN as varchar(30)) || '|' || "
                           "cast(FC as varchar(30)) from DCB where DCB = '04766'");
        const QString before = p.db.scalar(reference).toString();

        openDcbLookup(p);
        QTest::keyClick(p.control<QLineEdit>("EditDescr"), Qt::Key_Return);
        QTRY_VERIFY(grid->hasFocus());
        // values typed into the reference rows stay on screen only
        for (int c : {2, 3, 4, 6}) {
            grid->setCurrentColumn(c);
            QTest::keyClick(grid, Qt::Key_9);
            QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        }
        QTest::keyClick(grid, Qt::Key_Down); // the row is left: its changes posted to the list
        QCOMPARE(p.dm2->DCB->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                 QStringLiteral("Melatonina"));
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(p.dm2->DCB->fieldByName(QStringLiteral("GRUPO")).asString(), QStringLiteral("9"));
        const QString dcbCode = p.dm2->DCB->fieldByName(QStringLiteral("DCB")).asString();
        QCOMPARE(dcbCode, QStringLiteral("04766"));

        QTest::mouseClick(p.control<QPushButton>("BitBtn4"), Qt::LeftButton);
        QVERIFY(!p.control<QFrame>("PainelDCB")->isVisible());
        QVERIFY(!p.dm2->DCB->active());
        QCOMPARE(SideButtons::locked(*p.form).size(), 0);
        QVERIFY(p.control<DBEdit>("DBEdit2")->isEnabled()); // edit mode, as the lookup leaves it
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("DCB")).asString(), dcbCode);
        if (refused) {
            // the database's reason, then the register's own message; the
            // copied code stays in the record being edited
            QCOMPARE(p.boxes.texts().size(), 2);
            QVERIFY(p.boxes.texts().first().contains(QStringLiteral("Registro recusado pelo servidor")));
            QCOMPARE(p.boxes.last(),
                     QStringLiteral("Não foi possível salvar Código DCB no Cadastro de DM.Componentes."));
            QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Edit);
            QCOMPARE(p.db.material("DCB", code), QString());
        } else {
            QVERIFY2(p.boxes.shown().isEmpty(), qPrintable(p.boxes.texts().join(QLatin1Char('|'))));
            QCOMPARE(p.db.material("DCB", code), dcbCode);
            QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        }
        QCOMPARE(p.db.scalar(reference).toString(), before);

        // the next opening reads the list afresh, without what was typed
        openDcbLookup(p);
        QVERIFY(p.dm2->DCB->locate(QStringLiteral("DCB"), dcbCode));
        QCOMPARE(p.dm2->DCB->fieldByName(QStringLiteral("GRUPO")).asString(), QStringLiteral("Hormonio"));
    }

    void emptyReferenceCopiesNothing()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.db.execute(QStringLiteral("delete from DCB"));
        const QString code = p.select(QStringLiteral("Cafeina"));
        openDcbLookup(p);
        QTest::keyClick(p.control<QLineEdit>("EditDescr"), Qt::Key_Return);
        QTRY_VERIFY(p.control<QPushButton>("BitBtn4")->isEnabled());
        QTest::mouseClick(p.control<QPushButton>("BitBtn4"), Qt::LeftButton);
        QVERIFY(!p.control<QFrame>("PainelDCB")->isVisible());
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("DCB")).asString(), QStringLiteral("01542"));
        QCOMPARE(p.db.material("DCB", code), QStringLiteral("01542"));
        QVERIFY(p.boxes.shown().isEmpty());
    }
};

QTEST_MAIN(TestRecordPanels)
#include "tst_recordpanels.moc"
