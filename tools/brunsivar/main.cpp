// The chemical-control code tool: consults the codes of the products the
// Federal Police controls (Siproquim). Started by the register without
// arguments; nothing is handed back to it.
#include "BrunsivarWindow.h"
#include "ChemicalCodes.h"
#include "ToolStartup.h"
#include "data/SqlConnection.h"
#include "platform/AppError.h"
#include "platform/DesktopProgram.h"
#include "platform/QtMessageBoxes.h"
#include "platform/TerminationSignal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A signal that comes during the start is acted on once the event loop runs.
    TerminationSignal termination;
    SqlConnection::leaveSignalsToTheProgram();
    DesktopProgram::prepare(app);
    QtMessageBoxes boxes(BrunsivarWindow::caption());
    MessageBoxes::install(&boxes);

    const auto connection = ToolStartup::connect();
    if (!connection)
        return 1;
    QList<ChemicalCodes::Code> codes;
    try {
        codes = ChemicalCodes::load(*connection);
    } catch (const AppError& e) {
        boxes.show(
            QStringLiteral("Não foi possível ler os códigos Siproquim (%1). A tabela SIPROQUIM é criada "
                           "por \"torvanex-admin atualizar-central\".")
                .arg(e.message()),
            MessageBoxes::Icon::Error);
        return 1;
    }
    BrunsivarWindow window(codes);
    // The session ending closes the window as its close button does.
    QObject::connect(&termination, &TerminationSignal::received, &window, &QWidget::close);
    window.show();
    return app.exec();
}
