// What the window system and the user get of Qt itself: the title bars the
// window manager draws, and Qt's own texts. Runs on an X server of its own.
#include "ProgramFixture.h"
#include "WindowSystem.h"
#include "manual/TForm2.h"
#include "platform/DesktopProgram.h"
#include "platform/QtMessageBoxes.h"

#include <QMessageBox>
#include <QtTest>

namespace {

// Runs `inspect` on the program's message box once it is shown, then closes
// it with the button whose role is `answer`.
void whenBoxShows(const std::function<void(QMessageBox*)>& inspect, QMessageBox::StandardButton answer)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        inspect(box);
        box->button(answer)->click();
    });
    timer->start();
}

QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(DesktopProgram::prepare(*qobject_cast<QApplication*>(qApp))); }

    // Each title bar shows exactly its window's caption, nothing appended.
    void titleBarsShowTheCaptions()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        QTRY_COMPARE(WindowSystem::title(p.form->winId()), QStringLiteral("  Cadastro de Matérias Primas"));
        QVERIFY(p.loggedIn());
        QTRY_COMPARE(WindowSystem::title(p.form->winId()),
                     QStringLiteral("  CAD. DE MATÉRIAS PRIMAS  -  Usuário: \"DEMO\"   Estação: 01"));

        TForm2 manual(*p.dm, QStringLiteral("NOME"), p.form.get());
        manual.show();
        QTRY_COMPARE(WindowSystem::title(manual.winId()), QStringLiteral("Manual do TORVANEX"));
        manual.close();

        QtMessageBoxes boxes(QStringLiteral("Cadastro de Matérias Primas"));
        QString boxTitle;
        whenBoxShows(
            [&](QMessageBox* box) {
                (void)QTest::qWaitFor(
                    [&] { return !(boxTitle = WindowSystem::title(box->winId())).isEmpty(); });
            },
            QMessageBox::Ok);
        boxes.show(QStringLiteral("Aviso"), MessageBoxes::Icon::Information);
        QCOMPARE(boxTitle, QStringLiteral("Cadastro de Matérias Primas"));
    }

    // A right click in "Nome" shows the text box's edit menu in Portuguese.
    void editMenuOfATextBoxIsPortuguese()
    {
        ProgramFixture p;
        QVERIFY(p.start());
        auto* nome = p.control<QLineEdit>("EditNome");
        // Through the window, as the window system delivers a click.
        const QPoint at = nome->mapTo(p.form.get(), QPoint(20, 10));
        QTest::mousePress(p.form->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(p.form->windowHandle(), Qt::RightButton, {}, at);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(actionTexts(menu), (QStringList{"&Desfazer", "&Refazer", "Recor&tar", "&Copiar", "C&olar",
                                                 "Excluir", "Selecionar tudo"}));
        QCOMPARE(p.form->session().AssuntoAjuda, QStringLiteral("IDENTIFICAÇÃO DO USUÁRIO"));
        menu->close();
    }

    // The standard buttons of the program's questions are Portuguese.
    void messageBoxButtonsArePortuguese()
    {
        QtMessageBoxes boxes(QStringLiteral("Cadastro de Matérias Primas"));
        QStringList buttons;
        const auto read = [&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            buttons.sort();
        };
        whenBoxShows(read, QMessageBox::No);
        QVERIFY(!boxes.ask(QStringLiteral("Excluir?")));
        QCOMPARE(buttons, (QStringList{"&Não", "&Sim"}));
        buttons.clear();
        whenBoxShows(read, QMessageBox::Cancel);
        QVERIFY(!boxes.confirm(QStringLiteral("Excluir?")));
        QCOMPARE(buttons, (QStringList{"Cancelar", "OK"}));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
