#include "ProgramFixture.h"
#include "SideButtons.h"
#include "dbcontrols/DBGrid.h"
#include "sideregisters/MaterialChooser.h"
#include "sideregisters/SidePanel.h"

#include <QtTest>

namespace {

// A side register with an "&OK" button that closes it and answers Esc.
class TestPanel : public SidePanel {
public:
    TestPanel(SidePanelHost& host, QWidget* parent)
        : SidePanel(host, QStringLiteral("PainelTeste"), QRect(72, 136, 633, 361), parent)
    {
        ok = new QPushButton(QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("BotFechaTeste"));
        ok->setGeometry(500, 320, 100, 30);
        connect(ok, &QPushButton::clicked, this, &QWidget::close);
        setCancelButton(ok);
    }
    QPushButton* ok;
    int openings = 0;
    int closings = 0;

protected:
    void opened() override { ++openings; }
    void closing() override { ++closings; }
};

MaterialChooser::Layout itemsLayout()
{
    MaterialChooser::Layout l;
    l.panel = QStringLiteral("PainelOpcoesTeste");
    l.title = QStringLiteral("PanelOpcoesTeste");
    l.grid = QStringLiteral("GradeOpcoesTeste");
    l.label = QStringLiteral("LabelOpcoesTeste");
    l.enter = QStringLiteral("BotEnterOpcoesTeste");
    l.esc = QStringLiteral("BotEscOpcoesTeste");
    l.bounds = QRect(144, 88, 414, 314);
    l.labelText = QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar.");
    l.columns = {{QStringLiteral("COMPONENTE"), QString(), 360}};
    return l;
}

const QString kRawMaterials = QStringLiteral(
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where GRUPO = 'MP' order by COMPONENTE");

} // namespace

class TestSidePanels : public QObject {
    Q_OBJECT

private slots:
    void openingLocksTheButtonsAndTakesEsc()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        TestPanel panel(*p.form, p.registry());
        QVERIFY(!panel.isVisible());

        panel.open();
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.geometry(), QRect(72, 136, 633, 361));
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        QVERIFY(p.control<QPushButton>("BitBtn6")->isEnabled()); // not a side-register button
        QCOMPARE(p.form->cancelButton(), panel.ok);
        QCOMPARE(panel.openings, 1);

        // Esc presses the panel's own button, which closes it: not the window
        QTest::keyClick(p.control<DBEdit>("DBEdit1"), Qt::Key_Escape);
        QVERIFY(!panel.isVisible());
        QVERIFY(p.form->isVisible());
        QCOMPARE(panel.closings, 1);
        QCOMPARE(SideButtons::locked(*p.form), QStringList());
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));

        // closing a closed panel gives nothing back twice
        panel.close();
        QCOMPARE(panel.closings, 1);
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
    }

    void chooserPositionsAtTheNearestName_data()
    {
        QTest::addColumn<QString>("sought");
        QTest::newRow("a whole name") << "";
        QTest::newRow("a prefix") << "prefix";
        QTest::newRow("past the last name") << "~~~";
    }
    void chooserPositionsAtTheNearestName()
    {
        QFETCH(QString, sought);
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const QString tenth =
            p.db.scalar(QStringLiteral("select first 1 skip 9 COMPONENTE from COMPONEN where GRUPO = 'MP' "
                                       "order by COMPONENTE"))
                .toString();
        QString expected;
        if (sought.isEmpty()) {
            sought = tenth;
            expected = tenth;
        } else if (sought == QLatin1String("prefix")) {
            sought = tenth.left(tenth.size() - 1);
            expected =
                p.db.scalar(QStringLiteral("select first 1 COMPONENTE from COMPONEN where GRUPO = 'MP' "
                                           "and COMPONENTE >= ? order by COMPONENTE"),
                            {sought})
                    .toString();
        } else {
            expected =
                p.db.scalar(QStringLiteral("select first 1 COMPONENTE from COMPONEN where GRUPO = 'MP' "
                                           "order by COMPONENTE desc"))
                    .toString();
        }
        MaterialChooser chooser(*p.form, itemsLayout(), p.registry());
        chooser.choose(kRawMaterials, sought, nullptr, nullptr);
        QCOMPARE(p.dm->CompNome->fieldByName(QStringLiteral("COMPONENTE")).asString(), expected);
        QCOMPARE(p.dm->CompNome->recordCount(),
                 p.db.scalar(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'MP'")).toInt());
        QVERIFY(chooser.isVisible());
        QCOMPARE(chooser.geometry(), QRect(144, 88, 414, 314));
        QTRY_VERIFY(p.control<DBGrid>("GradeOpcoesTeste")->hasFocus());
    }

    void chooserChoosesOrAbandons()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        // the chooser opens over a side register, which keeps the buttons locked
        TestPanel panel(*p.form, p.registry());
        panel.open();
        MaterialChooser chooser(*p.form, itemsLayout(), p.registry());
        auto* grid = p.control<DBGrid>("GradeOpcoesTeste");
        QList<MaterialChooser::Material> chosen;
        int abandoned = 0;
        const auto choose = [&] {
            chooser.choose(
                kRawMaterials, QStringLiteral("A"), [&](const MaterialChooser::Material& m) { chosen << m; },
                [&] { ++abandoned; });
            QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotEscOpcoesTeste"));
            QTRY_VERIFY(grid->hasFocus());
        };

        // Enter in the grid chooses the highlighted row
        choose();
        QTest::keyClick(grid, Qt::Key_Down);
        const QString code = p.dm->CompNome->fieldByName(QStringLiteral("CODIGO")).asString();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(abandoned, 0);
        QCOMPARE(chosen.first().codigo, code);
        QCOMPARE(chosen.first().componente,
                 p.db.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {code})
                     .toString());
        QCOMPARE(
            chosen.first().unid,
            p.db.scalar(QStringLiteral("select UNID from COMPONEN where CODIGO = ?"), {code}).toString());
        QVERIFY(!chooser.isVisible());
        QVERIFY(!p.dm->CompNome->active());
        QCOMPARE(p.form->cancelButton(), panel.ok);
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);

        // Esc abandons the list only; the next Esc closes the panel below it
        choose();
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(abandoned, 1);
        QCOMPARE(chosen.size(), 1);
        QVERIFY(!chooser.isVisible());
        QVERIFY(!p.dm->CompNome->active());
        QVERIFY(panel.isVisible());
        QCOMPARE(p.form->cancelButton(), panel.ok);
        QCOMPARE(SideButtons::locked(*p.form).size(), 11);
        QTest::keyClick(p.control<DBEdit>("DBEdit1"), Qt::Key_Escape);
        QVERIFY(!panel.isVisible());
        QCOMPARE(SideButtons::locked(*p.form), QStringList());

        // the "Enter" and "Esc" buttons do the same
        panel.open();
        choose();
        QTest::mouseClick(p.control<QPushButton>("BotEnterOpcoesTeste"), Qt::LeftButton);
        QCOMPARE(chosen.size(), 2);
        choose();
        QTest::mouseClick(p.control<QPushButton>("BotEscOpcoesTeste"), Qt::LeftButton);
        QCOMPARE(abandoned, 2);
        QVERIFY(p.boxes.shown().isEmpty());
    }
};

QTEST_MAIN(TestSidePanels)
#include "tst_sidepanels.moc"
