#pragma once

#include "FbError.h"

namespace Firebird {
class CheckStatusWrapper;
}

class FbAttachment;
class FbStatus;

// One call into the client library on an attachment. While it lasts, the
// attachment's request timeout watches it; check() turns a failure into
// FbError and, when the connection is gone, marks the attachment lost.
//
//     FbCall call(attachment, status, FbError::Kind::Statement);
//     handle->execute(call.status(), ...);
//     call.check();
class FbCall {
public:
    FbCall(FbAttachment& attachment, FbStatus& status, FbError::Kind kind);
    ~FbCall();
    FbCall(const FbCall&) = delete;
    FbCall& operator=(const FbCall&) = delete;

    Firebird::CheckStatusWrapper* status();
    void check();

private:
    bool finish();

    FbAttachment& m_attachment;
    FbStatus& m_status;
    FbError::Kind m_kind;
    bool m_watched = false;
};
