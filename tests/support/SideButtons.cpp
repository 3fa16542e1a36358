#include "SideButtons.h"

#include <QPushButton>

namespace SideButtons {

namespace {

const char* const kNames[] = {"BotFecharComp",      "botgradecomp", "BotPesqcomp", "BotIncompat",
                              "BitBtnUltimaCompra", "BotItens",     "BotFichaTec", "BotExcipienteUsado",
                              "botsinonimos",       "BotmEq",       "BotAvisos"};

} // namespace

QStringList all()
{
    QStringList names;
    for (const char* name : kNames)
        names << QString::fromLatin1(name);
    return names;
}

QStringList inState(const QWidget& window, bool enabled)
{
    QStringList names;
    for (const char* name : kNames)
        if (window.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled() == enabled)
            names << QString::fromLatin1(name);
    return names;
}

QStringList locked(const QWidget& window)
{
    return inState(window, false);
}

} // namespace SideButtons
