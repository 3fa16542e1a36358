// The quality tests, the sibling tools the window starts and
// the classification menu, through the real window.
#include "ProgramFixture.h"
#include "dbcontrols/DBGrid.h"
#include "dbcontrols/DBText.h"
#include "platform/SystemFolder.h"
#include "platform/WindowsColour.h"
#include "screenkit/SiblingProgram.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A stand-in for a sibling tool: records the arguments it was started with.
QString installStandIn(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return path;
}

// What the stand-in recorded: the number of arguments, then each of them.
QStringList recorded(const QString& standIn)
{
    QFile f(standIn + QStringLiteral(".args"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const QString kCream = QColor(0xFF, 0xFB, 0xF0).name();

} // namespace

class TestQualityTests : public QObject {
    Q_OBJECT

    static QStringList tests(ProgramFixture& p)
    {
        QStringList list;
        ClientDataSet* e = p.dm->Ensaios;
        for (int row = 0; row < e->recordCount(); ++row)
            list << e->value(row, e->layout()->indexOf(QStringLiteral("ENSAIO"))).toString();
        return list;
    }

    static QStringList stored(ProgramFixture& p, const QString& code)
    {
        QStringList list;
        for (const QVariantList& row : p.db.check().rows(
                 QStringLiteral("select CODIGOESPEC from ENSAIOS where CODIGOCOMP = ? order by CODIGOESPEC"),
                 {code}))
            list << row.at(0).toString();
        return list;
    }

    static void tick(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }

    // Logged in on a material of its own with the tests given.
    static bool onMaterial(ProgramFixture& p, const QList<int>& tests)
    {
        p.db.execute(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('900001', "
                           "'Acido tranexamico', 'MP', 'g')"));
        for (int test : tests)
            p.db.execute(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values ('900001', ?)"),
                         {test});
        return p.loggedIn() && p.dm->Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("900001"));
    }

private slots:
    void opensOnTheCurrentMaterialAndCloses()
    {
        ProgramFixture p;
        QVERIFY(onMaterial(p, {7, 1, 5})); // Teor, Aspecto, pH
        auto* panel = p.control<QWidget>("PainelEspecificacoes");
        auto* timer1 = p.control<QTimer>("Timer1");
        QCOMPARE(timer1->parent(), static_cast<QObject*>(p.form.get()));
        p.control<QPushButton>("BitBtn6")->click();

        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(15, 78, 745, 447));
        QCOMPARE(panel->palette().color(QPalette::Window).name(), kCream);
        QCOMPARE(tests(p), QStringList({"Aspecto", "Teor", "pH"})); // by test name, as the server orders
        QCOMPARE(p.control<DBText>("DBText4")->text(), QStringLiteral("Acido tranexamico"));
        QVERIFY(timer1->isActive());
        QVERIFY(!p.control<QPushButton>("BitBtnUltimaCompra")->isEnabled()); // side buttons locked
        QVERIFY(p.control<QPushButton>("BitBtn6")->isEnabled());
        auto* navigator = p.control<DBNavigator>("DBNavigator2");
        for (int b = 0; b < DBNavigator::Count; ++b)
            QCOMPARE(navigator->button(DBNavigator::Button(b))->isVisibleTo(navigator),
                     b == DBNavigator::Refresh);
        auto* grid = p.control<DBGrid>("DBGrid2");
        QCOMPARE(grid->columnCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ensaio"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Especificação"));
        QCOMPARE(grid->columnWidth(0), 180);
        QCOMPARE(grid->columnWidth(1), 498);
        QVERIFY(grid->isReadOnly());

        // "Voltar" (or Esc) stops the re-reading, frees the buttons and closes the list
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(!timer1->isActive());
        QVERIFY(!p.dm->Ensaios->active());
        QVERIFY(p.control<QPushButton>("BitBtnUltimaCompra")->isEnabled());
        QVERIFY(p.form->isVisible());
        // a tick that was already queued re-reads nothing and says nothing
        tick(timer1);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void testsAddedElsewhereAppearAtTheNextTick()
    {
        ProgramFixture p;
        QVERIFY(onMaterial(p, {1}));
        p.control<QPushButton>("BitBtn6")->click();
        QCOMPARE(tests(p), QStringList({"Aspecto"}));

        // the quality-test tool, another connection, adds a test
        p.db.execute(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values ('900001', 2)"));
        QCOMPARE(tests(p), QStringList({"Aspecto"}));
        tick(p.control<QTimer>("Timer1"));
        QCOMPARE(tests(p), QStringList({"Aspecto", "Cor"}));

        // the navigator's refresh does the same at once
        p.db.execute(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values ('900001', 3)"));
        p.control<DBNavigator>("DBNavigator2")->click(DBNavigator::Refresh);
        QCOMPARE(tests(p), QStringList({"Aspecto", "Cor", "Odor"}));
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void excluirRemovesExactlyTheSelectedTest()
    {
        ProgramFixture p;
        QVERIFY(onMaterial(p, {1, 2, 3}));
        const QString other = p.db.scalar(QStringLiteral("select first 1 CODIGOCOMP from ENSAIOS where "
                                                         "CODIGOESPEC = 2 and CODIGOCOMP <> '900001'"))
                                  .toString();
        QVERIFY(!other.isEmpty()); // the demo catalogue gives the test to other materials too
        p.control<QPushButton>("BitBtn6")->click();
        auto* grid = p.control<DBGrid>("DBGrid2");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down); // "Cor", test 2
        QCOMPARE(p.dm->Ensaios->fieldByName(QStringLiteral("ENSAIO")).asString(), QStringLiteral("Cor"));

        auto* excluir = p.control<QMenu>("PopupMenu2")->findChild<QAction*>(QStringLiteral("Excluir1"));
        QCOMPARE(excluir->text(), QStringLiteral("Excluir"));
        excluir->trigger();
        QCOMPARE(stored(p, QStringLiteral("900001")), QStringList({"1", "3"}));
        QCOMPARE(tests(p), QStringList({"Aspecto", "Odor"}));
        QVERIFY(stored(p, other).contains(QStringLiteral("2")));
        QCOMPARE(
            p.db.scalar(QStringLiteral("select count(*) from ESPECIFICACOES where CODIGOESPEC = 2")).toInt(),
            1);
        QVERIFY(p.boxes.shown().isEmpty()); // no question

        // on an empty list "Excluir" does nothing
        excluir->trigger();
        excluir->trigger();
        QCOMPARE(tests(p), QStringList());
        const int before = p.db.scalar(QStringLiteral("select count(*) from ENSAIOS")).toInt();
        excluir->trigger();
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from ENSAIOS")).toInt(), before);
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void siblingToolsStartOrAreMissing_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("present");
        QTest::newRow("quality-test tool present") << "Vondrela.exe"
                                                   << "BitBtn8" << true;
        QTest::newRow("quality-test tool missing") << "Vondrela.exe"
                                                   << "BitBtn8" << false;
        QTest::newRow("code tool present") << "Brunsivar.exe"
                                           << "Button1" << true;
        QTest::newRow("code tool missing") << "Brunsivar.exe"
                                           << "Button1" << false;
    }
    void siblingToolsStartOrAreMissing()
    {
        QFETCH(QString, tool);
        QFETCH(QString, button);
        QFETCH(bool, present);
        ProgramFixture p;
        const QString standIn = present ? installStandIn(p.db.folder(), tool) : QString();
        QVERIFY(onMaterial(p, {}));
        const bool qualityTool = tool == QLatin1String("Vondrela.exe");
        if (qualityTool)
            p.control<QPushButton>("BitBtn6")->click();
        p.control<QPushButton>(qPrintable(button))->click();

        if (present) {
            // the quality-test tool gets the material's code, the code tool nothing
            const QStringList expected =
                qualityTool ? QStringList({"1", p.currentCode()}) : QStringList({"0"});
            QTRY_COMPARE(recorded(standIn), expected);
            QVERIFY(p.boxes.shown().isEmpty());
        } else {
            QCOMPARE(p.boxes.texts(),
                     QStringList({QStringLiteral("Atenção: \"%1\" não encontrado, favor entrar "
                                                 "em contato com o suporte técnico da ZENIQ "
                                                 "Sistemas")
                                      .arg(tool)}));
        }
        if (qualityTool) {
            // "Adicionar" flashes the panel until the next tick of Timer3
            auto* panel = p.control<QWidget>("PainelEspecificacoes");
            auto* timer3 = p.control<QTimer>("Timer3");
            QCOMPARE(panel->palette().color(QPalette::Window),
                     WindowsColour::toColor(WindowsColour::ButtonFace));
            QVERIFY(timer3->isActive());
            tick(timer3);
            QCOMPARE(panel->palette().color(QPalette::Window).name(), kCream);
            QVERIFY(!timer3->isActive());
        }
    }

    void commandLineOverTheLimitIsRefused()
    {
        RecordingMessageBoxes boxes;
        QTemporaryDir dir;
        // A folder deep enough that path, blank and code pass 255 characters.
        QString folder = dir.path();
        while (folder.size() < 250)
            folder += QStringLiteral("/pasta-de-instalacao");
        QVERIFY(QDir().mkpath(folder));
        const QString standIn = installStandIn(folder, QStringLiteral("Vondrela.exe"));
        QVERIFY(!SiblingProgram::start(folder, QStringLiteral("Vondrela.exe"), {QStringLiteral("000001")}));
        QCOMPARE(boxes.texts(), QStringList({SiblingProgram::tooLongMessage(QStringLiteral("Vondrela.exe"),
                                                                            int(standIn.size()) + 7)}));
        QVERIFY(boxes.last().contains(QStringLiteral("255")));
        QTest::qWait(200);
        QVERIFY(recorded(standIn).isEmpty());

        // a folder with blanks is passed whole; the name is found in any letter case
        const QString spaced = dir.filePath(QStringLiteral("Torvanex Sistemas"));
        QVERIFY(QDir().mkpath(spaced));
        const QString lower = installStandIn(spaced, QStringLiteral("vondrela.exe"));
        QVERIFY(SiblingProgram::start(spaced, QStringLiteral("Vondrela.exe"), {QStringLiteral("000001")}));
        QTRY_COMPARE(recorded(lower), QStringList({"1", "000001"}));
    }

    void classificationWritesTheGroup_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::newRow("Veículo") << "Veculo1"
                                 << "Veículo"
                                 << "VEI";
        QTest::newRow("Excipiente") << "Excipiente1"
                                    << "Excipiente"
                                    << "EXC";
        QTest::newRow("Embalagem") << "Embalagem1"
                                   << "Embalagem"
                                   << "EMB";
        QTest::newRow("Cápsula") << "Cpsula1"
                                 << "Cápsula"
                                 << "CAP";
        QTest::newRow("Revenda") << "Revenda1"
                                 << "Revenda"
                                 << "REV";
        QTest::newRow("Alopatia") << "Alopatia1"
                                  << "Alopatia"
                                  << "MP";
        QTest::newRow("Homeopatia") << "Homeoptica1"
                                    << "Homeopatia"
                                    << "HOM";
        QTest::newRow("Fitoterapia") << "Fitoterapia1"
                                     << "Fitoterapia"
                                     << "MP";
        QTest::newRow("Floral") << "Floral1"
                                << "Floral"
                                << "FLO";
    }
    void classificationWritesTheGroup()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        ProgramFixture p;
        QVERIFY(onMaterial(p, {}));
        const int count = p.dm->Componentes->recordCount();
        auto* menu = p.control<QMenu>("PopupMenu4");
        QStringList order;
        for (QAction* a : menu->actions())
            order << a->objectName();
        QCOMPARE(order, QStringList({"Veculo1", "Excipiente1", "Embalagem1", "Cpsula1", "Revenda1",
                                     "Alopatia1", "Homeoptica1", "Fitoterapia1", "Floral1"}));
        QAction* action = menu->findChild<QAction*>(item);
        QCOMPARE(action->text(), caption);

        action->trigger();
        QCOMPARE(p.db.scalar(QStringLiteral("select GRUPO from COMPONEN where CODIGO = '900001'")).toString(),
                 code);
        const bool stays = code == QLatin1String("MP");
        QCOMPARE(p.dm->Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("900001")), stays);
        QCOMPARE(p.dm->Componentes->recordCount(), stays ? count : count - 1);
        QVERIFY(p.dm->Componentes->state() == ClientDataSet::State::Browse);
        QVERIFY(p.control<QPushButton>("BitBtnUltimaCompra")->isEnabled()); // the save freed the buttons
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void classificationMenuBelongsToTheScreenBackground()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        auto* menu = p.control<QMenu>("PopupMenu4");
        const auto rightClick = [](QWidget* w, const QPoint& pos) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos));
            QApplication::sendEvent(w, &event);
        };
        // a field shows the help menu, not the classification
        auto* description = p.control<QWidget>("DBEdit1");
        rightClick(description, QPoint(5, 5));
        auto* help = p.registry()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QTRY_VERIFY(help->isVisible());
        QVERIFY(!menu->isVisible());
        help->close();

        // the background does
        QWidget* registry = p.registry();
        const QPoint empty(300, 585);
        QVERIFY(!registry->childAt(empty));
        rightClick(registry, empty);
        QTRY_VERIFY(menu->isVisible());
        menu->close();

        // a panel open over the screen keeps its right-clicks
        p.control<QPushButton>("BitBtn6")->click();
        auto* panel = p.control<QWidget>("PainelEspecificacoes");
        rightClick(panel, QPoint(300, 420));
        QTest::qWait(50);
        QVERIFY(!menu->isVisible());
    }
};

QTEST_MAIN(TestQualityTests)
#include "tst_qualitytests.moc"
