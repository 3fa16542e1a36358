#include "FbClient.h"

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

} // namespace FbClient
