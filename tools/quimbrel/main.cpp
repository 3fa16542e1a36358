// Creates the shared configuration file TORVANEX.INI of a workstation.
#include "DefaultConfig.h"
#include "platform/SystemFolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria o arquivo de configuração TORVANEX.INI."));
    parser.addHelpOption();
    parser.addOption({{QStringLiteral("s"), QStringLiteral("servidor")},
                      QStringLiteral("Endereço do servidor central (ex.: 192.168.0.10 ou 127.0.0.1/3051)."),
                      QStringLiteral("endereco")});
    parser.addOption({{QStringLiteral("p"), QStringLiteral("pasta")},
                      QStringLiteral("Pasta da instalação (padrão: a pasta deste programa)."),
                      QStringLiteral("pasta")});
    parser.addOption({QStringLiteral("sobrescrever"), QStringLiteral("Substitui um arquivo existente.")});
    parser.process(app);

    if (!parser.isSet(QStringLiteral("servidor"))) {
        std::fprintf(stderr, "Informe o endereço do servidor central com --servidor.\n");
        return 2;
    }
    const QString folder = parser.isSet(QStringLiteral("pasta")) ? parser.value(QStringLiteral("pasta"))
                                                                 : SystemFolder::programFolder();
    const QString name = SystemFolder::findName(folder, QStringLiteral("TORVANEX.INI"));
    const QString path = QDir(folder).filePath(name);
    if (QFile::exists(path) && !parser.isSet(QStringLiteral("sobrescrever"))) {
        std::fprintf(stderr, "%s já existe; use --sobrescrever para substituí-lo.\n", qPrintable(path));
        return 1;
    }
    QFile file(QDir(folder).filePath(QStringLiteral("TORVANEX.INI")));
    if (QFile::exists(path) && path != file.fileName())
        QFile::remove(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "Não foi possível gravar %s: %s\n", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
        return 1;
    }
    file.write(ConfigFile::write(defaultConfiguration(parser.value(QStringLiteral("servidor")))));
    std::printf("%s criado.\n", qPrintable(file.fileName()));
    return 0;
}
