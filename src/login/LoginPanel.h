#pragma once

#include <QFrame>

class QAbstractButton;
class QLineEdit;
class QPushButton;
struct Session;
class TDM;

// What a successful login does to the main window.
class LoginHost {
public:
    virtual ~LoginHost() = default;
    // Shows the registry, unlocks the buttons and makes "&Fechar" the
    // window's cancel button.
    virtual void loginAccepted() = 0;
    virtual void setCaption(const QString& caption) = 0;
    // An accepted login turned out unusable (its workstation could not be
    // read): the registry hidden and locked again, the start-up caption,
    // "Cancela" the Esc button. The panel shows itself again.
    virtual void loginWithdrawn() = 0;
    // Ends the program.
    virtual void closeWindow() = 0;
};

// PainelLogin: the user's name and password, checked against the scrambled
// forms in USUARIOS, the rights in ACESSO and the user's workstation.
class LoginPanel : public QFrame {
    Q_OBJECT
public:
    LoginPanel(Session& session, LoginHost& host, QWidget* parent = nullptr);
    void bind(TDM& dm) { m_dm = &dm; }

    // The login pending: the panel at its bounds with the name prefilled
    // and focused.
    void start(const QString& logonName);
    // "Cancela": the window's Esc button while the login is pending.
    QAbstractButton* cancelButton() const;

    void EfetuaLogin();
    // The workstation of UsuarioLogado: sets the caption and CodigoEstacao;
    // returns the DATBASNAM, empty when no workstation was found.
    QString SelecionaEstacao();

    static QString noWorkstationMessage(const QString& user);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& message, QLineEdit* focus);
    // Back to the pending login after an accepted one: the session forgets
    // the user, the editors get back what was typed.
    void withdraw(const QString& name, const QString& password);

    Session& m_session;
    LoginHost& m_host;
    TDM* m_dm = nullptr;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QPushButton* m_cancel;
};
