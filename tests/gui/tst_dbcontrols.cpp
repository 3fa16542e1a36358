#include "BoundControlFixture.h"
#include "data/ClientDataSet.h"
#include "data/SqlConnection.h"
#include "dbcontrols/DBComboBox.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBGrid.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBNavigator.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSetModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString kMaterials =
    QStringLiteral("select CODIGO, COMPONENTE, TIPORECEITA from COMPONEN where GRUPO = 'MP' order by CODIGO");
const QString kRecipeTypes = QStringLiteral("select CODIGO, DESCRICAO from TIPOREC order by DESCRICAO");
const QString kSynonyms = QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO order by APELIDO");
const QString kItems = QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE from ITENSASS "
                                      "where CODIGOCOMP = 'CTL' order by SUBSTANCIA");

} // namespace

class TestDBControls : public QObject, private BoundControlFixture {
    Q_OBJECT

    std::unique_ptr<DataSetChain> list;

    void openChain(const QString& sql, const QStringList& keys)
    {
        chain = std::make_unique<DataSetChain>(con.get(), sql, keys);
        chain->data->open();
    }

    // A shown window holding the given control and an unbound editor.
    template <class Control> Control* show(Control* control)
    {
        holdInWindow(control);
        if (!window->showActive())
            qFatal("the test window did not become active");
        return control;
    }

private slots:
    void init() { setUp(); }

    void cleanup()
    {
        QVERIFY(boxes->answersUsed());
        window.reset();
        list.reset();
        tearDown();
    }

    void controlsOutliveWhatTheyAreBoundTo_data()
    {
        QTest::addColumn<bool>("sourceGoes"); // otherwise the dataset goes

        QTest::newRow("data source deleted") << true;
        QTest::newRow("dataset deleted") << false;
    }

    void controlsOutliveWhatTheyAreBoundTo()
    {
        QFETCH(bool, sourceGoes);
        db->execute(QStringLiteral("update COMPONEN set TIPORECEITA = '2' where CODIGO = "
                                   "(select min(CODIGO) from COMPONEN where GRUPO = 'MP')"));
        openChain(kMaterials, {"CODIGO"});
        list = std::make_unique<DataSetChain>(con.get(), kRecipeTypes, QStringList{"CODIGO"});
        list->data->open();

        auto* panel = show(new QWidget);
        auto* layout = new QVBoxLayout(panel);
        auto* edit = new DBEdit;
        auto* combo = new DBComboBox;
        auto* memo = new DBMemo;
        auto* label = new DBText;
        auto* lookup = new DBLookupComboBox;
        auto* navigator = new DBNavigator;
        auto* grid = new DBGrid;
        for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, memo, label, lookup, navigator, grid})
            layout->addWidget(w);
        DataSource* source = chain->source.get();
        edit->setDataSource(source);
        edit->setDataField(QStringLiteral("COMPONENTE"));
        combo->setDataSource(source);
        combo->setDataField(QStringLiteral("COMPONENTE"));
        memo->setDataSource(source);
        memo->setDataField(QStringLiteral("COMPONENTE"));
        label->setDataSource(source);
        label->setDataField(QStringLiteral("CODIGO"));
        lookup->setDataSource(source);
        lookup->setDataField(QStringLiteral("TIPORECEITA"));
        lookup->setListSource(list->source.get(), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
        navigator->setDataSource(source);
        grid->setDataSource(source);

        const QString name = field(ds(), "COMPONENTE");
        QVERIFY(!name.isEmpty());
        QCOMPARE(edit->text(), name);
        QCOMPARE(combo->text(), name);
        QCOMPARE(memo->text(), name);
        QCOMPARE(label->text(), field(ds(), "CODIGO"));
        QVERIFY(lookup->count() > 0);
        QCOMPARE(lookup->currentData().toString(), QStringLiteral("2"));
        QVERIFY(navigator->button(DBNavigator::Next)->isEnabled());
        QCOMPARE(grid->model()->rowCount(), ds()->recordCount());

        if (sourceGoes) {
            chain->source.reset();
            list->source.reset();
        } else {
            chain->data.reset();
            list->data.reset();
        }
        QCOMPARE(edit->text(), QString());
        QCOMPARE(combo->text(), QString());
        QCOMPARE(memo->text(), QString());
        QCOMPARE(label->text(), QString());
        QCOMPARE(lookup->count(), 0);
        for (int b = 0; b < DBNavigator::Count; ++b)
            QVERIFY(!navigator->button(DBNavigator::Button(b))->isEnabled());
        QCOMPARE(grid->model()->rowCount(), 0);

        // The user goes on: nothing happens, nothing is reported.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("xy"));
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        navigator->click(DBNavigator::Next);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_A);
        QTest::keyClick(grid, Qt::Key_Down);
        QVERIFY(!grid->cellEditor());
        QCOMPARE(boxes->texts(), QStringList());
    }

    void aDeletedControlIsNotAskedForItsText_data()
    {
        QTest::addColumn<bool>("grid"); // otherwise an editor

        QTest::newRow("editor") << false;
        QTest::newRow("grid with its cell editor open") << true;
    }

    void aDeletedControlIsNotAskedForItsText()
    {
        QFETCH(bool, grid);
        openChain(kSynonyms, {"APELIDO"});
        const QString codigo = field(ds(), "CODIGO");
        QWidget* control = nullptr;
        if (grid) {
            auto* g = show(new DBGrid);
            g->setDataSource(chain->source.get());
            g->setCurrentColumn(1);
            g->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(g, QStringLiteral("ZQ"));
            QVERIFY(g->cellEditor());
            control = g;
        } else {
            auto* e = show(new DBEdit);
            e->setDataSource(chain->source.get());
            e->setDataField(QStringLiteral("CODIGO"));
            e->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(e, QStringLiteral("ZQ"));
            control = e;
        }
        QCOMPARE(ds()->state(), ClientDataSet::State::Edit);
        QCOMPARE(field(ds(), "CODIGO"), codigo); // the text is still in the control

        delete control;
        ds()->post();
        QCOMPARE(field(ds(), "CODIGO"), codigo);
        QCOMPARE(boxes->texts(), QStringList());
    }

    void editingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<bool>("manyLines");

        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << true << true;
        QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << true << true;
        QTest::newRow("space") << int(Qt::Key_Space) << none << " " << true << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << true << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "\x7f" << true << true;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "\x16" << true << true;
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << true << true;
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << "\x18" << true << true;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "\x1a" << true << true;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "\x03" << false << false;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << "\x01" << false << false;
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "f" << false << false;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << false << false;
        QTest::newRow("F2") << int(Qt::Key_F2) << none << "" << false << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << "\x1b" << false << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << false << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << false << true;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << ctrl << "\r" << false << false;
    }

    void editingKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, oneLine);
        QFETCH(bool, manyLines);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(DataLink::isEditingKey(&event, DataLink::Lines::One), oneLine);
        QCOMPARE(DataLink::isEditingKey(&event, DataLink::Lines::Many), manyLines);
    }

    void keysIntoBrowsedControlsStartAnEdit_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("edits");

        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("edit, letter") << "edit" << int(Qt::Key_X) << none << true;
        QTest::newRow("edit, Ctrl+Z") << "edit" << int(Qt::Key_Z) << ctrl << true;
        QTest::newRow("edit, Left") << "edit" << int(Qt::Key_Left) << none << false;
        QTest::newRow("edit, Enter") << "edit" << int(Qt::Key_Return) << none << false;
        QTest::newRow("read-only edit, letter") << "read-only edit" << int(Qt::Key_X) << none << false;
        QTest::newRow("combo, letter") << "combo" << int(Qt::Key_X) << none << true;
        QTest::newRow("combo, Delete") << "combo" << int(Qt::Key_Delete) << none << true;
        QTest::newRow("combo, Ctrl+Z") << "combo" << int(Qt::Key_Z) << ctrl << true;
        QTest::newRow("combo, Ctrl+C") << "combo" << int(Qt::Key_C) << ctrl << false;
        QTest::newRow("list-only combo, letter") << "list-only combo" << int(Qt::Key_X) << none << false;
        QTest::newRow("memo, Enter") << "memo" << int(Qt::Key_Return) << none << true;
        QTest::newRow("memo, Ctrl+Z") << "memo" << int(Qt::Key_Z) << ctrl << true;
        QTest::newRow("memo, Ctrl+A") << "memo" << int(Qt::Key_A) << ctrl << false;
        QTest::newRow("read-only memo, letter") << "read-only memo" << int(Qt::Key_X) << none << false;
    }

    void keysIntoBrowsedControlsStartAnEdit()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, edits);
        openChain(kSynonyms, {"APELIDO"});
        const QString before = field(ds(), "CODIGO");
        QWidget* target = nullptr;
        if (control.endsWith(QLatin1String("edit"))) {
            auto* edit = show(new DBEdit);
            edit->setDataSource(chain->source.get());
            edit->setDataField(QStringLiteral("CODIGO"));
            edit->setReadOnly(control.startsWith(QLatin1String("read-only")));
            target = edit;
        } else if (control.endsWith(QLatin1String("combo"))) {
            auto* combo = show(new DBComboBox);
            combo->setDataSource(chain->source.get());
            combo->setDataField(QStringLiteral("CODIGO"));
            combo->setListOnly(control.startsWith(QLatin1String("list-only")));
            target = combo;
        } else {
            auto* memo = show(new DBMemo);
            memo->setDataSource(chain->source.get());
            memo->setDataField(QStringLiteral("CODIGO"));
            memo->setReadOnly(control.startsWith(QLatin1String("read-only")));
            target = memo;
        }
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());

        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ds()->state(), edits ? ClientDataSet::State::Edit : ClientDataSet::State::Browse);
        if (!edits) {
            other->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(other->hasFocus());
            QCOMPARE(field(ds(), "CODIGO"), before);
        }
        QCOMPARE(boxes->texts(), QStringList());
    }

    void leavingWritesTheTextOrTakesTheFocusBack()
    {
        db->execute(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE) "
                                   "values ('Alfa', 'CTL', 2.5)"));
        openChain(kItems, {"SUBSTANCIA", "CODIGOCOMP"});
        ds()->setDisplayFormat(QStringLiteral("QUANTIDADE"), QStringLiteral("0.00"));
        auto* edit = show(new DBEdit);
        edit->setDataSource(chain->source.get());
        edit->setDataField(QStringLiteral("QUANTIDADE"));
        QSignalSpy entered(edit, &DBEdit::entered);
        QSignalSpy exited(edit, &DBEdit::exited);
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("2,50")); // the display format outside

        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(entered.size(), 1);
        QCOMPARE(edit->text(), QStringLiteral("2,5")); // the full value inside, selected
        QCOMPARE(edit->selectedText(), QStringLiteral("2,5"));

        // A text the row refuses: reported, and the user stays.
        QTest::keyClicks(edit, QStringLiteral("abc"));
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(boxes->texts(), QStringList{"'abc' is not a valid floating point value"});
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("abc"));
        QCOMPARE(exited.size(), 0);
        QCOMPARE(entered.size(), 1);

        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("3,7"));
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(exited.size(), 1);
        QCOMPARE(ds()->fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), 3.7);
        QCOMPARE(edit->text(), QStringLiteral("3,70"));

        // A menu or a message box taking the focus for a while: no leave, no entry.
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(entered.size(), 2);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("4"));
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(edit, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &in);
        QCOMPARE(ds()->fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), 3.7);
        QCOMPARE(exited.size(), 1);
        QCOMPARE(entered.size(), 2);

        // A leave rule that sends the focus back: the control is left once
        // and not entered again.
        connect(edit, &DBEdit::exited, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(exited.size(), 2);
        QCOMPARE(entered.size(), 2);
        QCOMPARE(ds()->fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), 4.0);
        QCOMPARE(boxes->texts().size(), 1);
    }

    void modelFollowsItsDataSource()
    {
        chain = std::make_unique<DataSetChain>(con.get(), kSynonyms, QStringList{"APELIDO"});
        DataSetModel model;
        model.setDataSource(chain->source.get());
        QCOMPARE(model.rowCount(), 0);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(&model, &DataSetModel::currentRecordChanged);
        QSignalSpy values(&model, &DataSetModel::currentValueChanged);

        ds()->open();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), ds()->recordCount());
        QCOMPARE(model.columnCount(), 3);

        ds()->moveTo(3);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(model.currentRow(), 2);

        const int count = model.rowCount();
        ds()->insert();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 2);
        QCOMPARE(model.rowCount(), count + 1);

        changed.clear();
        ds()->fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("X1"));
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.first().at(0).toInt(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>(), model.index(2, 1));
        QCOMPARE(changed.first().at(1).value<QModelIndex>(), model.index(2, 1));
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("X1"));

        ds()->cancel();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 2);
        QCOMPARE(model.rowCount(), count);

        ds()->close();
        QCOMPARE(model.rowCount(), 0);
    }

    void modelWritesTheCurrentRecordAndPostsOnMove()
    {
        openChain(kSynonyms, {"APELIDO"});
        DataSetModel model;
        model.setDataSource(chain->source.get());
        ds()->moveTo(2);
        const QString apelido = field(ds(), "APELIDO");

        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("ZQ"))); // not the current record
        QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
        model.setEditable(false);
        QVERIFY(!model.setData(model.index(1, 1), QStringLiteral("ZQ")));
        model.setEditable(true);
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("ZQ")));
        QCOMPARE(ds()->state(), ClientDataSet::State::Edit); // an implicit Edit
        QCOMPARE(field(ds(), "CODIGO"), QStringLiteral("ZQ"));

        QCOMPARE(model.moveToRow(4), 4);
        QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
        QCOMPARE(ds()->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select CODIGO from SINONIMO where APELIDO = ?"), {apelido}).toString(),
            QStringLiteral("ZQ"));

        // A record being edited is deleted, not only its change.
        const int count = model.rowCount();
        const QString deleted = field(ds(), "APELIDO");
        QVERIFY(model.setData(model.index(4, 1), QStringLiteral("QQ")));
        model.deleteRecord();
        QCOMPARE(model.rowCount(), count - 1);
        QCOMPARE(ds()->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO = ?"), {deleted}).toInt(),
            0);
    }

    void modelDropsUntouchedNewRows()
    {
        openChain(kSynonyms, {"APELIDO"});
        DataSetModel model;
        model.setDataSource(chain->source.get());
        const int count = model.rowCount();
        ds()->moveTo(4);
        const QString fourth = field(ds(), "APELIDO");
        ds()->moveTo(3);

        model.insertRecord(); // row 2; the fourth record is row 4 now
        QCOMPARE(model.rowCount(), count + 1);
        QCOMPARE(model.moveToRow(4), 3);
        QCOMPARE(field(ds(), "APELIDO"), fourth);
        QCOMPARE(model.rowCount(), count);

        // One blank row at a time at the end: the insert rules run once.
        int inserts = 0;
        ds()->afterInsert = [&](ClientDataSet&) { ++inserts; };
        model.appendRecord();
        model.appendRecord();
        QCOMPARE(inserts, 1);
        QCOMPARE(model.rowCount(), count + 1);
        QCOMPARE(model.currentRow(), count);
        model.dropUntouchedRecord();
        QCOMPARE(model.rowCount(), count);
        QCOMPARE(ds()->state(), ClientDataSet::State::Browse);

        // A new row with something typed stays, and a refused post keeps it.
        model.appendRecord();
        model.setCurrentText(1, QStringLiteral("000002"));
        model.dropUntouchedRecord();
        QCOMPARE(model.rowCount(), count + 1);
        QString refusal;
        try {
            model.moveToRow(0);
        } catch (const std::exception& e) {
            refusal = QString::fromUtf8(e.what());
        }
        QCOMPARE(refusal, QStringLiteral("Field 'APELIDO' must have a value"));
        QCOMPARE(ds()->state(), ClientDataSet::State::Insert);
        QCOMPARE(model.currentRow(), count);
    }

    void memoKeepsTheLineEndsItRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Windows line ends") << "Dose\r\nUso"
                                           << "Dose\r\nUso\r\nNovo";
        QTest::newRow("LF line ends") << "Dose\nUso"
                                      << "Dose\nUso\nNovo";
        QTest::newRow("one line") << "Dose"
                                  << "Dose\nNovo";
    }

    void memoKeepsTheLineEndsItRead()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        db->execute(QStringLiteral("update COMPONEN set FICHATECNICA = ? where GRUPO = 'MP'"), {stored});
        openChain(
            QStringLiteral("select CODIGO, FICHATECNICA from COMPONEN where GRUPO = 'MP' order by CODIGO"),
            {"CODIGO"});
        auto* memo = show(new DBMemo);
        memo->setDataSource(chain->source.get());
        memo->setDataField(QStringLiteral("FICHATECNICA"));
        QCOMPARE(memo->toPlainText().contains(QLatin1Char('\r')), false);

        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("Novo"));
        ds()->post();
        ds()->applyUpdates(-1);
        const QString code = field(ds(), "CODIGO");
        QCOMPARE(db->scalar(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?"), {code})
                     .toString(),
                 expected);
    }

    void aPostAsksForTheTextBeingTyped()
    {
        db->execute(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE) "
                                   "values ('Alfa', 'CTL', 2.5)"));
        openChain(kItems, {"SUBSTANCIA", "CODIGOCOMP"});
        DataSetModel model;
        model.setDataSource(chain->source.get());
        QString typed = QStringLiteral("7,25");
        model.setPendingTextWriter([&] { model.setCurrentText(2, typed); });

        ds()->edit();
        ds()->post();
        QCOMPARE(ds()->fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), 7.25);

        // A text the row refuses stops the post.
        typed = QStringLiteral("abc");
        ds()->edit();
        QVERIFY_THROWS_EXCEPTION(std::exception, ds()->post());
        QCOMPARE(ds()->state(), ClientDataSet::State::Edit);
    }
};

QTEST_MAIN(TestDBControls)
#include "tst_dbcontrols.moc"
