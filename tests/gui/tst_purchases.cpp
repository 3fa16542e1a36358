// The purchase history of the current raw material, through the real window.
#include "ProgramFixture.h"
#include "dbcontrols/DBGrid.h"
#include "sideregisters/PurchaseHistoryPanel.h"

#include <QHeaderView>
#include <QtTest>

namespace {

// The buttons the history disables while it is shown.
const char* const kDisabled[] = {"botgradecomp", "botsinonimos",       "BotIncompat", "BitBtnUltimaCompra",
                                 "BotItens",     "BotExcipienteUsado", "BotFichaTec", "BotmEq"};

struct Purchase {
    QDate date;
    const char* invoice;
    const char* supplier;
    bool header; // the invoice has its header in NFISCAL
};

} // namespace

class TestPurchases : public QObject {
    Q_OBJECT

    // A raw material of its own, added before the window reads the register.
    static void addMaterial(ProgramFixture& p, const QString& code, const QString& name)
    {
        p.db.execute(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, ?, "
                                    "'MP', 'g')"),
                     {code, name});
    }

    static void addPurchase(ProgramFixture& p, const QString& name, const Purchase& purchase,
                            double price = 12.345, double total = 617.25)
    {
        static int id = 900000;
        const QString invoice = QString::fromLatin1(purchase.invoice);
        const QString supplier = QString::fromLatin1(purchase.supplier);
        if (purchase.header)
            p.db.execute(
                QStringLiteral("insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR, LABORATORIO) values "
                               "(?, ?, ?, 'Matriz')"),
                {purchase.date, invoice, supplier});
        p.db.execute(
            QStringLiteral("insert into COMPRAS (ID, LABORATORIO, NOTAFISCAL, FORNECEDOR, DATA, "
                           "COMPONENTE, QUANTIDADE, UNIDADE, PRECOUNITR, SALDO) values (?, 'Matriz', ?, "
                           "?, ?, ?, 50, 'g', ?, ?)"),
            {++id, invoice, supplier, purchase.date, name, price, total});
    }

    static bool openOn(ProgramFixture& p, const QString& code)
    {
        if (!p.loggedIn() || !p.dm->Componentes->locate(QStringLiteral("CODIGO"), code))
            return false;
        p.control<QPushButton>("BitBtnUltimaCompra")->click();
        return p.control<QWidget>("pnl_UltimaCompra")->isVisible();
    }

    static QStringList column(ProgramFixture& p, const char* field)
    {
        QStringList values;
        ClientDataSet* history = p.dm->CDS_SQLDataSet1;
        for (int row = 0; row < history->recordCount(); ++row)
            values << history->displayText(row, history->layout()->indexOf(QString::fromLatin1(field)));
        return values;
    }

    static QString label(ProgramFixture& p, const char* name) { return p.control<QLabel>(name)->text(); }

private slots:
    void listsInvoicedPurchasesNewestFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("recorded"); // the name as the purchases hold it
        QTest::newRow("plain name") << "Oxido de zinco"
                                    << "Oxido de zinco";
        QTest::newRow("recorded in lower case") << "Oxido de zinco"
                                                << "oxido de zinco";
        QTest::newRow("name with an apostrophe") << "Oleo d'amendoa doce"
                                                 << "OLEO D'AMENDOA DOCE";
    }
    void listsInvoicedPurchasesNewestFirst()
    {
        QFETCH(QString, name);
        QFETCH(QString, recorded);
        ProgramFixture p;
        addMaterial(p, QStringLiteral("900001"), name);
        p.db.execute(QStringLiteral("insert into FORNECED (CODIGO, NOMEFANTASIA, TEL) values (100, 'Botica "
                                    "Central', '(31) 3222-1100')"));
        addPurchase(p, recorded, {QDate(2024, 3, 10), "000101", "Galena", true});
        addPurchase(p, recorded, {QDate(2024, 5, 2), "000102", "BOTICA CENTRAL", true}, 8.005, 400.25);
        addPurchase(p, recorded, {QDate(2024, 4, 1), "000103", "Deg", false}); // no invoice header
        addPurchase(p, recorded, {QDate(2023, 12, 1), "000099", "Fornecedor sem cadastro", true});
        addPurchase(p, QStringLiteral("Outro material"), {QDate(2024, 6, 1), "000104", "Galena", true});
        QVERIFY(openOn(p, QStringLiteral("900001")));

        QCOMPARE(column(p, "Nota Fiscal"), QStringList({"000102", "000101", "000099"}));
        QCOMPARE(column(p, "Data"), QStringList({"02/05/2024", "10/03/2024", "01/12/2023"}));
        // the supplier's telephone is found whatever the letter case of its name
        QCOMPARE(column(p, "Tel"), QStringList({"(31) 3222-1100", "(19) 3795-1234", ""}));
        // money arrives as the database's text, two decimals
        QCOMPARE(column(p, "Preco Unit"), QStringList({"8.01", "12.35", "12.35"}));
        QCOMPARE(column(p, "Total"), QStringList({"400.25", "617.25", "617.25"}));
        QCOMPARE(label(p, "lblFornecUltimaCompra"), QStringLiteral("Fornecedor: BOTICA CENTRAL"));
        QCOMPARE(label(p, "lblTelUltimaCompra"), QStringLiteral("Telefone....: (31) 3222-1100"));
        QVERIFY(p.boxes.shown().isEmpty());

        // the labels follow the cursor of the list
        auto* grid = p.control<DBGrid>("DBGridUltimaCompra");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(label(p, "lblFornecUltimaCompra"), QStringLiteral("Fornecedor: Galena"));
        QCOMPARE(label(p, "lblTelUltimaCompra"), QStringLiteral("Telefone....: (19) 3795-1234"));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(label(p, "lblFornecUltimaCompra"), QStringLiteral("Fornecedor: Fornecedor sem cadastro"));
        QCOMPARE(label(p, "lblTelUltimaCompra"), QStringLiteral("Telefone....: "));
    }

    void panelLayoutAndButtons()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        auto* panel = p.control<QWidget>("pnl_UltimaCompra");
        QVERIFY(!panel->isVisible());
        p.control<QPushButton>("BitBtnUltimaCompra")->click();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(252, 105, 525, 375));
        QCOMPARE(p.control<QWidget>("DBGridUltimaCompra")->geometry(), QRect(3, 27, 520, 296));
        QCOMPARE(p.control<QWidget>("BitBtnOcultarUltCompra")->geometry(), QRect(354, 341, 167, 30));
        QCOMPARE(p.control<QLabel>("PanelTituloUltCompra")->text(), QStringLiteral("Ultimas Compras"));
        for (const char* name : kDisabled)
            QVERIFY2(!p.control<QPushButton>(name)->isEnabled(), name);
        for (const char* name : {"BotFecharComp", "BotPesqcomp", "BitBtn6"})
            QVERIFY2(p.control<QPushButton>(name)->isEnabled(), name);

        auto* grid = p.control<DBGrid>("DBGridUltimaCompra");
        QCOMPARE(grid->columnCount(), 9);
        const int widths[] = {70, 60, 80, -1, 60, 60, 30, 60, 60};
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(grid->isColumnHidden(c), c == 3);
            if (c != 3)
                QCOMPARE(grid->columnWidth(c), widths[c]);
        }
        const QStringList titles = {"Loja", "Nota Fiscal", "Fornecedor", "Tel",  "Data",
                                    "Qde",  "Unid",        "Preco Unit", "Total"};
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), titles.at(c));
            if (p.dm->CDS_SQLDataSet1->recordCount() > 0) {
                const auto alignment =
                    Qt::Alignment(grid->model()->index(0, c).data(Qt::TextAlignmentRole).toInt());
                QCOMPARE(bool(alignment & Qt::AlignRight), c >= 6);
            }
        }
        QVERIFY(p.dm->CDS_SQLDataSet1->recordCount() > 0); // the demo catalogue buys every material
        QVERIFY(grid->isReadOnly());

        // "Ocultar" gives the buttons back and closes the list; Esc does the same
        p.control<QPushButton>("BitBtnOcultarUltCompra")->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(!p.dm->CDS_SQLDataSet1->active());
        for (const char* name : kDisabled)
            QVERIFY2(p.control<QPushButton>(name)->isEnabled(), name);
        p.control<QPushButton>("BitBtnUltimaCompra")->click();
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(p.form->isVisible());
        for (const char* name : kDisabled)
            QVERIFY2(p.control<QPushButton>(name)->isEnabled(), name);
    }

    void followsTheCurrentMaterial()
    {
        ProgramFixture p;
        addMaterial(p, QStringLiteral("900001"), QStringLiteral("Zz Material comprado"));
        addMaterial(p, QStringLiteral("900002"), QStringLiteral("Zz Material sem compras"));
        addPurchase(p, QStringLiteral("Zz Material comprado"), {QDate(2024, 1, 5), "000201", "Fagron", true});
        QVERIFY(openOn(p, QStringLiteral("900001")));
        QCOMPARE(column(p, "Nota Fiscal"), QStringList({"000201"}));

        // the navigator moves to the next material: the list is read again for it
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Next);
        QCOMPARE(p.dm->Componentes->fieldByName(QStringLiteral("CODIGO")).asString(),
                 QStringLiteral("900002"));
        QVERIFY(p.control<QWidget>("pnl_UltimaCompra")->isVisible());
        QCOMPARE(p.dm->CDS_SQLDataSet1->recordCount(), 0);
        QCOMPARE(label(p, "lblFornecUltimaCompra"), QStringLiteral("Fornecedor: "));
        QCOMPARE(label(p, "lblTelUltimaCompra"), QStringLiteral("Telefone....: "));
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Prior);
        QCOMPARE(column(p, "Nota Fiscal"), QStringList({"000201"}));
        QCOMPARE(label(p, "lblTelUltimaCompra"), QStringLiteral("Telefone....: (11) 4155-2000"));

        // hidden, the list is not read on a move
        p.control<QPushButton>("BitBtnOcultarUltCompra")->click();
        p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Next);
        QVERIFY(!p.dm->CDS_SQLDataSet1->active());
        QVERIFY(!p.control<QWidget>("pnl_UltimaCompra")->isVisible());
        QVERIFY(p.boxes.shown().isEmpty());
    }

    void aFailedReadIsReportedAndGivesTheButtonsBack()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        p.db.execute(QStringLiteral("drop table COMPRAS"));
        p.control<QPushButton>("BitBtnUltimaCompra")->click();
        QCOMPARE(p.boxes.shown().size(), 1);
        QVERIFY(p.boxes.last().contains(QStringLiteral("COMPRAS")));
        QVERIFY(!p.control<QWidget>("pnl_UltimaCompra")->isVisible());
        for (const char* name : kDisabled)
            QVERIFY2(p.control<QPushButton>(name)->isEnabled(), name);
        QCOMPARE(p.form->cancelButton(), p.control<QPushButton>("BotFecharComp"));
    }

    void evenRowsAreTinted()
    {
        ProgramFixture p;
        QVERIFY(p.loggedIn());
        auto* grid = p.control<DBGrid>("DBGridUltimaCompra");
        QVERIFY(grid->rowStyle);
        const auto brush = [grid](int recNo, bool selected) {
            QStyleOptionViewItem option;
            grid->rowStyle(recNo, selected, option);
            return option.backgroundBrush;
        };
        QCOMPARE(brush(1, false).style(), Qt::NoBrush);
        QCOMPARE(brush(2, false).color(), QColor(0xD4, 0xD4, 0xD4));
        QCOMPARE(brush(3, false).style(), Qt::NoBrush);
        QCOMPARE(brush(4, false).color(), QColor(0xD4, 0xD4, 0xD4));
        QCOMPARE(brush(2, true).style(), Qt::NoBrush); // the selected cell keeps its colour
    }
};

QTEST_MAIN(TestPurchases)
#include "tst_purchases.moc"
