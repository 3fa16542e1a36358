#include "Configuracao.h"

#include "platform/LocalFile.h"
#include "platform/SystemFolder.h"

#include <QDir>
#include <QFileInfo>

QString Configuracao::missingMessage()
{
    return QStringLiteral(
        "Arquivo TORVANEX.INI não encontrado. Execute o programa Quimbrel.exe para criá-lo.");
}

Configuracao::Result Configuracao::LeConfiguracao()
{
    PastaPrograma = SystemFolder::root();
    const QString path = PastaPrograma + SystemFolder::findName(PastaPrograma, QString::fromLatin1(FileName));
    if (!QFileInfo::exists(path))
        return Result::Missing;
    const LocalFile::Contents file = LocalFile::readSmall(path, MaxFileSize);
    if (!file.read()) {
        error = QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2.")
                    .arg(QDir::toNativeSeparators(path), file.failure);
        return Result::Read;
    }
    error = ConfigFile::read(file.bytes, values);
    return Result::Read;
}
