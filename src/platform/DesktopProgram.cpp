#include "DesktopProgram.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace DesktopProgram {

bool prepare(QApplication& app)
{
    // An empty display name is never appended: the window system gets each
    // caption as it is.
    QGuiApplication::setApplicationDisplayName(QString());
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace DesktopProgram
