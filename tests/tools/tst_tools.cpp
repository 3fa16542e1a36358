// The sibling tools' cores against the test server: the quality-test tool
// (catalogue, tests of a material, its window) and the chemical-code tool
// (the codes, the search, the copy), plus the admin's schema upgrade.
#include "BrunsivarWindow.h"
#include "ChemicalCodes.h"
#include "QualityTestCatalogue.h"
#include "RecordingMessageBoxes.h"
#include "ReferenceData.h"
#include "TestDatabase.h"
#include "VondrelaWindow.h"
#include "data/Schema.h"
#include "data/SqlConnection.h"
#include "platform/AppError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

QStringList texts(const QTableWidget* grid, int column)
{
    QStringList list;
    for (int row = 0; row < grid->rowCount(); ++row)
        list << grid->item(row, column)->text();
    return list;
}

QList<int> ensaios(TestDatabase& db, const QString& material)
{
    QList<int> codes;
    for (const QVariantList& row : db.check().rows(
             QStringLiteral("select CODIGOESPEC from ENSAIOS where CODIGOCOMP = ? order by CODIGOESPEC"),
             {material}))
        codes << row.at(0).toInt();
    return codes;
}

const QString kMaterial = QStringLiteral("900001");

} // namespace

class TestTools : public QObject {
    Q_OBJECT

    static void addMaterial(TestDatabase& db)
    {
        db.execute(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, 'Acido kojico', "
                           "'MP')"),
            {kMaterial});
    }

private slots:
    void catalogueAddsTestsWithoutDuplicates()
    {
        TestDatabase db;
        addMaterial(db);
        QualityTestCatalogue catalogue(db.check());
        QCOMPARE(catalogue.materialName(kMaterial), std::optional<QString>(QStringLiteral("Acido kojico")));
        QCOMPARE(catalogue.materialName(QStringLiteral("999999")), std::optional<QString>());

        QCOMPARE(catalogue.attach(kMaterial, {3, 1}), 2);
        QCOMPARE(catalogue.attach(kMaterial, {1, 4, 4}), 1); // 1 is there, 4 chosen twice
        QCOMPARE(ensaios(db, kMaterial), QList<int>({1, 3, 4}));
        QCOMPARE(catalogue.attachedTo(kMaterial), QSet<int>({1, 3, 4}));

        // a new catalogue entry takes the next code; the same one again is reused
        const int max = db.scalar(QStringLiteral("select max(CODIGOESPEC) from ESPECIFICACOES")).toInt();
        const int code =
            catalogue.create(QStringLiteral("  Rotação óptica "), QStringLiteral("Entre -0,5° e +0,5°"));
        QCOMPARE(code, max + 1);
        QCOMPARE(db.scalar(QStringLiteral("select ENSAIO from ESPECIFICACOES where CODIGOESPEC = ?"), {code})
                     .toString(),
                 QStringLiteral("Rotação óptica"));
        QCOMPARE(catalogue.create(QStringLiteral("Rotação óptica"), QStringLiteral("Entre -0,5° e +0,5°")),
                 code);
        QVERIFY(catalogue.create(QStringLiteral("Rotação óptica"), QStringLiteral("Entre -1° e +1°")) !=
                code);

        QVERIFY_THROWS_EXCEPTION(AppError, catalogue.create(QStringLiteral("   "), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(AppError, catalogue.create(QString(101, QLatin1Char('x')), QString()));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 catalogue.create(QStringLiteral("x"), QString(251, QLatin1Char('y'))));
        QVERIFY(catalogue.create(QString(100, QLatin1Char('x')), QString(250, QLatin1Char('y'))) > 0);
    }

    void catalogueSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("nothing typed") << "" << QStringList({"Aspecto", "Ponto de fusão", "pH"});
        QTest::newRow("accent and case ignored") << "FUSAO" << QStringList({"Ponto de fusão"});
        QTest::newRow("words in any order") << "fusão ponto" << QStringList({"Ponto de fusão"});
        QTest::newRow("part of a word") << "p" << QStringList({"Aspecto", "Ponto de fusão", "pH"});
        QTest::newRow("no match") << "viscosidade" << QStringList();
    }
    void catalogueSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        const QList<QualityTestCatalogue::Entry> entries = {
            {1, QStringLiteral("Aspecto"), QString()},
            {6, QStringLiteral("Ponto de fusão"), QString()},
            {5, QStringLiteral("pH"), QString()},
        };
        QStringList names;
        for (const auto& e : QualityTestCatalogue::search(entries, typed))
            names << e.test;
        QCOMPARE(names, found);
    }

    void qualityTestWindowAddsTheChosenTests()
    {
        TestDatabase db;
        RecordingMessageBoxes boxes;
        addMaterial(db);
        QualityTestCatalogue catalogue(db.check());
        catalogue.attach(kMaterial, {1});
        VondrelaWindow window(catalogue, kMaterial, QStringLiteral("Acido kojico"));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Especificações para o C.Q. - 900001 - Acido kojico"));

        auto* mine = window.findChild<QTableWidget*>(QStringLiteral("GradeIncluidos"));
        auto* list = window.findChild<QTableWidget*>(QStringLiteral("GradeCatalogo"));
        auto* search = window.findChild<QLineEdit*>(QStringLiteral("EditPesquisa"));
        auto* include = window.findChild<QPushButton*>(QStringLiteral("BotIncluir"));
        QCOMPARE(texts(mine, 0), QStringList({"Aspecto"}));
        QCOMPARE(list->rowCount(), db.scalar(QStringLiteral("select count(*) from ESPECIFICACOES")).toInt());
        QVERIFY(!include->isEnabled());

        // the search narrows the catalogue by test name
        QTest::keyClicks(search, QStringLiteral("umid"));
        QCOMPARE(texts(list, 0), QStringList());
        search->clear();
        QTest::keyClicks(search, QStringLiteral("fusao"));
        QCOMPARE(texts(list, 0), QStringList({"Ponto de fusão"}));
        search->clear();
        QTest::keyClicks(search, QStringLiteral("o"));
        // the test the material has is shown but cannot be chosen again
        const int aspecto = int(texts(list, 0).indexOf(QStringLiteral("Aspecto")));
        QVERIFY(aspecto >= 0);
        QVERIFY(!(list->item(aspecto, 0)->flags() & Qt::ItemIsSelectable));

        list->selectAll();
        QVERIFY(include->isEnabled());
        const int chosen = int(list->selectionModel()->selectedRows().size());
        QCOMPARE(chosen, list->rowCount() - 1);
        QTest::mouseClick(include, Qt::LeftButton);
        QCOMPARE(ensaios(db, kMaterial).size(), chosen + 1);
        QCOMPARE(mine->rowCount(), chosen + 1);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("LabelSituacao"))->text(),
                 QStringLiteral("%1 ensaios incluídos.").arg(chosen));

        // a new catalogue entry goes to the material at once
        auto* test = window.findChild<QLineEdit*>(QStringLiteral("EditEnsaio"));
        auto* criterion = window.findChild<QLineEdit*>(QStringLiteral("EditEspecificacao"));
        QCOMPARE(test->maxLength(), 100);
        QCOMPARE(criterion->maxLength(), 250);
        QTest::keyClicks(test, QStringLiteral("Umidade"));
        criterion->setText(QStringLiteral("No máximo 1,0%")); // typed keys carry no accents
        QTest::keyClick(criterion, Qt::Key_Return);
        const int code =
            db.scalar(QStringLiteral("select CODIGOESPEC from ESPECIFICACOES where ENSAIO = 'Umidade'"))
                .toInt();
        QVERIFY(ensaios(db, kMaterial).contains(code));
        QVERIFY(texts(mine, 0).contains(QStringLiteral("Umidade")));
        QVERIFY(test->text().isEmpty());
        QVERIFY(boxes.shown().isEmpty());

        // a blank test name is refused with a message, nothing is stored
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("BotCadastrar"))->isEnabled());
        const int before = db.scalar(QStringLiteral("select count(*) from ESPECIFICACOES")).toInt();
        QVERIFY(!Guarded([&] { window.registerNew(); }));
        QCOMPARE(boxes.texts(), QStringList({"Informe o nome do ensaio."}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ESPECIFICACOES")).toInt(), before);
    }

    void chemicalCodesAreSearchedAndCopied_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("a product, also inside a name")
            << "acetona" << QStringList({"2914.11.00", "2914.31.00"});
        QTest::newRow("accents ignored") << "ETER ETILICO" << QStringList({"2909.11.00"});
        QTest::newRow("the beginning of a code")
            << "2914" << QStringList({"2914.11.00", "2914.12.00", "2914.31.00"});
        QTest::newRow("a code without dots") << "291412" << QStringList({"2914.12.00"});
        QTest::newRow("digits inside a code") << "1100" << QStringList();
        QTest::newRow("nothing found") << "ouro" << QStringList();
    }
    void chemicalCodesAreSearchedAndCopied()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestDatabase db;
        const QList<ChemicalCodes::Code> all = ChemicalCodes::load(db.check());
        QCOMPARE(all.size(), db.scalar(QStringLiteral("select count(*) from SIPROQUIM")).toInt());
        QVERIFY(all.size() >= 30);
        const auto position = [&all](const char* description) {
            for (int i = 0; i < all.size(); ++i)
                if (all.at(i).description.startsWith(QString::fromUtf8(description)))
                    return i;
            return -1;
        };
        // by description as a reader expects it, accents aside
        QVERIFY(position("Acetona") < position("Ácido acético"));
        QVERIFY(position("Ácido sulfúrico") < position("Álcool"));
        QVERIFY(position("Álcool") < position("Benzeno"));

        BrunsivarWindow window(all);
        window.show();
        QCOMPARE(window.windowTitle(), BrunsivarWindow::caption());
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("GradeCodigos"));
        auto* copy = window.findChild<QPushButton*>(QStringLiteral("BotCopiar"));
        QCOMPARE(grid->rowCount(), all.size());
        QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("EditPesquisa")), typed);
        QStringList shown = texts(grid, 0);
        shown.sort();
        QCOMPARE(shown, codes);
        QCOMPARE(copy->isEnabled(), !codes.isEmpty());

        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        if (!codes.isEmpty()) {
            grid->setCurrentCell(grid->rowCount() - 1, 1);
            const QString code = grid->item(grid->rowCount() - 1, 0)->text();
            QTest::mouseClick(copy, Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(), code);
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("LabelSituacao"))->text(),
                     QStringLiteral("Código %1 copiado.").arg(code));
        } else {
            QCOMPARE(window.copyCode(), QString());
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
        }
    }

    void adminCreatesTheTablesADatabaseLacks()
    {
        TestDatabase db;
        db.execute(QStringLiteral("drop table SIPROQUIM"));
        QCOMPARE(Schema::createMissingTables(db.check(), Schema::centralScript()),
                 QStringList({"SIPROQUIM"}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = "
                                          "'IX_SIPROQUIM_DESCRICAO'"))
                     .toInt(),
                 1);
        QCOMPARE(ReferenceData::loadChemicalCodes(db.check()), 30);
        // a second run changes nothing
        QCOMPARE(Schema::createMissingTables(db.check(), Schema::centralScript()), QStringList());
        QCOMPARE(ReferenceData::loadChemicalCodes(db.check()), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from SIPROQUIM")).toInt(), 30);
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
