#include "Keyboard.h"
#include "ProgramFixture.h"
#include "StarterManual.h"
#include "data/SqlConnection.h"
#include "dbcontrols/DBMemo.h"
#include "manual/ManualDatabase.h"
#include "manual/ManualGeometry.h"
#include "manual/TForm2.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <memory>

using Pages = QList<int>;
Q_DECLARE_METATYPE(Pages)

namespace {

// The program against a fresh test database and installation folder, with
// the manual window opened directly on a subject and the manual's pages read
// back through a connection of their own.
struct ManualFixture {
    ProgramFixture p;
    std::unique_ptr<SqlConnection> m_manual;

    QString iniPath() const { return p.db.folder() + QStringLiteral("/Tutorial.ini"); }
    QString manualPath() const { return p.dm->tutorialConnection->database(); }

    SqlConnection& manual()
    {
        if (!m_manual) {
            ManualDatabase::ensureExists(*p.dm->tutorialConnection);
            m_manual = std::make_unique<SqlConnection>(QStringLiteral("manual-check"));
            m_manual->setDatabase(manualPath());
            m_manual->open();
        }
        return *m_manual;
    }

    void seed(const QString& subject, const QList<QPair<int, QString>>& pages)
    {
        for (const auto& page : pages)
            manual().execute(QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)"),
                             {subject, page.first, page.second});
    }

    Pages pages(const QString& subject)
    {
        Pages result;
        for (const QVariantList& row : manual().rows(
                 QStringLiteral("select PAGINA from TUTORIAL where ASSUNTO = ? order by PAGINA"), {subject}))
            result << row.at(0).toInt();
        return result;
    }

    QVariant text(const QString& subject, int page)
    {
        return manual().scalar(QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = ? and PAGINA = ?"),
                               {subject, page});
    }

    // Opens a manual window as an opening does, without its modal loop, and
    // waits for its activation.
    std::unique_ptr<TForm2> open(const QString& subject)
    {
        auto form = std::make_unique<TForm2>(*p.dm, subject);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the manual window did not become active");
        if (!QTest::qWaitFor([&] { return form->activated(); }))
            qWarning("the manual window was not activated");
        return form;
    }

    int currentPage() { return p.dm->Tutorial->fieldByName(QStringLiteral("PAGINA")).asInteger(); }
};

void typeAtEnd(DBMemo* memo, const QString& text)
{
    memo->moveCursor(QTextCursor::End);
    typeInto(memo, text);
}

void chooseFromMenu(TForm2* f, QAction* action)
{
    emit f->DBRichEdit1->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(f->PopupMenu1->isVisible());
    QTest::mouseClick(f->PopupMenu1, Qt::LeftButton, {}, f->PopupMenu1->actionGeometry(action).center());
    QTRY_VERIFY(!f->PopupMenu1->isVisible());
}

// What a test saw of the modal manual window while it was open.
struct Seen {
    bool opened = false;
    bool modal = false;
    QString subject;
    QString text;
    QPointer<TForm2> form;
};

} // namespace

class TestManual : public QObject {
    Q_OBJECT

    // Runs an action that opens the manual modally; while the window is up,
    // records what it shows, optionally types into it, then closes it.
    static Seen whileOpen(const std::function<void()>& opening, const QString& typed = QString())
    {
        Seen seen;
        QObject context; // the timer dies with the test's frame
        QTimer::singleShot(0, &context, [&] {
            const bool up = QTest::qWaitFor([] {
                auto* f = qobject_cast<TForm2*>(QApplication::activeModalWidget());
                return f && f->activated();
            });
            auto* f = qobject_cast<TForm2*>(QApplication::activeModalWidget());
            if (!up || !f)
                return;
            seen.opened = true;
            seen.modal = f->isModal();
            seen.form = f;
            seen.subject = f->DBEdit1->text();
            seen.text = f->DBRichEdit1->toPlainText();
            if (!typed.isEmpty())
                typeAtEnd(f->DBRichEdit1, typed);
            f->close();
        });
        opening();
        return seen;
    }

private slots:
    void windowAsBuilt()
    {
        ManualFixture m;
        TForm2 f(*m.p.dm, QStringLiteral("NAVEGADOR"));
        QCOMPARE(f.objectName(), QStringLiteral("Form2"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Manual do TORVANEX"));
        const Qt::WindowFlags flags = f.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        QCOMPARE(f.palette().color(QPalette::Window), f.palette().color(QPalette::Light));

        QCOMPARE(f.findChild<DBEdit*>(QStringLiteral("DBEdit1")), f.DBEdit1);
        QVERIFY(f.DBEdit1->isReadOnly());
        QCOMPARE(f.DBEdit1->alignment(), Qt::AlignCenter);
        QVERIFY(f.DBEdit1->font().bold());
        QCOMPARE(f.DBEdit1->palette().color(QPalette::Text), QColor(0, 0, 128));

        QCOMPARE(f.findChild<DBMemo*>(QStringLiteral("DBRichEdit1")), f.DBRichEdit1);
        QCOMPARE(f.DBRichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f.DBRichEdit1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(f.DBRichEdit1->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(f.DBRichEdit1->contextMenuPolicy(), Qt::CustomContextMenu);

        QCOMPARE(f.PopupMenu1->objectName(), QStringLiteral("PopupMenu1"));
        const QList<QAction*> items = f.PopupMenu1->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0)->objectName(), QStringLiteral("Incluirnovapgina1"));
        QCOMPARE(items.at(0)->text(), QStringLiteral("Incluir nova página"));
        QCOMPARE(items.at(1)->objectName(), QStringLiteral("Excluirpginacorrente1"));
        QCOMPARE(items.at(1)->text(), QStringLiteral("Excluir página corrente"));

        for (QPushButton* b : {f.BitBtn1, f.BitBtn2}) {
            QVERIFY(b->text().isEmpty());
            QVERIFY(!b->icon().isNull());
        }
        QCOMPARE(f.BitBtn1->objectName(), QStringLiteral("BitBtn1"));
        QCOMPARE(f.BitBtn2->objectName(), QStringLiteral("BitBtn2"));

        QCOMPARE(f.Aviso->objectName(), QStringLiteral("Aviso"));
        QVERIFY(f.Aviso->isHidden());
        QCOMPARE(f.Aviso->palette().color(QPalette::Window), QColor(Qt::yellow));
        auto* warning = f.Aviso->findChild<QLabel*>();
        QVERIFY(warning);
        QVERIFY(warning->font().bold());
        QCOMPARE(warning->palette().color(QPalette::WindowText), QColor(Qt::black));
        const QStringList lines = {"PROBLEMA:",
                                   "Foi ultrapassado o limite de",
                                   QStringLiteral("1000 caracteres por página."),
                                   QStringLiteral("O texto excedente não será"),
                                   "gravado no tutorial.",
                                   QStringLiteral("SOLUÇAO:"),
                                   QStringLiteral("Crie uma nova página e "),
                                   "cole nela o texto excedente."};
        QCOMPARE(warning->text().split(QLatin1Char('\n')), lines);

        // creating the window touches no database: the manual's connection
        // opens on the first opening
        QVERIFY(!QFile::exists(m.manualPath()));
        QVERIFY(!m.p.dm->tutorialConnection->isOpen());
    }

    void subjectWithoutPagesGetsAnEmptyPageOne()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("FAMÍLIA");
        // a new installation: neither the manual nor its geometry file exist
        QVERIFY(!QFile::exists(m.manualPath()));
        QVERIFY(!QFile::exists(m.iniPath()));
        auto f = m.open(subject);
        QVERIFY(QFile::exists(m.manualPath()));
        QVERIFY(m.p.dm->Tutorial->active());
        QCOMPARE(f->DBEdit1->text(), subject);
        QVERIFY(f->DBRichEdit1->toPlainText().isEmpty());
        QCOMPARE(f->DBRichEdit1->toolTip(), QStringLiteral("0"));
        QCOMPARE(m.p.dm->Tutorial->state(), ClientDataSet::State::Insert);
        QCOMPARE(m.currentPage(), 1);
        QTRY_VERIFY(f->DBRichEdit1->hasFocus());
        QVERIFY(!f->BitBtn1->isEnabled());
        QVERIFY(!f->BitBtn2->isEnabled());
        QVERIFY(!f->DBRichEdit1->isReadOnly());
        // the default geometry, written as the file for next time; the
        // window keeps its size and lies on the screen
        const ManualGeometry::Values defaults;
        QCOMPARE(f->frameGeometry().size(), QSize(defaults.width, defaults.height));
        QCOMPARE(f->frameGeometry().top(), defaults.top);
        QVERIFY(f->screen()->availableGeometry().contains(f->frameGeometry()));
        QFile ini(m.iniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), ManualGeometry::format(ManualGeometry::Values()));
        ini.close();
        QVERIFY(m.pages(subject).isEmpty()); // not stored before the closing

        f->close();
        QVERIFY(!f->isVisible());
        QCOMPARE(m.pages(subject), Pages{1});
        QVERIFY(m.text(subject, 1).toString().isEmpty());
        QVERIFY(!m.p.dm->Tutorial->active());
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void pageLimitOfAThousandCharacters()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("DOSE MÁXIMA");
        const QString start(995, QLatin1Char('x'));
        m.seed(subject, {{1, start}});
        auto f = m.open(subject);
        DBMemo* memo = f->DBRichEdit1;
        QCOMPARE(memo->toolTip(), QStringLiteral("995"));
        QCOMPARE(m.p.dm->Tutorial->state(), ClientDataSet::State::Edit);

        typeAtEnd(memo, QStringLiteral("abcde"));
        QCOMPARE(memo->toolTip(), QStringLiteral("1000"));
        QVERIFY(!f->Aviso->isVisible());
        QCOMPARE(m.p.boxes.beeps(), 0);

        QTest::keyClick(memo, Qt::Key_F, Qt::ShiftModifier);
        QCOMPARE(memo->toolTip(), QStringLiteral("1001"));
        QVERIFY(f->Aviso->isVisible());
        QCOMPARE(m.p.boxes.beeps(), 1);

        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->toolTip(), QStringLiteral("1000"));
        QVERIFY(!f->Aviso->isVisible());
        QCOMPARE(m.p.boxes.beeps(), 1);

        // every change above the limit sounds again
        typeInto(memo, QStringLiteral("fg"));
        QCOMPARE(memo->toolTip(), QStringLiteral("1002"));
        QVERIFY(f->Aviso->isVisible());
        QCOMPARE(m.p.boxes.beeps(), 3);

        // only the first 1000 characters are stored
        f->close();
        QCOMPARE(m.text(subject, 1).toString(), start + QStringLiteral("abcde"));
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void newPageNumber_data()
    {
        QTest::addColumn<Pages>("stored");
        QTest::addColumn<int>("created");
        QTest::addColumn<Pages>("after");
        QTest::newRow("after pages 1, 2 and 5") << Pages{1, 2, 5} << 6 << Pages{1, 2, 5, 6};
        QTest::newRow("after a single page 3") << Pages{3} << 4 << Pages{3, 4};
        // the page started by the opening is stored as page 1 first
        QTest::newRow("subject without pages") << Pages{} << 2 << Pages{1, 2};
    }
    void newPageNumber()
    {
        QFETCH(Pages, stored);
        QFETCH(int, created);
        QFETCH(Pages, after);
        ManualFixture m;
        const QString subject = QStringLiteral("MULTIPLICADOR");
        for (int page : stored)
            m.seed(subject, {{page, QStringLiteral("página %1").arg(page)}});
        m.seed(QStringLiteral("OUTRO ASSUNTO"), {{40, QStringLiteral("não conta")}});
        auto f = m.open(subject);

        chooseFromMenu(f.get(), f->Incluirnovapgina1);
        QCOMPARE(m.pages(subject), after);
        QVERIFY(m.text(subject, created).isNull()); // saved at once, with no text
        QCOMPARE(m.currentPage(), created);
        QVERIFY(f->DBRichEdit1->toPlainText().isEmpty());
        QTRY_VERIFY(f->DBRichEdit1->hasFocus());
        QVERIFY(f->BitBtn1->isEnabled());
        QVERIFY(f->BitBtn2->isEnabled());
        QVERIFY(!m.p.dm->SQLQueryTutorial->active());

        typeAtEnd(f->DBRichEdit1, QStringLiteral("Texto da página nova"));
        f->close();
        QCOMPARE(m.text(subject, created).toString(), QStringLiteral("Texto da página nova"));
        QCOMPARE(m.pages(QStringLiteral("OUTRO ASSUNTO")), Pages{40});
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void deletingPages()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("INCOMPATÍVEIS");
        m.seed(subject,
               {{1, QStringLiteral("um")}, {2, QStringLiteral("dois")}, {3, QStringLiteral("três")}});
        auto f = m.open(subject);
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("dois"));
        typeAtEnd(f->DBRichEdit1, QStringLiteral(" alterado"));

        // no question, no renumbering; the edit of the page goes with it
        chooseFromMenu(f.get(), f->Excluirpginacorrente1);
        QCOMPARE(m.pages(subject), (Pages{1, 3}));
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("três"));
        QVERIFY(f->BitBtn1->isEnabled());
        QVERIFY(f->BitBtn2->isEnabled());
        QVERIFY(m.p.boxes.shown().isEmpty());
        f->close();
        QCOMPARE(m.pages(subject), (Pages{1, 3}));
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("um"));

        // the page being edited right after the opening is deleted too
        f = m.open(subject);
        QCOMPARE(m.p.dm->Tutorial->state(), ClientDataSet::State::Edit);
        chooseFromMenu(f.get(), f->Excluirpginacorrente1);
        QCOMPARE(m.pages(subject), Pages{3});
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("três"));
        QVERIFY(!f->BitBtn1->isEnabled());
        QVERIFY(!f->BitBtn2->isEnabled());

        // the last page gone, a new page 1 is started as for a new subject
        chooseFromMenu(f.get(), f->Excluirpginacorrente1);
        QVERIFY(m.pages(subject).isEmpty());
        QCOMPARE(m.p.dm->Tutorial->state(), ClientDataSet::State::Insert);
        QCOMPARE(m.currentPage(), 1);
        QCOMPARE(f->DBEdit1->text(), subject);
        QTRY_VERIFY(f->DBRichEdit1->hasFocus());
        typeAtEnd(f->DBRichEdit1, QStringLiteral("recomeço"));
        f->close();
        QCOMPARE(m.pages(subject), Pages{1});
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("recomeço"));
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void pageButtonsFollowTheStoredPages_data()
    {
        QTest::addColumn<Pages>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("one page") << Pages{1} << false;
        QTest::newRow("one page numbered 7") << Pages{7} << false;
        QTest::newRow("two pages") << Pages{1, 2} << true;
        QTest::newRow("three pages with gaps") << Pages{1, 4, 9} << true;
    }
    void pageButtonsFollowTheStoredPages()
    {
        QFETCH(Pages, stored);
        QFETCH(bool, enabled);
        ManualFixture m;
        const QString subject = QStringLiteral("NAVEGADOR");
        for (int page : stored)
            m.seed(subject, {{page, QString::number(page)}});
        auto f = m.open(subject);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QString::number(stored.first()));
        // whatever the current position
        for (int i = 0; i < stored.size(); ++i) {
            QCOMPARE(f->BitBtn1->isEnabled(), enabled);
            QCOMPARE(f->BitBtn2->isEnabled(), enabled);
            if (enabled)
                QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        }
        f->close();
    }

    void movingBetweenPages()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("SINÔNIMOS");
        m.seed(subject, {{1, QStringLiteral("primeira")}, {2, QStringLiteral("segunda")}});
        auto f = m.open(subject);
        // no wrap-around at the first page
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
        QCOMPARE(m.currentPage(), 1);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("primeira"));

        // a pending change is saved before the move
        typeAtEnd(f->DBRichEdit1, QStringLiteral(" página"));
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QCOMPARE(m.currentPage(), 2);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("segunda"));
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("primeira página"));

        // nor at the last one
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QCOMPARE(m.currentPage(), 2);
        typeAtEnd(f->DBRichEdit1, QStringLiteral(" página"));
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
        QCOMPARE(m.currentPage(), 1);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("primeira página"));
        QCOMPARE(m.text(subject, 2).toString(), QStringLiteral("segunda página"));
        f->close();
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void geometryIsKeptBetweenOpenings()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("NCM");
        ManualGeometry::Values moved;
        moved.top = 72;
        moved.left = 45;
        moved.height = 330;
        moved.width = 600;
        auto f = m.open(subject);
        f->setOuterGeometry(moved);
        QTRY_COMPARE(f->outerGeometry(), moved);
        f->close();

        QFile ini(m.iniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray written = ini.readAll();
        ini.close();
        QCOMPARE(written, QByteArray("POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n"
                                     "MARGEM SUPERIOR.......: 072\r\nMARGEM ESQUERDA.......: 045\r\n"
                                     "ALTURA................: 330\r\nLARGURA...............: 600\r\n"));

        f = m.open(subject);
        QCOMPARE(f->outerGeometry(), moved);
        QCOMPARE(f->frameGeometry().top(), 72);
        f->close();
    }

    void damagedGeometryFileDoesNotStopTheOpening()
    {
        ManualFixture m;
        m.seed(QStringLiteral("NCM"), {{1, QStringLiteral("Nomenclatura")}});
        QFile ini(m.iniPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // no width line, a height that is no number
        ini.write(
            "POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n"
            "MARGEM SUPERIOR.......: 050\r\nMARGEM ESQUERDA.......: 060\r\nALTURA................: abc\r\n");
        ini.close();
        auto f = m.open(QStringLiteral("NCM"));
        ManualGeometry::Values expected;
        expected.top = 50;
        expected.left = 60;
        QCOMPARE(f->outerGeometry(), expected);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("Nomenclatura"));
        QVERIFY(m.p.boxes.shown().isEmpty());
        f->close();
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), ManualGeometry::format(expected));
    }

    void geometryIsKeptOnTheScreen()
    {
        ManualFixture m;
        m.seed(QStringLiteral("NCM"), {{1, QStringLiteral("Nomenclatura")}});
        QFile ini(m.iniPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // written on a larger screen, or by hand: far off and huge
        ini.write("POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n"
                  "MARGEM SUPERIOR.......: -300\r\nMARGEM ESQUERDA.......: 100000\r\n"
                  "ALTURA................: 100000\r\nLARGURA...............: 100000\r\n");
        ini.close();
        auto f = m.open(QStringLiteral("NCM"));
        const QRect area = f->screen()->availableGeometry();
        QCOMPARE(f->frameGeometry(), area);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("Nomenclatura"));
        f->close();
        // what is written back is the window as it was on this screen
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const ManualGeometry::Values written = ManualGeometry::parse(ini.readAll());
        QCOMPARE(QRect(written.left, written.top, written.width, written.height), area);
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void pageRefusedAtClosingKeepsItsText()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("CLASSE");
        m.seed(subject, {{1, QStringLiteral("Classe 1")}});
        m.manual().execute(QStringLiteral("create exception PAGINA_RECUSADA 'Pagina recusada pela revisao'"));
        m.manual().execute(
            QStringLiteral("create trigger TUTORIAL_REVISAO for TUTORIAL before update as begin "
                           "if (new.TEXTO containing 'proibido') then exception PAGINA_RECUSADA; "
                           "end"));
        auto f = m.open(subject);
        typeAtEnd(f->DBRichEdit1, QStringLiteral(" proibido"));
        // the reason at once, and the question: the user keeps the window
        m.p.boxes.answer(false);
        f->close();
        QVERIFY(f->isVisible());
        QCOMPARE(m.p.boxes.texts().size(), 2);
        QVERIFY2(m.p.boxes.texts().first().contains(QStringLiteral("Pagina recusada pela revisao")),
                 qPrintable(m.p.boxes.texts().first()));
        QCOMPARE(m.p.boxes.shown().first().icon, MessageBoxes::Icon::Error);
        QCOMPARE(m.p.boxes.texts().last(), TForm2::discardQuestion());
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("Classe 1 proibido"));
        QCOMPARE(m.p.dm->Tutorial->state(), ClientDataSet::State::Edit);
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("Classe 1"));

        // corrected, it is saved as the window closes
        m.p.boxes.clear();
        f->DBRichEdit1->setFocus();
        QTRY_VERIFY(f->DBRichEdit1->hasFocus());
        f->DBRichEdit1->moveCursor(QTextCursor::End);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(f->DBRichEdit1, Qt::Key_Backspace);
        typeAtEnd(f->DBRichEdit1, QStringLiteral("revisto"));
        f->close();
        QVERIFY(!f->isVisible());
        QVERIFY(m.p.boxes.shown().isEmpty());
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("Classe 1 revisto"));

        // refused again, the user may give the text up and close
        f = m.open(subject);
        typeAtEnd(f->DBRichEdit1, QStringLiteral(" proibido"));
        m.p.boxes.answer(true);
        f->close();
        QVERIFY(!f->isVisible());
        QCOMPARE(m.p.boxes.texts().last(), TForm2::discardQuestion());
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("Classe 1 revisto"));
        QVERIFY(!m.p.dm->Tutorial->active());
    }

    void unwritableGeometryFileIsReportedAndThePageKept()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("LISTA");
        QVERIFY(QDir().mkdir(m.iniPath())); // a folder where the file should be
        auto f = m.open(subject);
        QVERIFY(m.p.boxes.shown().isEmpty());
        typeAtEnd(f->DBRichEdit1, QStringLiteral("Lista da Portaria"));
        f->close();
        QVERIFY(!f->isVisible());
        QCOMPARE(m.p.boxes.shown().size(), 1);
        QCOMPARE(m.p.boxes.shown().first().icon, MessageBoxes::Icon::Error);
        QVERIFY2(m.p.boxes.last().startsWith(QStringLiteral("Não foi possível gravar o arquivo")),
                 qPrintable(m.p.boxes.last()));
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("Lista da Portaria"));
        QVERIFY(!m.p.dm->Tutorial->active());
    }

    void layoutFollowsTheSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("half");
        QTest::newRow("513: the exact half goes down to 256") << 513 << 272 << 256;
        QTest::newRow("515: the exact half goes up to 258") << 515 << 272 << 258;
        QTest::newRow("640 x 480") << 640 << 480 << 320;
    }
    void layoutFollowsTheSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, half);
        ManualFixture m;
        auto f = m.open(QStringLiteral("DCB"));
        ManualGeometry::Values g = f->outerGeometry();
        g.width = width;
        g.height = height;
        f->setOuterGeometry(g);
        QTRY_COMPARE(f->frameGeometry().size(), QSize(width, height));
        QCOMPARE(f->DBRichEdit1->height(), height - 130);
        QCOMPARE(f->DBRichEdit1->width(), width - 24);
        QCOMPARE(f->DBEdit1->width(), width - 24);
        QCOMPARE(f->BitBtn2->y(), height - 60);
        QCOMPARE(f->BitBtn2->width(), half - 11);
        QCOMPARE(f->BitBtn1->y(), height - 60);
        QCOMPARE(f->BitBtn1->x(), half - 8);
        QCOMPARE(f->BitBtn1->width(), half - 11);
        // the two page buttons never overlap
        QVERIFY(f->BitBtn2->geometry().right() < f->BitBtn1->geometry().left());
        if (width == 513) {
            QCOMPARE(f->BitBtn1->x(), 248);
            QCOMPARE(f->BitBtn1->width(), 245);
            QCOMPARE(f->BitBtn2->width(), 245);
        }
        f->close();
    }

    void subjectWithAnApostrophe()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("ÁGUA D'OLIVA");
        m.seed(subject, {{1, QStringLiteral("primeira")}, {2, QStringLiteral("segunda")}});
        m.seed(QStringLiteral("ÁGUA D"), {{9, QStringLiteral("outra")}});
        auto f = m.open(subject);
        QVERIFY(m.p.boxes.shown().isEmpty());
        QCOMPARE(f->DBEdit1->text(), subject);
        QCOMPARE(f->DBRichEdit1->toPlainText(), QStringLiteral("primeira"));
        QVERIFY(f->BitBtn1->isEnabled());
        chooseFromMenu(f.get(), f->Incluirnovapgina1);
        typeAtEnd(f->DBRichEdit1, QStringLiteral("terceira"));
        f->close();
        QCOMPARE(m.pages(subject), (Pages{1, 2, 3}));
        QCOMPARE(m.text(subject, 3).toString(), QStringLiteral("terceira"));
        QCOMPARE(m.pages(QStringLiteral("ÁGUA D")), Pages{9});
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void manualThatCannotBeOpenedIsReported()
    {
        ManualFixture m;
        QFile bad(m.manualPath());
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
        bad.close();
        auto f = m.open(QStringLiteral("DCB"));
        QCOMPARE(m.p.boxes.shown().size(), 1);
        QCOMPARE(m.p.boxes.shown().first().icon, MessageBoxes::Icon::Error);
        QVERIFY(!m.p.dm->Tutorial->active());
        QVERIFY(f->DBRichEdit1->isReadOnly());
        QVERIFY(!f->BitBtn1->isEnabled());
        f->close();
        QVERIFY(!f->isVisible());
        QVERIFY(QFile::exists(m.iniPath()));
        QCOMPARE(m.p.boxes.shown().size(), 1);
    }

    void openingFromTheMainWindow()
    {
        ManualFixture m;
        const QString subject = QStringLiteral("CUSTO UNITÁRIO R$");
        m.seed(subject, {{1, QStringLiteral("Custo de compra")}});
        m.p.form->manualOpener = nullptr; // the real manual window
        QVERIFY(m.p.loggedIn());
        RegistryPanel* r = m.p.registry();

        // right-click on the cost editor, "Ajuda"
        emit m.p.control<DBEdit>("DBEdit2")->customContextMenuRequested(QPoint(3, 3));
        QTRY_VERIFY(m.p.control<QMenu>("PopupMenu1")->isVisible());
        const Seen first = whileOpen(
            [&] {
                QTest::mouseClick(m.p.control<QMenu>("PopupMenu1"), Qt::LeftButton, {},
                                  m.p.control<QMenu>("PopupMenu1")
                                      ->actionGeometry(m.p.control<QAction>("ManualdeOperao1"))
                                      .center());
            },
            QStringLiteral(" unitário"));
        QVERIFY(first.opened);
        QVERIFY(first.modal);
        QCOMPARE(first.subject, subject);
        QCOMPARE(first.text, QStringLiteral("Custo de compra"));
        QVERIFY(first.form.isNull()); // released after closing
        QCOMPARE(m.text(subject, 1).toString(), QStringLiteral("Custo de compra unitário"));

        // back from the manual, and the main window active again, its
        // activation does not run again: no new login
        m.p.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.p.form.get()));
        QVERIFY(r->isVisible());
        QVERIFY(!m.p.login()->isVisible());

        // F1 opens a new window on the current subject, which it leaves as is
        m.p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Edit);
        m.p.control<DBComboBox>("DBComboBox3")->setFocus();
        QTRY_VERIFY(m.p.control<DBComboBox>("DBComboBox3")->hasFocus());
        emit m.p.control<DBEdit>("DBEdit2")->customContextMenuRequested(QPoint(3, 3));
        QTRY_VERIFY(m.p.control<QMenu>("PopupMenu1")->isVisible());
        m.p.control<QMenu>("PopupMenu1")->close();
        QCOMPARE(m.p.form->session().AssuntoAjuda, subject);
        QTRY_VERIFY(m.p.control<DBComboBox>("DBComboBox3")->hasFocus());
        const Seen second =
            whileOpen([&] { QTest::keyClick(m.p.control<DBComboBox>("DBComboBox3"), Qt::Key_F1); });
        QVERIFY(second.opened);
        QCOMPARE(second.subject, subject);
        QCOMPARE(second.text, QStringLiteral("Custo de compra unitário"));
        QVERIFY(second.form.isNull());
        m.p.control<DBNavigator>("DBNavigator1")->click(DBNavigator::Cancel);
        QVERIFY(r->isVisible());
        QVERIFY(!m.p.login()->isVisible());

        // a subject without pages opened from the window gets its page 1
        emit m.p.control<QPushButton>("BotItens")->customContextMenuRequested(QPoint(3, 3));
        QTRY_VERIFY(m.p.control<QMenu>("PopupMenu1")->isVisible());
        m.p.control<QMenu>("PopupMenu1")->close();
        const Seen third = whileOpen([&] { m.p.control<QAction>("ManualdeOperao1")->trigger(); });
        QCOMPARE(third.subject, QStringLiteral("ITENS ASSOCIADOS"));
        QCOMPARE(m.pages(QStringLiteral("ITENS ASSOCIADOS")), Pages{1});
        QVERIFY(m.p.boxes.shown().isEmpty());
    }

    void starterManual()
    {
        ManualFixture m;
        StarterManual::load(m.manual());
        const QStringList subjects = {QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"),
                                      QStringLiteral("NAVEGADOR"),
                                      QStringLiteral("MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO"),
                                      QStringLiteral("CUSTO UNITÁRIO R$"),
                                      QStringLiteral("MULTIPLICADOR"),
                                      QStringLiteral("VALOR UNITÁRIO DE VENDA"),
                                      QStringLiteral("SINÔNIMOS"),
                                      QStringLiteral("ITENS ASSOCIADOS"),
                                      QStringLiteral("INCOMPATÍVEIS"),
                                      QStringLiteral("IDENTIFICAÇÃO DO USUÁRIO")};
        QCOMPARE(m.manual().scalar(QStringLiteral("select count(distinct ASSUNTO) from TUTORIAL")).toInt(),
                 int(subjects.size()));
        for (const QString& s : subjects) {
            const Pages pages = m.pages(s);
            QVERIFY2(!pages.isEmpty() && pages.size() <= 2, qPrintable(s));
            QCOMPARE(pages.first(), 1);
            for (int page : pages) {
                const QString text = m.text(s, page).toString();
                QVERIFY2(text.size() > 100 && text.size() <= 1000, qPrintable(s));
            }
        }
        auto f = m.open(QStringLiteral("NAVEGADOR"));
        QVERIFY(f->DBRichEdit1->toPlainText().startsWith(QStringLiteral("O navegador tem dez botões")));
        QVERIFY(!f->Aviso->isVisible());
        f->close();
        f = m.open(QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
        QVERIFY(f->BitBtn1->isEnabled());
        f->close();
        QVERIFY(m.p.boxes.shown().isEmpty());
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
