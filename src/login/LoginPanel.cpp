#include "LoginPanel.h"

#include "data/DataModules.h"
#include "platform/MessageBoxes.h"
#include "screenkit/PanelParts.h"
#include "sideregisters/TitleBar.h"
#include "startup/AccessRights.h"
#include "startup/Session.h"
#include "startup/UChKProt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

namespace {

// Every typed character of the password shows as "#".
class HashEchoStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

const QString kSubject = QStringLiteral("IDENTIFICAÇÃO DO USUÁRIO");

} // namespace

LoginPanel::LoginPanel(Session& session, LoginHost& host, QWidget* parent)
    : QFrame(parent), m_session(session), m_host(host)
{
    setObjectName(QStringLiteral("PainelLogin"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);

    new TitleBar(QStringLiteral("Panel48"), QStringLiteral("Identificação do Usuário"), QRect(2, 2, 327, 26),
                 this);

    PanelParts::label(this, QString(), QStringLiteral("Nome"), QRect(16, 40, 50, 24));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EditNome"));
    m_name->setGeometry(70, 40, 245, 24);
    m_name->setMaxLength(60);
    PanelParts::label(this, QString(), QStringLiteral("Senha"), QRect(16, 70, 50, 24));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EditSenhaU"));
    m_password->setGeometry(70, 70, 120, 24);
    m_password->setEchoMode(QLineEdit::Password);
    auto* style = new HashEchoStyle;
    style->setParent(m_password);
    m_password->setStyle(style);
    auto* ok = PanelParts::button(this, QStringLiteral("BotOkSenha"), QStringLiteral("OK"),
                                  QRect(200, 98, 56, 26), PanelParts::OnEnter::Press);
    m_cancel = PanelParts::button(this, QStringLiteral("BotCancSenha"), QStringLiteral("Cancela"),
                                  QRect(260, 98, 62, 26), PanelParts::OnEnter::Press);
    m_cancel->setStyleSheet(QStringLiteral("color: red;"));
    setTabOrder(m_name, m_password);
    setTabOrder(m_password, ok);
    setTabOrder(ok, m_cancel);

    for (QLineEdit* e : {m_name, m_password})
        e->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, [this] { Guarded([this] { EfetuaLogin(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        hide();
        m_host.closeWindow();
    });
}

void LoginPanel::start(const QString& logonName)
{
    m_name->setText(logonName);
    setGeometry(152, 109, 331, 130);
    show();
    raise();
    m_name->setFocus(Qt::OtherFocusReason);
}

QAbstractButton* LoginPanel::cancelButton() const
{
    return m_cancel;
}

bool LoginPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        m_session.setAssunto(kSubject);
        return false;
    }
    if (watched == m_name && event->type() == QEvent::FocusOut) {
        m_name->setText(AccessRights::upper(m_name->text()));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (watched == m_name)
        m_password->setFocus(Qt::TabFocusReason);
    else
        Guarded([this] { EfetuaLogin(); });
    return true;
}

void LoginPanel::refuse(const QString& message, QLineEdit* focus)
{
    MessageBoxes::current().show(message);
    focus->setFocus(Qt::OtherFocusReason);
}

void LoginPanel::EfetuaLogin()
{
    if (m_name->text().isEmpty()) {
        refuse(QStringLiteral("Não foi informado o Nome do Usuário."), m_name);
        return;
    }
    ClientDataSet* usuarios = m_dm->Usuarios;
    usuarios->open();
    const QString typed = AccessRights::upper(m_name->text()).left(60);
    const QChar initial = typed.at(0);
    const QString notAuthorised =
        QStringLiteral("Usuário ") + m_name->text() + QStringLiteral(" não autorizado");
    const QString code = UChKProt::CodificaSenha(typed).left(60);
    if (code.isNull() || !usuarios->locate(QStringLiteral("USUARIO"), code)) {
        usuarios->close();
        refuse(notAuthorised, m_name);
        return;
    }
    const QString stored = usuarios->fieldByName(QStringLiteral("SENHA")).asString().left(20);
    const QString password = UChKProt::CodificaSenha(AccessRights::upper(m_password->text()));
    if (password.isNull() || stored != password) {
        usuarios->close();
        refuse(QStringLiteral("Senha incorreta. Tente novamente."), m_password);
        return;
    }
    m_session.AcessoUsuario = usuarios->fieldByName(QStringLiteral("ACESSO")).asString().left(100);
    usuarios->close();
    m_session.AcessoFinanceiro = AccessRights::financeiro(m_session.AcessoUsuario, initial);
    if (!AccessRights::programa(m_session.AcessoUsuario, initial)) {
        refuse(notAuthorised, m_name);
        return;
    }
    const QString typedName = m_name->text();
    const QString typedPassword = m_password->text();
    m_host.loginAccepted();
    hide();
    m_name->clear();
    m_password->clear();
    m_session.UsuarioLogado = typed;
    QString dataFolder;
    try {
        dataFolder = SelecionaEstacao();
    } catch (...) {
        // A user without a workstation cannot use the register: the lookup
        // failing leaves the login pending, with the database's reason.
        withdraw(typedName, typedPassword);
        ReportCurrentException();
        return;
    }
    if (dataFolder.isEmpty()) {
        MessageBoxes::current().show(noWorkstationMessage(AccessRights::upper(m_name->text())));
        m_host.closeWindow();
    }
}

void LoginPanel::withdraw(const QString& name, const QString& password)
{
    m_session.UsuarioLogado.clear();
    m_session.AcessoUsuario.clear();
    m_session.AcessoFinanceiro = false;
    m_session.CodigoEstacao.clear();
    m_host.loginWithdrawn();
    m_name->setText(name);
    m_password->setText(password);
    show();
    raise();
    m_password->setFocus(Qt::OtherFocusReason);
}

QString LoginPanel::noWorkstationMessage(const QString& user)
{
    return QStringLiteral("Não foi identificada uma área de trabalho para o usuáro ") + user;
}

QString LoginPanel::SelecionaEstacao()
{
    m_session.CodigoEstacao.clear();
    QString result;
    m_name->setText(m_session.UsuarioLogado);
    ClientDataSet* estacoes = m_dm->Estacoes;
    estacoes->close();
    // The name goes in as a value: a quote in it neither breaks nor alters the statement.
    estacoes->setCommandText(TDM::EstacoesSelect + QStringLiteral(" where upper(USUARIO) = ?"),
                             {AccessRights::upper(m_session.UsuarioLogado)});
    estacoes->open();
    const QString user = m_session.UsuarioLogado;
    const bool found = !estacoes->isEmpty() &&
                       AccessRights::upper(estacoes->fieldByName(QStringLiteral("USUARIO")).asString()) ==
                           AccessRights::upper(user);
    if (!found) {
        const QString q = QStringLiteral("\"");
        MessageBoxes::current().show(
            QStringLiteral("Não foi possível selecionar uma área de trabalho para o usuário ") + q + user +
            q + QStringLiteral(". ") + QStringLiteral("\r\rCausas prováveis: \r\r") +
            QStringLiteral("  1) Na tabela ") + q + QStringLiteral("Estacoes.db") + q +
            QStringLiteral(" não foi incluída uma estação para o usuário ") + q + user + q +
            QStringLiteral(".") +
            QStringLiteral(
                "\r     Obs: Criar também a área de trabalho física (pasta C:\\Torvanex\\InterfacXX) "
                "para este usuário.") +
            QStringLiteral("\r  --> Favor contactar o suporte técnico da ZENIQ SISTEMAS <--"));
    } else {
        m_session.CodigoEstacao = estacoes->fieldByName(QStringLiteral("ESTACAO")).asString().left(2);
        result = estacoes->fieldByName(QStringLiteral("DATBASNAM")).asString();
        m_host.setCaption(QStringLiteral("  CAD. DE MATÉRIAS PRIMAS  -  Usuário: ") + QStringLiteral("\"") +
                          user + QStringLiteral("\"") + QStringLiteral("   Estação: ") +
                          m_session.CodigoEstacao);
    }
    estacoes->close();
    return result;
}
