#include "Configuracao.h"

#include "platform/SystemFolder.h"

#include <QFile>

QString Configuracao::missingMessage()
{
    return QStringLiteral(
        "Arquivo TORVANEX.INI não encontrado. Execute o programa Quimbrel.exe para criá-lo.");
}

Configuracao::Result Configuracao::LeConfiguracao()
{
    PastaPrograma = SystemFolder::root();
    const QString name = SystemFolder::findName(PastaPrograma, QString::fromLatin1(FileName));
    QFile file(PastaPrograma + name);
    if (!file.exists())
        return Result::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return Result::Read;
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return Result::Read;
    }
    error = ConfigFile::read(contents, values);
    return Result::Read;
}
