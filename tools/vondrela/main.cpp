// The quality-test tool: keeps the quality-control tests of one raw
// material. Started by the register with the material's code.
#include "QualityTestCatalogue.h"
#include "ToolStartup.h"
#include "VondrelaWindow.h"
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
    QtMessageBoxes boxes(QStringLiteral("Especificações para o C.Q."));
    MessageBoxes::install(&boxes);

    const QStringList args = QApplication::arguments();
    const QString material = args.size() > 1 ? args.at(1).trimmed() : QString();
    if (material.isEmpty()) {
        boxes.show(QStringLiteral("Informe o código do componente: Vondrela.exe <código>."),
                   MessageBoxes::Icon::Warning);
        return 2;
    }
    const auto connection = ToolStartup::connect();
    if (!connection)
        return 1;
    QualityTestCatalogue catalogue(*connection);
    std::optional<QString> name;
    if (!Guarded([&] { name = catalogue.materialName(material); }))
        return 1;
    if (!name) {
        boxes.show(QStringLiteral("Componente de código \"%1\" não encontrado.").arg(material),
                   MessageBoxes::Icon::Warning);
        return 1;
    }
    std::unique_ptr<VondrelaWindow> window;
    if (!Guarded([&] { window = std::make_unique<VondrelaWindow>(catalogue, material, *name); }))
        return 1;
    // The session ending closes the window as its close button does.
    QObject::connect(&termination, &TerminationSignal::received, window.get(), &QWidget::close);
    window->show();
    return app.exec();
}
