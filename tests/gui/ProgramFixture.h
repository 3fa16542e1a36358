#pragma once

#include "RecordingMessageBoxes.h"
#include "TestDatabase.h"
#include "app/TFormCadCaps.h"
#include "data/DataModules.h"
#include "dbcontrols/DBComboBox.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBNavigator.h"
#include "dbcontrols/Gauge.h"
#include "login/LoginPanel.h"
#include "registry/RegistryPanel.h"
#include "startup/ConfigFile.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The whole main window against a fresh test database, as the program entry
// builds it: configuration file, main window, data modules, activation.
struct ProgramFixture {
    TestDatabase db;
    RecordingMessageBoxes boxes;
    std::unique_ptr<TFormCadCaps> form;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDM2> dm2;
    QStringList manualSubjects;

    // Extra configuration lines (key index, value) over the server address.
    // prepare runs before the window is made (a test points the program at
    // a server of its own).
    explicit ProgramFixture(const QList<QPair<int, QString>>& config = {}, bool writeConfig = true,
                            const std::function<void()>& prepare = {})
    {
        if (writeConfig) {
            ConfigFile::Values values;
            values.text[ConfigFile::IpServidorCentral] = TestDatabase::serverAddress();
            QFile ini(db.folder() + QStringLiteral("/TORVANEX.INI"));
            ini.open(QIODevice::WriteOnly);
            ini.write(ConfigFile::write(values));
            // Later lines of the same key win.
            for (const auto& c : config)
                ini.write((ConfigFile::formatLine(c.first, c.second) + QStringLiteral("\r\n")).toLatin1());
        }
        if (prepare)
            prepare();
        form = std::make_unique<TFormCadCaps>();
        if (form->terminated())
            return;
        const QString ip = form->configuracao().values.ipServidorCentral();
        dm = std::make_unique<TDM>(ip);
        dm2 = std::make_unique<TDM2>(ip);
        form->setDataModules(dm.get(), dm2.get());
        form->manualOpener = [this](const QString& subject) { manualSubjects << subject; };
    }

    ~ProgramFixture()
    {
        if (form && form->isVisible())
            form->close();
        form.reset();
        dm2.reset();
        dm.reset();
    }

    RegistryPanel* registry() const { return form->PainelComponentes(); }
    LoginPanel* login() const { return form->PainelLogin(); }
    // A control of the window by its name.
    template <class T> T* control(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    // The code of the current material.
    QString currentCode() const { return dm->Componentes->fieldByName(QStringLiteral("CODIGO")).asString(); }
    // Makes the material of that name current and returns its code; empty
    // when the list holds no material of that name.
    QString select(const QString& name) const
    {
        if (!dm->Componentes->locate(QStringLiteral("COMPONENTE"), name))
            return QString();
        return currentCode();
    }

    // Shows the window and waits for the login panel of the activation.
    bool start()
    {
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            return false;
        return QTest::qWaitFor([this] { return login()->isVisible(); });
    }

    void typeLogin(const QString& name, const QString& password)
    {
        auto* nome = control<QLineEdit>("EditNome");
        auto* senha = control<QLineEdit>("EditSenhaU");
        nome->setFocus();
        nome->selectAll();
        QTest::keyClicks(nome, name);
        senha->setFocus();
        senha->selectAll();
        QTest::keyClicks(senha, password);
    }

    // Starts and logs in as the demo user (both rights, workstation 01).
    bool loggedIn(const QString& name = QStringLiteral("DEMO"),
                  const QString& password = QStringLiteral("1234"))
    {
        if (!start())
            return false;
        typeLogin(name, password);
        QTest::keyClick(control<QLineEdit>("EditSenhaU"), Qt::Key_Return);
        return registry()->isVisible();
    }
};
