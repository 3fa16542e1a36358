#include "BoundControlFixture.h"
#include "Keyboard.h"
#include "data/ClientDataSet.h"
#include "data/SqlConnection.h"
#include "dbcontrols/DBGrid.h"
#include "platform/AppError.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

const QString kSynonyms = QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO order by APELIDO");
// The items the test adds, apart from the demo catalogue's.
const QString kItems = QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, APLICARSOBRE "
                                      "from ITENSASS where CODIGOCOMP = 'GRADE' order by SUBSTANCIA");

} // namespace

class TestDBGrid : public QObject, private BoundControlFixture {
    Q_OBJECT

    DBGrid* grid = nullptr;

    // The grid on the synonyms (or the given command), in a shown window,
    // with the focus.
    void openGrid(const QString& sql = kSynonyms, const QStringList& keys = {"APELIDO"})
    {
        chain = std::make_unique<DataSetChain>(con.get(), sql, keys);
        grid = new DBGrid;
        holdInWindow(grid);
        window->resize(640, 480);
        grid->setDataSource(chain->source.get());
        chain->data->open();
        QVERIFY(window->showActive());
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
    }

    void click(int row, int column)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    void verifyInStep()
    {
        QCOMPARE(grid->model()->rowCount(), ds()->recordCount());
        QCOMPARE(grid->currentIndex().row(), ds()->currentIndex());
    }

    // A few associated items to edit numbers and pick lists on.
    void addItems()
    {
        const char* names[] = {"Alfa", "Beta", "Gama"};
        for (int i = 0; i < 3; ++i)
            db->execute(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, "
                                       "APLICARSOBRE) values (?, 'GRADE', ?, 'Tudo')"),
                        {QString::fromLatin1(names[i]), 12.5 * (i + 1)});
    }

private slots:
    void init() { setUp(); }

    void cleanup()
    {
        QVERIFY(boxes->answersUsed());
        if (grid) {
            // The hooks of a test see its local variables.
            grid->keyPressHook = nullptr;
            grid->rowStyle = nullptr;
            disconnect(grid, nullptr, this, nullptr);
        }
        window.reset();
        grid = nullptr;
        tearDown();
    }

    void showsTheRowsWithTheirDisplayText()
    {
        addItems();
        openGrid(kItems, {"SUBSTANCIA", "CODIGOCOMP"});
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("QUANTIDADE"));
        QCOMPARE(grid->model()->rowCount(), 3);

        ds()->setDisplayFormat(QStringLiteral("QUANTIDADE"), QStringLiteral("0.00"));
        grid->addColumn(QStringLiteral("substancia"), QStringLiteral("Substância"), 396);
        grid->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral(" % "), 60, Qt::AlignRight);
        grid->addColumn(QStringLiteral("APLICARSOBRE"), QString(), 120);
        grid->setColumnVisible(2, false);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Substância"));
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("APLICARSOBRE"));
        QCOMPARE(grid->columnWidth(0), 396);
        QCOMPARE(grid->columnWidth(1), 60);
        QVERIFY(grid->isColumnHidden(2));
        QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("Beta"));
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("25,00"));
        QCOMPARE(grid->model()->index(1, 1).data(Qt::EditRole).toString(), QStringLiteral("25"));
        QVERIFY(Qt::Alignment(grid->model()->index(1, 1).data(Qt::TextAlignmentRole).toInt()) &
                Qt::AlignRight);

        // Re-reading keeps the configured columns and what they show.
        ds()->close();
        QCOMPARE(grid->model()->rowCount(), 0);
        ds()->open();
        QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("37,50"));
        QVERIFY(grid->isColumnHidden(2));
    }

    void currentRowFollowsTheDataSet_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("scrolls"); // scroll events the move fires

        QTest::newRow("click") << "click" << 5 << 6 << 1;
        QTest::newRow("click the current row") << "click" << 0 << 1 << 0;
        QTest::newRow("Down key") << "key" << int(Qt::Key_Down) << 2 << 1;
        QTest::newRow("Page Down key") << "key" << int(Qt::Key_PageDown) << -1 << 1;
        QTest::newRow("dataset moveTo") << "moveTo" << 10 << 10 << 1;
        QTest::newRow("dataset last") << "last" << 0 << -1 << 1;
        QTest::newRow("dataset refresh keeps the ordinal") << "refresh" << 7 << 7 << 1;
        QTest::newRow("dataset deletes the current record") << "remove" << 4 << 4 << 2;
        QTest::newRow("dataset reopened") << "reopen" << 9 << 1 << 2;
    }

    void currentRowFollowsTheDataSet()
    {
        QFETCH(QString, action);
        QFETCH(int, argument);
        QFETCH(int, recNo);
        QFETCH(int, scrolls);
        openGrid();
        int scrolled = 0;
        ds()->afterScroll = [&](ClientDataSet&) { ++scrolled; };
        if (action == QLatin1String("click")) {
            click(argument, 1);
            QCOMPARE(grid->currentColumn(), 1);
        } else if (action == QLatin1String("key")) {
            key(argument);
        } else if (action == QLatin1String("moveTo")) {
            ds()->moveTo(argument);
        } else if (action == QLatin1String("last")) {
            ds()->last();
        } else if (action == QLatin1String("refresh")) {
            ds()->moveTo(argument);
            ds()->refresh();
        } else if (action == QLatin1String("remove")) {
            ds()->moveTo(argument);
            ds()->remove();
        } else if (action == QLatin1String("reopen")) {
            ds()->moveTo(argument);
            ds()->close();
            ds()->open();
        }
        if (recNo == -1)
            QVERIFY(ds()->recNo() > 2);
        else
            QCOMPARE(ds()->recNo(), recNo);
        QCOMPARE(scrolled, scrolls);
        verifyInStep();
        const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first(), grid->currentIndex());
    }

    void typedTextReachesTheRecord_data()
    {
        QTest::addColumn<int>("leaveKey"); // 0: a click on the fifth row
        QTest::addColumn<bool>("posted");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("column");

        QTest::newRow("Enter") << int(Qt::Key_Return) << false << 2 << 1;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << false << 2 << 2;
        QTest::newRow("Down") << int(Qt::Key_Down) << true << 3 << 1;
        QTest::newRow("Up") << int(Qt::Key_Up) << true << 1 << 1;
        QTest::newRow("click") << 0 << true << 5 << 0;
    }

    void typedTextReachesTheRecord()
    {
        QFETCH(int, leaveKey);
        QFETCH(bool, posted);
        QFETCH(int, recNo);
        QFETCH(int, column);
        openGrid();
        QStringList events;
        ds()->beforeEdit = [&](ClientDataSet&) { events << QStringLiteral("BeforeEdit"); };
        ds()->beforePost = [&](ClientDataSet&) { events << QStringLiteral("BeforePost"); };
        click(1, 1);
        const QString apelido = field(ds(), "APELIDO");
        const QString codigo = field(ds(), "CODIGO");

        type(QStringLiteral("ZQ"));
        QCOMPARE(events, QStringList{"BeforeEdit"});
        QCOMPARE(ds()->state(), ClientDataSet::State::Edit);
        auto* editor = qobject_cast<QLineEdit*>(grid->cellEditor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("ZQ")); // the first key replaced the old value
        QCOMPARE(field(ds(), "CODIGO"), codigo);        // still only in the editor

        if (leaveKey)
            key(leaveKey);
        else
            click(4, 0);
        QVERIFY(!grid->cellEditor());
        QCOMPARE(ds()->recNo(), recNo);
        QCOMPARE(grid->currentColumn(), column);
        verifyInStep();
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("ZQ"));
        QCOMPARE(ds()->state(), posted ? ClientDataSet::State::Browse : ClientDataSet::State::Edit);
        QCOMPARE(events.size(), posted ? 2 : 1);
        if (!posted) {
            key(Qt::Key_Down); // moving to another row posts
            QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
        }
        QCOMPARE(ds()->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select CODIGO from SINONIMO where APELIDO = ?"), {apelido}).toString(),
            QStringLiteral("ZQ"));
    }

    void escClosesTheEditorThenDiscardsTheEdit()
    {
        openGrid();
        click(2, 2);
        const QString grupo = field(ds(), "GRUPO");
        key(Qt::Key_F2);
        QVERIFY(grid->cellEditor());
        QCOMPARE(qobject_cast<QLineEdit*>(grid->cellEditor())->text(), grupo);
        type(QStringLiteral("X"));
        key(Qt::Key_Escape);
        QVERIFY(!grid->cellEditor());
        QCOMPARE(ds()->state(), ClientDataSet::State::Edit);
        QCOMPARE(field(ds(), "GRUPO"), grupo);

        type(QStringLiteral("Y"));
        key(Qt::Key_Enter);
        QCOMPARE(field(ds(), "GRUPO"), QStringLiteral("Y"));
        key(Qt::Key_Escape);
        QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
        QCOMPARE(field(ds(), "GRUPO"), grupo);
        QCOMPARE(grid->model()->index(2, 2).data().toString(), grupo);
        QVERIFY(grid->hasFocus());
    }

    void refusedTextKeepsTheCellInEdit()
    {
        addItems();
        openGrid(kItems, {"SUBSTANCIA", "CODIGOCOMP"});
        click(1, 2);
        type(QStringLiteral("abc"));
        key(Qt::Key_Enter);
        QCOMPARE(boxes->texts(), QStringList{"'abc' is not a valid floating point value"});
        QVERIFY(grid->cellEditor());
        QCOMPARE(qobject_cast<QLineEdit*>(grid->cellEditor())->text(), QStringLiteral("abc"));

        // Neither another row nor another column takes a refused text.
        key(Qt::Key_Down);
        click(1, 0);
        QCOMPARE(boxes->texts().size(), 3);
        QCOMPARE(ds()->recNo(), 2);
        QCOMPARE(grid->currentColumn(), 2);
        QVERIFY(grid->cellEditor());

        qobject_cast<QLineEdit*>(grid->cellEditor())->selectAll();
        type(QStringLiteral("2,5"));
        key(Qt::Key_Down);
        QCOMPARE(ds()->recNo(), 3);
        QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("2,5"));
        QCOMPARE(ds()->applyUpdates(-1), 0);
        QCOMPARE(db->scalar(QStringLiteral("select QUANTIDADE from ITENSASS where SUBSTANCIA = "
                                           "'Beta' and CODIGOCOMP = 'GRADE'"))
                     .toDouble(),
                 2.5);
    }

    void theCellEditorFollowsTheRecord_data()
    {
        QTest::addColumn<QString>("change"); // made to the record while its cell is being typed in
        QTest::addColumn<QString>("codigo"); // in the record afterwards; empty: the value read
        QTest::addColumn<bool>("open");      // the cell editor stays open

        QTest::newRow("a rule sets the column") << "rule"
                                                << "REGRA" << true;
        QTest::newRow("posted elsewhere") << "post"
                                          << "ZQ" << false;
        QTest::newRow("cancelled elsewhere") << "cancel"
                                             << "" << false;
    }

    void theCellEditorFollowsTheRecord()
    {
        QFETCH(QString, change);
        QFETCH(QString, codigo);
        QFETCH(bool, open);
        openGrid();
        click(1, 1);
        if (codigo.isEmpty())
            codigo = field(ds(), "CODIGO");
        type(QStringLiteral("ZQ"));
        QVERIFY(grid->cellEditor());

        if (change == QLatin1String("rule"))
            ds()->fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("REGRA"));
        else if (change == QLatin1String("post"))
            ds()->post(); // the text being typed goes in first
        else
            ds()->cancel();
        QCOMPARE(bool(grid->cellEditor()), open);
        QCOMPARE(field(ds(), "CODIGO"), codigo);
        if (open) {
            QCOMPARE(qobject_cast<QLineEdit*>(grid->cellEditor())->text(), codigo);
            key(Qt::Key_Down); // the rule's value is the one posted
            QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
            ds()->prior();
            QCOMPARE(field(ds(), "CODIGO"), codigo);
        }
        verifyInStep();
    }

    void refusedPostKeepsTheRow()
    {
        openGrid();
        ds()->last();
        const int count = ds()->recordCount();
        key(Qt::Key_Down);
        grid->setCurrentColumn(1);
        type(QStringLiteral("000002"));
        key(Qt::Key_Up);
        QCOMPARE(boxes->texts(), QStringList{"Field 'APELIDO' must have a value"});
        QCOMPARE(ds()->state(), ClientDataSet::State::Insert);
        QCOMPARE(ds()->recNo(), count + 1);
        verifyInStep();
    }

    void downPastTheLastRowOrInsertAddsARow_data()
    {
        QTest::addColumn<int>("keyPressed");
        QTest::addColumn<int>("from");   // row of the cursor; -1: the last
        QTest::addColumn<int>("column"); // column of the cursor
        QTest::addColumn<int>("at");     // where the new row goes
        QTest::addColumn<QString>("typed");

        QTest::newRow("Down, Esc") << int(Qt::Key_Down) << -1 << 0 << -1 << QString();
        QTest::newRow("Down, typed, Up") << int(Qt::Key_Down) << -1 << 0 << -1 << "AAA NOVO";
        QTest::newRow("Tab past the last cell, Esc") << int(Qt::Key_Tab) << -1 << 2 << -1 << QString();
        QTest::newRow("Insert, Esc") << int(Qt::Key_Insert) << 3 << 0 << 3 << QString();
        QTest::newRow("Insert, typed, Up") << int(Qt::Key_Insert) << 3 << 0 << 3 << "AAA NOVO";
    }

    void downPastTheLastRowOrInsertAddsARow()
    {
        QFETCH(int, keyPressed);
        QFETCH(int, from);
        QFETCH(int, column);
        QFETCH(int, at);
        QFETCH(QString, typed);
        openGrid();
        const int count = ds()->recordCount();
        if (from < 0)
            from = at = count - 1;
        click(from, column);
        const QString before = field(ds(), "APELIDO");

        key(keyPressed);
        const bool appended = keyPressed != Qt::Key_Insert;
        if (appended)
            ++at;
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(ds()->state(), ClientDataSet::State::Insert);
        QCOMPARE(ds()->recordCount(), count + 1);
        QCOMPARE(ds()->currentIndex(), at);
        verifyInStep();
        key(Qt::Key_Down); // the blank row is not repeated; Down leaves a row in the middle
        if (appended) {
            QCOMPARE(ds()->recordCount(), count + 1);
            QCOMPARE(ds()->currentIndex(), at);
        } else {
            // The untouched row is dropped and the cursor lands where Down aimed.
            QCOMPARE(ds()->recordCount(), count);
            QCOMPARE(field(ds(), "APELIDO"), before);
            key(Qt::Key_Insert);
        }

        if (typed.isEmpty()) {
            key(Qt::Key_Escape);
            QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
            QCOMPARE(ds()->recordCount(), count);
            QCOMPARE(field(ds(), "APELIDO"), before);
            verifyInStep();
            return;
        }
        type(typed);
        key(Qt::Key_Up);
        QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
        QCOMPARE(ds()->recordCount(), count + 1);
        verifyInStep();
        QCOMPARE(ds()->applyUpdates(-1), 0);
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from SINONIMO")).toInt(), count + 1);
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO = ?"), {typed}).toInt(),
            1);
    }

    void newRowLeftUntouchedIsDiscardedOnFocusLoss_data()
    {
        QTest::addColumn<QString>("before"); // what the user does in the new row
        QTest::addColumn<bool>("kept");

        QTest::newRow("nothing") << "" << false;
        QTest::newRow("editor opened, nothing typed") << "F2" << false;
        QTest::newRow("typed, editor still open") << "type" << true;
        QTest::newRow("typed and Enter") << "type Enter" << true;
    }

    void newRowLeftUntouchedIsDiscardedOnFocusLoss()
    {
        QFETCH(QString, before);
        QFETCH(bool, kept);
        openGrid();
        QSignalSpy entered(grid, &DBGrid::focusEntered);
        QSignalSpy left(grid, &DBGrid::focusLeft);
        const int count = ds()->recordCount();
        ds()->last();
        key(Qt::Key_Down);
        if (before.startsWith(QLatin1String("F2")))
            key(Qt::Key_F2);
        if (before.startsWith(QLatin1String("type")))
            type(QStringLiteral("W"));
        if (before.endsWith(QLatin1String("Enter")))
            key(Qt::Key_Enter);

        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(!grid->cellEditor());
        QCOMPARE(left.size(), 1);
        QCOMPARE(entered.size(), 0); // the cell editor is part of the grid
        if (kept) {
            QCOMPARE(ds()->state(), ClientDataSet::State::Insert);
            QCOMPARE(field(ds(), "APELIDO"), QStringLiteral("W"));
            QCOMPARE(ds()->recordCount(), count + 1);
        } else {
            QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
            QCOMPARE(ds()->recordCount(), count);
        }
        verifyInStep();
        grid->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(entered.size(), 1);
    }

    void ctrlDeleteAsksBeforeDeleting_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("editing"); // the record has a pending change

        QTest::newRow("OK") << true << false;
        QTest::newRow("Cancel") << false << false;
        QTest::newRow("OK while editing") << true << true;
        QTest::newRow("Cancel while editing") << false << true;
    }

    void ctrlDeleteAsksBeforeDeleting()
    {
        QFETCH(bool, answer);
        QFETCH(bool, editing);
        openGrid();
        const int count = ds()->recordCount();
        click(3, 2);
        const QString apelido = field(ds(), "APELIDO");
        if (editing)
            type(QStringLiteral("Q"));
        boxes->answer(answer);
        key(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().first().kind, RecordingMessageBoxes::Shown::Confirm);
        QCOMPARE(boxes->last(), QStringLiteral("Delete record?"));
        QVERIFY(!grid->cellEditor());
        QCOMPARE(ds()->recordCount(), answer ? count - 1 : count);
        verifyInStep();
        QCOMPARE(ds()->applyUpdates(-1), 0);
        QCOMPARE(
            db->scalar(QStringLiteral("select count(*) from SINONIMO where APELIDO = ?"), {apelido}).toInt(),
            answer ? 0 : 1);
    }

    void readOnlyGridsAndColumnsRefuseChanges_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("rowSelect");
        QTest::addColumn<bool>("deletes"); // Ctrl+Delete still asks and deletes

        QTest::newRow("read-only grid") << true << false << false;
        QTest::newRow("read-only row-select grid") << true << true << false;
        QTest::newRow("row-select grid") << false << true << true;
        QTest::newRow("read-only column") << false << false << true;
    }

    void readOnlyGridsAndColumnsRefuseChanges()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, rowSelect);
        QFETCH(bool, deletes);
        openGrid();
        grid->addColumn(QStringLiteral("APELIDO"), QString(), 0, Qt::AlignLeft, !readOnly && !rowSelect);
        grid->setReadOnly(readOnly);
        grid->setRowSelect(rowSelect);
        const int count = ds()->recordCount();
        ds()->last();

        type(QStringLiteral("X"));
        key(Qt::Key_F2);
        key(Qt::Key_Enter);
        if (readOnly || rowSelect) {
            key(Qt::Key_Down);
            key(Qt::Key_Insert);
        }
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->currentIndex()).center());
        QVERIFY(!grid->cellEditor());
        QCOMPARE(ds()->state(), ClientDataSet::State::Browse);
        QCOMPARE(ds()->recordCount(), count);
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 1);

        if (deletes)
            boxes->answer(true);
        key(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(boxes->texts(), deletes ? QStringList{"Delete record?"} : QStringList());
        QCOMPARE(ds()->recordCount(), deletes ? count - 1 : count);

        // Tab past the last cell leaves a grid that cannot add rows.
        if (readOnly || rowSelect) {
            ds()->last();
            grid->setCurrentColumn(grid->columnCount() - 1);
            key(Qt::Key_Tab);
            QTRY_VERIFY(other->hasFocus());
            QCOMPARE(ds()->recNo(), ds()->recordCount());
        }
    }

    void rowStyleSeesRecordNumbers()
    {
        openGrid();
        grid->setRowSelect(true);
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 3); // the whole current row
        const QColor tint(255, 255, 151);
        QMap<int, bool> seen; // record number: painted selected
        grid->rowStyle = [&](int recNo, bool selected, QStyleOptionViewItem& option) {
            seen[recNo] = seen.value(recNo) || selected;
            if (recNo % 2 == 0)
                option.backgroundBrush = tint;
        };
        const auto colourOf = [&](const QImage& image, int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 2));
            return QColor(image.pixel(cell.right() - 2, cell.center().y()));
        };

        QImage image = grid->viewport()->grab().toImage();
        QVERIFY(seen.contains(1) && seen.contains(2) && seen.contains(3));
        QVERIFY(seen.value(1));
        QVERIFY(!seen.value(2) && !seen.value(3));
        QVERIFY(colourOf(image, 0) != tint);
        QCOMPARE(colourOf(image, 1), tint);
        QVERIFY(colourOf(image, 2) != tint);

        // The tint follows the record, not the screen line.
        grid->verticalScrollBar()->setValue(1);
        image = grid->viewport()->grab().toImage();
        QCOMPARE(grid->rowAt(0), 1);
        QCOMPARE(colourOf(image, 1), tint);
        QVERIFY(colourOf(image, 2) != tint);
    }

    void pickListEditorOffersItemsAndTakesOtherText_data()
    {
        QTest::addColumn<int>("item"); // -1: typed
        QTest::addColumn<QString>("expected");

        QTest::newRow("second item") << 1 << "Componente";
        QTest::newRow("typed text") << -1 << "Metade";
    }

    void pickListEditorOffersItemsAndTakesOtherText()
    {
        QFETCH(int, item);
        QFETCH(QString, expected);
        addItems();
        openGrid(kItems, {"SUBSTANCIA", "CODIGOCOMP"});
        grid->addColumn(QStringLiteral("SUBSTANCIA"));
        grid->addColumn(QStringLiteral("APLICARSOBRE"), QStringLiteral("Aplicar % sobre"), 120, Qt::AlignLeft,
                        false, {"Tudo", "Componente"});
        click(0, 1);
        if (item >= 0)
            key(Qt::Key_F2);
        else
            type(expected);
        auto* combo = qobject_cast<QComboBox*>(grid->cellEditor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Tudo"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Componente"));
        if (item >= 0) {
            QCOMPARE(combo->currentText(), QStringLiteral("Tudo"));
            combo->setCurrentIndex(item);
        }
        key(Qt::Key_Enter);
        QCOMPARE(field(ds(), "APLICARSOBRE"), expected);
        key(Qt::Key_Down);
        QCOMPARE(ds()->applyUpdates(-1), 0);
        QCOMPARE(db->scalar(QStringLiteral("select APLICARSOBRE from ITENSASS where SUBSTANCIA = "
                                           "'Alfa' and CODIGOCOMP = 'GRADE'"))
                     .toString(),
                 expected);
    }

    void enterReachesTheKeyHookWithTheTypedText_data()
    {
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("editorOpen"); // Enter with the editor closed

        QTest::newRow("hook takes Enter in the editor") << true << true;
        QTest::newRow("hook leaves Enter in the editor") << false << true;
        QTest::newRow("hook takes Enter") << true << false;
        QTest::newRow("hook leaves Enter: the editor opens") << false << false;
    }

    void enterReachesTheKeyHookWithTheTypedText()
    {
        QFETCH(bool, handled);
        QFETCH(bool, editorOpen);
        openGrid();
        QSignalSpy enter(grid, &DBGrid::enterPressed);
        QStringList hooked;
        grid->keyPressHook = [&](QKeyEvent* event) {
            if (event->key() != Qt::Key_Return && event->key() != Qt::Key_F1)
                return false;
            hooked << field(ds(), "GRUPO");
            return event->key() == Qt::Key_F1 || handled;
        };
        click(0, 2);
        if (editorOpen)
            type(QStringLiteral("QZ"));
        key(Qt::Key_Return);
        QCOMPARE(hooked, QStringList{editorOpen ? QStringLiteral("QZ") : field(ds(), "GRUPO")});
        QCOMPARE(enter.size(), handled ? 0 : 1);
        QCOMPARE(bool(grid->cellEditor()), !handled && !editorOpen);
        key(Qt::Key_F1); // with or without the editor, F1 is the screen's
        QCOMPARE(hooked.size(), 2);
    }

    void columnExitSeesTheTypedText()
    {
        openGrid();
        QStringList exits; // column left, current column meanwhile, value in the row
        const auto exitLog = connect(grid, &DBGrid::columnExited, this, [&](int column) {
            exits << QStringLiteral("%1 %2 %3")
                         .arg(column)
                         .arg(grid->currentColumn())
                         .arg(field(ds(), "CODIGO"));
        });
        click(0, 1);
        exits.clear();
        type(QStringLiteral("999"));
        key(Qt::Key_Tab);
        QCOMPARE(exits, QStringList{"1 1 999"});
        QCOMPARE(grid->currentColumn(), 2);
        grid->setCurrentColumn(0);
        QCOMPARE(exits, (QStringList{"1 1 999", "2 2 999"}));
        QCOMPARE(grid->currentColumn(), 0);
        key(Qt::Key_Down); // a row change alone is no column exit
        QCOMPARE(exits.size(), 2);

        // A failing exit rule keeps the cursor in its column.
        disconnect(exitLog);
        connect(grid, &DBGrid::columnExited, this, [](int) { throw DataSetError(QStringLiteral("no")); });
        key(Qt::Key_Right);
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(boxes->texts(), QStringList{"no"});
    }
};

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
