#pragma once

#include "FbError.h"

#include <firebird/Interface.h>

// The status of calls into the client library. The library clears it at the
// start of every call, so one object serves many calls in turn.
class FbStatus {
public:
    FbStatus();
    ~FbStatus();
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // The failure as an error: its message as the client library words it
    // (lines joined by " - "), its codes and SQL code. A lost connection is
    // a connection error whatever the call was. timeoutSeconds: the wait
    // that ended the call, when one did.
    FbError error(FbError::Kind kind, int timeoutSeconds = 0) const;

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};
