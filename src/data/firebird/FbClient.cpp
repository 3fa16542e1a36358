#include "FbClient.h"

#include <ibase.h>

namespace FbClient {

Firebird::IMaster* master()
{
    static Firebird::IMaster* const m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* const u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider* provider()
{
    // Kept for the life of the process: releasing it at exit would race
    // with the client library's own shutdown.
    static Firebird::IProvider* const p = master()->getDispatcher();
    return p;
}

namespace {

int refuseSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0; // non-zero: no shutdown
}

} // namespace

void leaveSignalsToTheProgram()
{
    master(); // the library is loaded
    ISC_STATUS_ARRAY status = {};
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
}

} // namespace FbClient
