#include "FbCall.h"

#include "FbAttachment.h"
#include "FbStatus.h"
#include "FbWatchdog.h"

FbCall::FbCall(FbAttachment& attachment, FbStatus& status, FbError::Kind kind)
    : m_attachment(attachment), m_status(status), m_kind(kind)
{
    if (FbWatchdog* w = attachment.watchdog()) {
        w->arm(attachment.handle());
        m_watched = true;
    }
}

FbCall::~FbCall()
{
    finish();
}

Firebird::CheckStatusWrapper* FbCall::status()
{
    return m_status.get();
}

bool FbCall::finish()
{
    if (!m_watched)
        return false;
    m_watched = false;
    return m_attachment.watchdog()->disarm();
}

void FbCall::check()
{
    const bool timedOut = finish();
    if (!m_status.failed())
        return;
    FbError e = m_status.error(m_kind, timedOut ? m_attachment.options().requestTimeoutSeconds : 0);
    if (e.isConnectionLost())
        m_attachment.markLost(e.reason());
    throw e;
}
