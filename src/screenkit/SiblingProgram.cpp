#include "SiblingProgram.h"

#include "platform/MessageBoxes.h"
#include "platform/OperatingSystem.h"
#include "platform/SystemFolder.h"

#include <QDir>
#include <QFileInfo>

namespace SiblingProgram {

QString notFoundMessage(const QString& fileName)
{
    return QStringLiteral("Atenção: \"%1\" não encontrado, favor entrar em contato com o suporte técnico da "
                          "ZENIQ Sistemas")
        .arg(fileName);
}

QString tooLongMessage(const QString& fileName, int length)
{
    return QStringLiteral("Não foi possível iniciar \"%1\": a linha de comando teria %2 caracteres e o "
                          "limite é %3. Instale o sistema numa pasta de caminho mais curto.")
        .arg(fileName)
        .arg(length)
        .arg(OperatingSystem::MaxCommandLine);
}

bool start(const QString& folder, const QString& fileName, const QStringList& arguments)
{
    const QString path = QDir(folder).filePath(SystemFolder::findName(folder, fileName));
    if (!QFileInfo(path).isFile()) {
        MessageBoxes::current().show(notFoundMessage(fileName));
        return false;
    }
    const int length = int(OperatingSystem::commandLine(path, arguments).size());
    if (length > OperatingSystem::MaxCommandLine) {
        MessageBoxes::current().show(tooLongMessage(fileName, length), MessageBoxes::Icon::Warning);
        return false;
    }
    // The start itself is not verified: a tool that cannot run fails silently.
    OperatingSystem::ExecutaPrograma(path, arguments);
    return true;
}

} // namespace SiblingProgram
