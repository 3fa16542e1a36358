// Administration of a raw-materials register installation: databases,
// reference data, demo catalogue, users and workstations.
#include "Accounts.h"
#include "DemoCatalogue.h"
#include "ReferenceData.h"
#include "StarterManual.h"
#include "data/Schema.h"
#include "data/SqlConnection.h"
#include "platform/AppError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

void usage()
{
    std::fputs(
        "uso: torvanex-admin <comando> [opções]\n"
        "  criar-central <banco>            cria o banco central com as tabelas e os dados de referência\n"
        "  criar-manual <arquivo>           cria o banco do manual com as páginas iniciais\n"
        "  atualizar-central <banco>        cria as tabelas que faltam num banco existente e completa os "
        "códigos "
        "Siproquim\n"
        "  demo <banco> [--materiais N]     gera um catálogo de demonstração (padrão 300 matérias-primas)\n"
        "  usuario <banco> --nome N --senha S [--sem-financeiro] [--sem-acesso]\n"
        "  estacao <banco> --codigo C --usuario N [--pasta P]\n"
        "<banco>: servidor[/porta]:caminho (ex.: 127.0.0.1/3051:C:\\torvanex\\dados\\torvanex.bd) ou arquivo "
        "local\n",
        stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("comando"), QString());
    parser.addPositionalArgument(QStringLiteral("banco"), QString());
    parser.addOption({QStringLiteral("materiais"), QString(), QStringLiteral("N"), QStringLiteral("300")});
    parser.addOption({QStringLiteral("ficha-a-cada"), QString(), QStringLiteral("N"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("nome"), QString(), QStringLiteral("nome")});
    parser.addOption({QStringLiteral("senha"), QString(), QStringLiteral("senha")});
    parser.addOption({QStringLiteral("sem-financeiro"), QString()});
    parser.addOption({QStringLiteral("sem-acesso"), QString()});
    parser.addOption({QStringLiteral("codigo"), QString(), QStringLiteral("codigo")});
    parser.addOption({QStringLiteral("usuario"), QString(), QStringLiteral("usuario")});
    parser.addOption({QStringLiteral("pasta"), QString(), QStringLiteral("pasta")});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() < 2) {
        usage();
        return 2;
    }
    const QString command = args.at(0);
    const QString database = args.at(1);
    try {
        QElapsedTimer timer;
        timer.start();
        if (command == QLatin1String("criar-central")) {
            Schema::createCentral(database);
            SqlConnection c(QStringLiteral("admin"));
            c.setDatabase(database);
            c.open();
            ReferenceData::load(c);
        } else if (command == QLatin1String("criar-manual")) {
            Schema::createManual(database);
            SqlConnection c(QStringLiteral("admin"));
            c.setDatabase(database);
            c.open();
            StarterManual::load(c);
        } else {
            SqlConnection c(QStringLiteral("admin"));
            c.setDatabase(database);
            c.open();
            if (command == QLatin1String("demo")) {
                DemoCatalogue::Options options;
                options.materials = parser.value(QStringLiteral("materiais")).toInt();
                options.technicalSheetEvery = parser.value(QStringLiteral("ficha-a-cada")).toInt();
                DemoCatalogue::generate(c, options);
            } else if (command == QLatin1String("usuario")) {
                Accounts::User user;
                user.name = parser.value(QStringLiteral("nome"));
                user.password = parser.value(QStringLiteral("senha"));
                user.financial = !parser.isSet(QStringLiteral("sem-financeiro"));
                user.program = !parser.isSet(QStringLiteral("sem-acesso"));
                Accounts::addUser(c, user);
            } else if (command == QLatin1String("atualizar-central")) {
                for (const QString& table : Schema::createMissingTables(c, Schema::centralScript()))
                    std::printf("tabela %s criada\n", qPrintable(table));
                std::printf("%d códigos Siproquim incluídos\n", ReferenceData::loadChemicalCodes(c));
            } else if (command == QLatin1String("estacao")) {
                Accounts::Workstation w;
                w.code = parser.value(QStringLiteral("codigo"));
                w.userName = parser.value(QStringLiteral("usuario"));
                if (parser.isSet(QStringLiteral("pasta")))
                    w.dataFolder = parser.value(QStringLiteral("pasta"));
                Accounts::addWorkstation(c, w);
            } else {
                usage();
                return 2;
            }
        }
        std::printf("%s: concluído em %.1f s\n", qPrintable(command), timer.elapsed() / 1000.0);
    } catch (const AppError& e) {
        std::fprintf(stderr, "erro: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
