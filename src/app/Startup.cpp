#include "Startup.h"

#include "TFormCadCaps.h"
#include "data/CentralConnection.h"
#include "data/DataModules.h"
#include "manual/TForm2.h"
#include "platform/MessageBoxes.h"
#include "platform/TerminationSignal.h"

#include <QApplication>

#include <memory>

int Ovirant(QApplication& app)
{
    // The session ending (a logout, a shutdown) closes the window as its
    // close button does: a pending edit is saved first, or kept on screen
    // when the database refuses it. A signal that comes during the start is
    // acted on once the event loop runs.
    TerminationSignal termination;
    SqlConnection::leaveSignalsToTheProgram();
    TFormCadCaps form;
    if (form.terminated())
        return 1;
    QObject::connect(&termination, &TerminationSignal::received, &form, &QWidget::close);
    const QString ip = form.configuracao().values.ipServidorCentral();
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDM2> dm2;
    try {
        dm = std::make_unique<TDM>(ip);
        // The manual window comes next in the start-up order. It keeps nothing
        // between openings (each opening makes its own), so this one goes at once.
        {
            TForm2 manual(*dm, QString());
        }
        dm2 = std::make_unique<TDM2>(ip);
    } catch (const StartupFailure& failure) {
        MessageBoxes::current().show(failure.message, MessageBoxes::Icon::Error);
        return 1;
    }
    form.setDataModules(dm.get(), dm2.get());
    form.show();
    return app.exec();
}
