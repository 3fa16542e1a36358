#include "ConnectionMessage.h"

QString MensagemFalhaConexao(const QString& ip, const QString& errorClass, const QString& errorText)
{
    return QStringLiteral("Não foi possível fazer a conexão com o servidor.") + QStringLiteral("\r\n") +
           QStringLiteral("Certique que o ") + QLatin1Char('"') + QStringLiteral("Ip: ") + ip +
           QLatin1Char('"') +
           QStringLiteral(" informado  no arquivo de configuração TORVANEX.INI está correto.") +
           QStringLiteral("\r\r\n") + QStringLiteral("Classe: ") + errorClass + QLatin1Char('\r') +
           QStringLiteral("Erro: ") + errorText;
}
