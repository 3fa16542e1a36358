#include "Startup.h"
#include "platform/DesktopProgram.h"
#include "platform/QtMessageBoxes.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (!DesktopProgram::prepare(app))
        std::fprintf(stderr, "A tradução do Qt para o português (qtbase_pt_BR.qm, pacote "
                             "qt6-translations-l10n) não foi encontrada: os textos do Qt ficam em inglês.\n");
    QtMessageBoxes boxes(QStringLiteral("Cadastro de Matérias Primas"));
    MessageBoxes::install(&boxes);
    return Ovirant(app);
}
