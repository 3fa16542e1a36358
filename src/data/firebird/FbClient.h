#pragma once

#include <firebird/Interface.h>

// The client library's entry points, shared by the whole process.
namespace FbClient {

Firebird::IMaster* master();
Firebird::IUtil* util();
// The dispatcher: remote servers and the embedded engine alike.
Firebird::IProvider* provider();

// At SIGTERM or SIGINT the client library closes every connection of the
// process on its own. A program that handles those signals itself (closing
// its window as the close button does, saving what is pending) refuses
// that, so its connections are still there for the close.
void leaveSignalsToTheProgram();

} // namespace FbClient
