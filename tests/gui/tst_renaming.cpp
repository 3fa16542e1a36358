#include "Keyboard.h"
#include "ProgramFixture.h"
#include "registry/RenameRules.h"
#include "registry/RenamingPanel.h"

#include <QtTest>

namespace {

// Every table that keeps a material's name as text, with the insert of one
// row that names `?`, numbered {id} (in the lists of a material, of {material}).
struct NamedRow {
    const char* table;
    const char* column;
    const char* insert;
};

const NamedRow kNamedRows[] = {
    {"CONDESP", "SUBSTANCIA",
     "insert into CONDESP (ID, SUBSTANCIA, CONDICAO) values ({id}, ?, 'Refrigerar')"},
    {"DCB", "DESCRICAO", "insert into DCB (DCB, DESCRICAO) values ('9{id}', ?)"},
    {"EXCIPCOR", "EXCIPIENTECORR", "insert into EXCIPCOR (ID, EXCIPIENTECORR, COR) values ({id}, ?, 'Azul')"},
    {"EXCIPIEN", "EXCIPIENTE",
     "insert into EXCIPIEN (ID, EXCIPIENTE, FORMAFARMACEUTICA) values ({id}, ?, 'Creme')"},
    {"HCH", "COMPONENTE", "insert into HCH (ID, COMPONENTE, POTENCIA) values ({id}, ?, '6CH')"},
    {"HDH", "COMPONENTE", "insert into HDH (ID, COMPONENTE, POTENCIA) values ({id}, ?, '6DH')"},
    {"HLM", "COMPONENTE", "insert into HLM (ID, COMPONENTE, POTENCIA) values ({id}, ?, 'LM1')"},
    {"HFC", "COMPONENTE", "insert into HFC (ID, COMPONENTE, POTENCIA) values ({id}, ?, 'FC30')"},
    {"MOVEST", "DESCRICAO",
     "insert into MOVEST (ID, DATA, DESCRICAO, QUANTIDADE) values ({id}, current_date, ?, 5)"},
    {"ESTLOTE", "DESCRICAO",
     "insert into ESTLOTE (ID, DESCRICAO, LOTE, QUANTIDADE) values ({id}, ?, 'L1', 5)"},
    {"COMPFORM", "COMPONENTE",
     "insert into COMPFORM (ID, FORMULA, COMPONENTE, QUANTIDADE) values ({id}, 'Creme base', ?, 5)"},
    {"COMPRAS", "COMPONENTE",
     "insert into COMPRAS (ID, NOTAFISCAL, COMPONENTE, QUANTIDADE) values ({id}, '1', ?, 5)"},
    {"COMPEDID", "COMPONENTE",
     "insert into COMPEDID (ID, PEDIDO, COMPONENTE, QUANTIDADE) values ({id}, 7, ?, 5)"},
    {"INCOMPAT", "SUBSTANCIA", "insert into INCOMPAT (SUBSTANCIA, CODIGO) values (?, '{material}')"},
    {"ITENS", "DESCRICAO", "insert into ITENS (ID, DESCRICAO, QUANTIDADE) values ({id}, ?, 5)"},
    {"ITENSASS", "SUBSTANCIA",
     "insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE) values (?, '{material}', 1)"},
    {"PERDAS", "COMPONENTE",
     "insert into PERDAS (ID, DATA, COMPONENTE, QUANTIDADE) values ({id}, current_date, ?, 5)"},
    {"SINONIMO", "APELIDO", "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '{material}', 'MP')"},
};

// Rows naming `name` in every table, numbered `id`; in the lists of a
// material (synonyms, incompatibilities, associated items) they belong to
// `material`, another material than the one renamed.
void nameEverywhere(TestDatabase& db, const QString& name, int id, const QString& material)
{
    for (const NamedRow& r : kNamedRows)
        db.execute(QString::fromLatin1(r.insert)
                       .replace(QLatin1String("{id}"), QString::number(id))
                       .replace(QLatin1String("{material}"), material),
                   {name});
}

// How many rows of each table name `name`.
QList<int> counts(TestDatabase& db, const QString& name)
{
    QList<int> n;
    for (const NamedRow& r : kNamedRows)
        n << db.scalar(QStringLiteral("select count(*) from %1 where %2 = ?")
                           .arg(QString::fromLatin1(r.table), QString::fromLatin1(r.column)),
                       {name})
                 .toInt();
    return n;
}

} // namespace

class TestRenaming : public QObject {
    Q_OBJECT

    // The closed padlock, "Yes", the new description typed into Edit1 and Enter.
    static void openAndType(ProgramFixture& p, const QString& typed)
    {
        p.boxes.answer(true);
        QTest::mouseClick(p.control<QPushButton>("BotCadFechado"), Qt::LeftButton);
        auto* edit = p.control<QLineEdit>("Edit1");
        QTRY_VERIFY(edit->hasFocus());
        typeOver(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static void prepare(ProgramFixture& p, const QString& materialCode, const QString& name)
    {
        if (p.db.material("COMPONENTE", materialCode).isEmpty())
            p.db.execute(
                QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, PRECOR) values (?, ?, "
                               "'MP', 1)"),
                {materialCode, name});
        nameEverywhere(p.db, name, 900001, QStringLiteral("000010"));
        nameEverywhere(p.db, QStringLiteral("Outro nome"), 900002, QStringLiteral("000011"));
    }

private slots:
    void padlockAsksAndOpensThePanel()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        auto* closed = p.control<QPushButton>("BotCadFechado");
        auto* open = p.control<QPushButton>("BotCadAberto");
        auto* panel = p.control<QFrame>("PainelAlteraDescricao");
        QVERIFY(closed->isVisible() && !open->isVisible() && !panel->isVisible());

        // "No" changes nothing
        p.boxes.answer(false);
        QTest::mouseClick(closed, Qt::LeftButton);
        QCOMPARE(p.boxes.texts(),
                 QStringList{QStringLiteral("Deseja alterar a DESCRIÇÃO deste componente?")});
        QCOMPARE(p.boxes.shown().first().kind, RecordingMessageBoxes::Shown::Ask);
        QVERIFY(closed->isVisible() && !panel->isVisible());

        // "Yes" opens it, the buttons stay free, "Cancelar" answers Esc
        p.boxes.answer(true);
        QTest::mouseClick(closed, Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(85, 105, 642, 169));
        QVERIFY(open->isVisible() && !closed->isVisible());
        QTRY_VERIFY(p.control<QLineEdit>("Edit1")->hasFocus());
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());
        QCOMPARE(p.control<QLabel>("Label5")->text(), QStringLiteral("Digite a nova descrição"));

        // Enter in the box: canonical form, focus on "Confirmar alteração", then "Cancelar"
        QTest::keyClicks(p.control<QLineEdit>("Edit1"), QStringLiteral("vitamina c"));
        QTest::keyClick(p.control<QLineEdit>("Edit1"), Qt::Key_Return);
        QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QStringLiteral("Vitamina C"));
        QTRY_VERIFY(p.control<QPushButton>("BitBtn5")->hasFocus());
        QTest::keyClick(p.control<QPushButton>("BitBtn5"), Qt::Key_Tab);
        QTRY_VERIFY(p.control<QPushButton>("BitBtn3")->hasFocus());

        // the open padlock only swaps the images back
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(closed->isVisible() && !open->isVisible() && panel->isVisible());

        // Esc is "Cancelar": nothing written, the text kept for the next opening
        const QString before = p.db.material("COMPONENTE", p.currentCode());
        QTest::keyClick(p.control<QPushButton>("BitBtn3"), Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(p.form->isVisible());
        QCOMPARE(p.db.material("COMPONENTE", p.currentCode()), before);
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
        p.boxes.answer(true);
        QTest::mouseClick(closed, Qt::LeftButton);
        QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QStringLiteral("Vitamina C"));
        QTest::mouseClick(p.control<QPushButton>("BitBtn3"), Qt::LeftButton);
        QVERIFY(!panel->isVisible() && closed->isVisible() && !open->isVisible());
        QCOMPARE(p.db.material("COMPONENTE", p.currentCode()), before);
        QCOMPARE(counts(p.db, QStringLiteral("Vitamina C")), QList<int>(std::size(kNamedRows), 0));

        // a material without a description is not renamed (leaving its
        // editor asks for one)
        p.boxes.clear();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        QTest::mouseClick(closed, Qt::LeftButton);
        QVERIFY(!p.boxes.texts().contains(RenamingPanel::question()));
        QVERIFY(!panel->isVisible());
    }

    void renamesEverywhere_data()
    {
        QTest::addColumn<QString>("materialCode");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("newName");
        QTest::newRow("a catalogue name") << "000002"
                                          << "Acido ascorbico"
                                          << "acido l-ascorbico"
                                          << "Acido l-ascorbico";
        QTest::newRow("apostrophe in the old name") << "900004"
                                                    << "Oleo d'oliva"
                                                    << "OLEO DE OLIVA"
                                                    << "Oleo de oliva";
        QTest::newRow("apostrophe typed in the new name") << "000002"
                                                          << "Acido ascorbico"
                                                          << "gota d'agua"
                                                          << "Gota d agua";
    }
    void renamesEverywhere()
    {
        QFETCH(QString, materialCode);
        QFETCH(QString, oldName);
        QFETCH(QString, typed);
        QFETCH(QString, newName);
        ProgramFixture p;
        prepare(p, materialCode, oldName);
        // rows that refer to the material by its code, under other names
        p.db.execute(
            QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Apelido proprio', ?, "
                           "'MP')"),
            {materialCode});
        p.db.execute(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO) values ('Outro nome', ?)"),
                     {materialCode});
        const QList<int> before = counts(p.db, oldName);
        const QList<int> others = counts(p.db, QStringLiteral("Outro nome"));
        for (int n : before)
            QVERIFY(n >= 1);
        QVERIFY(p.loggedIn());
        QVERIFY(p.dm->Componentes->locate(QStringLiteral("CODIGO"), materialCode));
        QCOMPARE(p.control<DBEdit>("DBEdit1")->text(), oldName);

        // clicks made while the renaming runs go nowhere
        for (const char* name : {"BotFecharComp", "botgradecomp"}) {
            auto* button = p.control<QPushButton>(name);
            const QPoint at = button->rect().center();
            QCoreApplication::postEvent(button,
                                        new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                                button->mapToGlobal(at), Qt::LeftButton,
                                                                Qt::NoButton, Qt::NoModifier));
        }
        openAndType(p, typed);
        QCOMPARE(p.control<QLineEdit>("Edit1")->text(), newName);
        QTest::keyClick(p.control<QPushButton>("BitBtn5"), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(p.form->isVisible());
        QVERIFY(!p.control<QFrame>("pnlTabelaComp")->isVisible());

        QCOMPARE(p.boxes.texts(), QStringList{RenamingPanel::question()});
        QCOMPARE(counts(p.db, oldName), QList<int>(std::size(kNamedRows), 0));
        QCOMPARE(counts(p.db, newName), before);
        QCOMPARE(counts(p.db, QStringLiteral("Outro nome")), others);
        QCOMPARE(p.db.material("COMPONENTE", materialCode), newName);
        QCOMPARE(p.db.scalar(QStringLiteral("select CODIGO from SINONIMO where APELIDO = 'Apelido proprio'"))
                     .toString(),
                 materialCode);
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from INCOMPAT where CODIGO = ? and SUBSTANCIA = "
                                            "'Outro nome'"),
                             {materialCode})
                     .toInt(),
                 1);
        // the renamed material is on screen, the panel closed
        QCOMPARE(p.currentCode(), materialCode);
        QCOMPARE(p.control<DBEdit>("DBEdit1")->text(), newName);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QVERIFY(!p.control<QFrame>("PainelAlteraDescricao")->isVisible());
        QVERIFY(p.control<QPushButton>("BotCadFechado")->isVisible());
        QCOMPARE(p.control<Gauge>("Gauge1")->maximum(), 18);
        QCOMPARE(p.control<Gauge>("Gauge1")->progress(), 18);
        QCOMPARE(p.control<QLabel>("Label21")->text(), QStringLiteral("FINALIZANDO..."));
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());
    }

    void aFailureRenamesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("step");
        QTest::newRow("the first table") << "CONDESP"
                                         << "Alterando CondEsp - Aguarde...";
        QTest::newRow("a table in the middle") << "MOVEST"
                                               << "Alterando Movest - Aguarde...";
        QTest::newRow("the last table") << "SINONIMO"
                                        << "Alterando Sinonimo - Aguarde...";
        QTest::newRow("the material's own row") << "COMPONEN"
                                                << "FINALIZANDO...";
    }
    void aFailureRenamesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, step);
        ProgramFixture p;
        const QString oldName = QStringLiteral("Acido ascorbico");
        const QString newName = QStringLiteral("Acido l-ascorbico");
        prepare(p, QStringLiteral("000002"), oldName);
        p.db.execute(QStringLiteral("create exception E_TESTE 'Alteracao recusada pelo teste'"));
        p.db.execute(
            QStringLiteral("create trigger T_TESTE for %1 before update as begin exception E_TESTE; end")
                .arg(table));
        const QList<int> before = counts(p.db, oldName);
        QVERIFY(p.loggedIn());
        QVERIFY(p.dm->Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000002")));

        openAndType(p, newName);
        QTest::mouseClick(p.control<QPushButton>("BitBtn5"), Qt::LeftButton);

        // the database's own reason, the panel open on the step that failed
        QCOMPARE(p.boxes.shown().size(), 2);
        QVERIFY2(p.boxes.last().contains(QStringLiteral("Alteracao recusada pelo teste")),
                 qPrintable(p.boxes.last()));
        QCOMPARE(p.boxes.shown().last().icon, MessageBoxes::Icon::Error);
        auto* panel = p.control<QFrame>("PainelAlteraDescricao");
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->height(), 235);
        QCOMPARE(p.control<QLabel>("Label21")->text(), step);
        // nothing changed anywhere
        QCOMPARE(counts(p.db, oldName), before);
        QCOMPARE(counts(p.db, newName), QList<int>(std::size(kNamedRows), 0));
        QCOMPARE(p.db.material("COMPONENTE", QStringLiteral("000002")), oldName);
        QCOMPARE(p.currentCode(), QStringLiteral("000002"));
        QCOMPARE(p.control<DBEdit>("DBEdit1")->text(), oldName);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.dm->Componentes->changeCount(), 0);
        QVERIFY(p.control<QPushButton>("BotItens")->isEnabled());

        // once the cause is gone, the same panel renames
        p.db.execute(QStringLiteral("drop trigger T_TESTE"));
        QTest::mouseClick(p.control<QPushButton>("BitBtn5"), Qt::LeftButton);
        QCOMPARE(counts(p.db, newName), before);
        QCOMPARE(p.db.material("COMPONENTE", QStringLiteral("000002")), newName);
        QVERIFY(!panel->isVisible());
    }

    void refusedNamesSendNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Digite a nova descrição do componente.";
        QTest::newRow("blanks") << "   "
                                << "Digite a nova descrição do componente.";
        QTest::newRow("longer than 40") << QString(41, QLatin1Char('x'))
                                        << "A descrição pode ter no máximo 40 caracteres; a digitada tem 41.";
        QTest::newRow("another material's name")
            << "ACIDO FOLICO"
            << "Já existe um componente com a descrição \"Acido folico\" "
               "(código 000003). Digite outra descrição.";
        QTest::newRow("another group's name") << "frasco ambar"
                                              << "Já existe um componente com a descrição \"Frasco ambar\" "
                                                 "(código 900009). Digite outra descrição.";
    }
    void refusedNamesSendNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ProgramFixture p;
        prepare(p, QStringLiteral("000002"), QStringLiteral("Acido ascorbico"));
        p.db.execute(QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900009', 'Frasco ambar', 'EMB')"));
        const QList<int> before = counts(p.db, QStringLiteral("Acido ascorbico"));
        QVERIFY(p.loggedIn());
        QVERIFY(p.dm->Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000002")));
        openAndType(p, typed);
        QTest::mouseClick(p.control<QPushButton>("BitBtn5"), Qt::LeftButton);

        QCOMPARE(p.boxes.last(), message);
        QCOMPARE(counts(p.db, QStringLiteral("Acido ascorbico")), before);
        QCOMPARE(p.db.material("COMPONENTE", QStringLiteral("000002")), QStringLiteral("Acido ascorbico"));
        auto* panel = p.control<QFrame>("PainelAlteraDescricao");
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->height(), 169);
        QTRY_VERIFY(p.control<QLineEdit>("Edit1")->hasFocus());
    }

    void enteringTheDescriptionOfAMaterialLocksIt()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        auto* description = p.control<DBEdit>("DBEdit1");
        const QString name = description->text();
        description->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(description->hasFocus());
        QVERIFY(description->isReadOnly());
        QCOMPARE(description->selectedText(), name);
        QTest::keyClicks(description, QStringLiteral("xyz"));
        QCOMPARE(description->text(), name);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
    }

    void aNewMaterialNamedLikeAnExistingOneShowsIt()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        const int materials = p.db.scalar(QStringLiteral("select count(*) from COMPONEN")).toInt();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        auto* description = p.control<DBEdit>("DBEdit1");
        QTRY_VERIFY(description->hasFocus());
        QTest::keyClicks(description, QStringLiteral("acido FOLICO"));
        QTest::keyClick(description, Qt::Key_Tab);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        QCOMPARE(p.currentCode(), QStringLiteral("000003"));
        QCOMPARE(description->text(), QStringLiteral("Acido folico"));
        QVERIFY(p.boxes.shown().isEmpty());
        QCOMPARE(p.db.scalar(QStringLiteral("select count(*) from COMPONEN")).toInt(), materials);
    }

    void aMissingDescriptionIsAskedFor()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Insert);
        auto* description = p.control<DBEdit>("DBEdit1");
        QTRY_VERIFY(description->hasFocus());
        QTest::keyClick(description, Qt::Key_Tab);
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Favor digitar a Descrição do Produto.")});
        QTRY_VERIFY(description->hasFocus());
        QVERIFY(!description->isReadOnly());
        QTest::keyClicks(description, QStringLiteral("Novo componente"));
        QCOMPARE(description->text(), QStringLiteral("Novo componente"));
    }

    void theDcbCodeComesFromTheReference_data()
    {
        QTest::addColumn<QString>("reference"); // the DCB reference's description
        QTest::addColumn<QString>("filled");
        QTest::newRow("exactly the description") << "Acido glicolico"
                                                 << "99990";
        QTest::newRow("apart from case") << "ACIDO GLICOLICO"
                                         << "";
    }
    void theDcbCodeComesFromTheReference()
    {
        QFETCH(QString, reference);
        QFETCH(QString, filled);
        ProgramFixture p;
        p.db.execute(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('99990', ?)"), {reference});
        QVERIFY(p.loggedIn());
        QVERIFY(p.dm->Componentes->locate(QStringLiteral("CODIGO"), QStringLiteral("000004")));
        auto* description = p.control<DBEdit>("DBEdit1");
        QCOMPARE(description->text(), QStringLiteral("Acido glicolico"));
        description->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(description->hasFocus());
        QTest::keyClick(description, Qt::Key_Tab);

        const QVariant dcb = p.db.scalar(QStringLiteral("select DCB from COMPONEN where CODIGO = '000004'"));
        QCOMPARE(dcb.isNull() ? QString() : dcb.toString(), filled);
        QCOMPARE(p.control<DBEdit>("DBEditDCB")->text(), filled);
        QCOMPARE(p.dm->Componentes->state(), ClientDataSet::State::Browse);
        // the reference is back to its whole list
        QCOMPARE(p.dm2->DCB->commandText(), TDM2::DcbSql);
        QVERIFY(!p.dm2->DCB->active());
        QVERIFY(p.boxes.shown().isEmpty());

        // a reference open on screen comes back whole
        p.dm2->DCB->open();
        description->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(description->hasFocus());
        QTest::keyClick(description, Qt::Key_Tab);
        QCOMPARE(p.dm2->DCB->commandText(), TDM2::DcbSql);
        QVERIFY(p.dm2->DCB->active());
        QCOMPARE(p.dm2->DCB->recordCount(), p.db.scalar(QStringLiteral("select count(*) from DCB")).toInt());
    }
};

QTEST_MAIN(TestRenaming)
#include "tst_renaming.moc"
