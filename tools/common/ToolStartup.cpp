#include "ToolStartup.h"

#include "data/CentralConnection.h"
#include "data/SqlConnection.h"
#include "platform/MessageBoxes.h"
#include "startup/Configuracao.h"

namespace ToolStartup {

std::unique_ptr<SqlConnection> connect()
{
    Configuracao config;
    if (config.LeConfiguracao() == Configuracao::Result::Missing) {
        MessageBoxes::current().show(Configuracao::missingMessage());
        return nullptr;
    }
    if (!config.error.isEmpty())
        MessageBoxes::current().show(config.error, MessageBoxes::Icon::Error);
    auto connection = std::make_unique<SqlConnection>(QStringLiteral("sqlcon1"));
    try {
        CentralConnection::setUp(*connection, config.values.ipServidorCentral());
    } catch (const StartupFailure& failure) {
        MessageBoxes::current().show(failure.message, MessageBoxes::Icon::Error);
        return nullptr;
    }
    return connection;
}

} // namespace ToolStartup
