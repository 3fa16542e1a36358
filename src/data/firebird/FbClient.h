#pragma once

#include <firebird/Interface.h>

// The client library's entry points, shared by the whole process.
namespace FbClient {

Firebird::IMaster* master();
Firebird::IUtil* util();
// The dispatcher: remote servers and the embedded engine alike.
Firebird::IProvider* provider();

} // namespace FbClient
