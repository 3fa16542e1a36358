#include "Startup.h"
#include "platform/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Cadastro de Matérias Primas"));
    QtMessageBoxes boxes;
    MessageBoxes::install(&boxes);
    return Ovirant(app);
}
