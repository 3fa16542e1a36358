#include "LoginPanel.h"

#include "AccessRights.h"
#include "UChKProt.h"
#include "app/Session.h"
#include "data/DataModules.h"
#include "platform/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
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

    Panel48 = new QLabel(QStringLiteral("Identificação do Usuário"), this);
    Panel48->setObjectName(QStringLiteral("Panel48"));
    Panel48->setGeometry(2, 2, 327, 26);
    Panel48->setAlignment(Qt::AlignCenter);
    Panel48->setAutoFillBackground(true);
    Panel48->setStyleSheet(QStringLiteral("background-color: navy; color: white; font-weight: bold;"));

    auto* nome = new QLabel(QStringLiteral("Nome"), this);
    nome->setGeometry(16, 40, 50, 24);
    EditNome = new QLineEdit(this);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    EditNome->setGeometry(70, 40, 245, 24);
    EditNome->setMaxLength(60);
    auto* senha = new QLabel(QStringLiteral("Senha"), this);
    senha->setGeometry(16, 70, 50, 24);
    EditSenhaU = new QLineEdit(this);
    EditSenhaU->setObjectName(QStringLiteral("EditSenhaU"));
    EditSenhaU->setGeometry(70, 70, 120, 24);
    EditSenhaU->setEchoMode(QLineEdit::Password);
    auto* style = new HashEchoStyle;
    style->setParent(EditSenhaU);
    EditSenhaU->setStyle(style);
    BotOkSenha = new QPushButton(QStringLiteral("OK"), this);
    BotOkSenha->setObjectName(QStringLiteral("BotOkSenha"));
    BotOkSenha->setGeometry(200, 98, 56, 26);
    BotCancSenha = new QPushButton(QStringLiteral("Cancela"), this);
    BotCancSenha->setObjectName(QStringLiteral("BotCancSenha"));
    BotCancSenha->setGeometry(260, 98, 62, 26);
    BotCancSenha->setStyleSheet(QStringLiteral("color: red;"));
    for (QPushButton* b : {BotOkSenha, BotCancSenha})
        b->setAutoDefault(false);
    setTabOrder(EditNome, EditSenhaU);
    setTabOrder(EditSenhaU, BotOkSenha);
    setTabOrder(BotOkSenha, BotCancSenha);

    for (QLineEdit* e : {EditNome, EditSenhaU})
        e->installEventFilter(this);
    connect(BotOkSenha, &QPushButton::clicked, this, [this] { Guarded([this] { EfetuaLogin(); }); });
    connect(BotCancSenha, &QPushButton::clicked, this, [this] {
        hide();
        m_host.closeWindow();
    });
}

bool LoginPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        m_session.setAssunto(kSubject);
        return false;
    }
    if (watched == EditNome && event->type() == QEvent::FocusOut) {
        EditNome->setText(AccessRights::upper(EditNome->text()));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (watched == EditNome)
        EditSenhaU->setFocus(Qt::TabFocusReason);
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
    if (EditNome->text().isEmpty()) {
        refuse(QStringLiteral("Não foi informado o Nome do Usuário."), EditNome);
        return;
    }
    ClientDataSet* usuarios = m_dm->Usuarios;
    usuarios->open();
    const QString typed = AccessRights::upper(EditNome->text()).left(60);
    const QChar initial = typed.at(0);
    const QString notAuthorised =
        QStringLiteral("Usuário ") + EditNome->text() + QStringLiteral(" não autorizado");
    const QString code = UChKProt::CodificaSenha(typed).left(60);
    if (code.isNull() || !usuarios->locate(QStringLiteral("USUARIO"), code)) {
        usuarios->close();
        refuse(notAuthorised, EditNome);
        return;
    }
    const QString stored = usuarios->fieldByName(QStringLiteral("SENHA")).asString().left(20);
    const QString password = UChKProt::CodificaSenha(AccessRights::upper(EditSenhaU->text()));
    if (password.isNull() || stored != password) {
        usuarios->close();
        refuse(QStringLiteral("Senha incorreta. Tente novamente."), EditSenhaU);
        return;
    }
    m_session.AcessoUsuario = usuarios->fieldByName(QStringLiteral("ACESSO")).asString().left(100);
    usuarios->close();
    m_session.AcessoFinanceiro = AccessRights::financeiro(m_session.AcessoUsuario, initial);
    if (!AccessRights::programa(m_session.AcessoUsuario, initial)) {
        refuse(notAuthorised, EditNome);
        return;
    }
    m_host.loginAccepted();
    hide();
    EditNome->clear();
    EditSenhaU->clear();
    m_session.UsuarioLogado = typed;
    if (SelecionaEstacao().isEmpty()) {
        MessageBoxes::current().show(noWorkstationMessage(AccessRights::upper(EditNome->text())));
        m_host.closeWindow();
    }
}

QString LoginPanel::noWorkstationMessage(const QString& user)
{
    return QStringLiteral("Não foi identificada uma área de trabalho para o usuáro ") + user;
}

QString LoginPanel::SelecionaEstacao()
{
    m_session.CodigoEstacao.clear();
    QString result;
    EditNome->setText(m_session.UsuarioLogado);
    ClientDataSet* estacoes = m_dm->Estacoes;
    estacoes->close();
    // The name goes in as a value: a quote in it neither breaks nor alters the statement.
    estacoes->setCommandText(
        QStringLiteral(
            "Select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, "
            "CAMINHOECF, CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, "
            "ROTULO6, USUARIO from ESTACOES where upper(USUARIO) = ?"),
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
