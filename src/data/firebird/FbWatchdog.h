#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Firebird {
class IAttachment;
}

// The request timeout of one attachment. Firebird 3 has no statement timeout
// of its own, so a thread beside the caller watches each call: past the
// timeout it asks the server to cancel the request (the call fails with
// "operation was cancelled" and the attachment stays usable); when the
// server does not answer even that, it closes the connection after a grace
// period, so the call returns as a lost connection instead of hanging.
//
// Arming and disarming cost a lock without contention: while calls come, the
// thread wakes on its own a few times a second and never for a call that ends
// in time; when none came for a while, it sleeps until the next one.
class FbWatchdog {
public:
    FbWatchdog(int timeoutMs, int abortGraceMs);
    ~FbWatchdog();
    FbWatchdog(const FbWatchdog&) = delete;
    FbWatchdog& operator=(const FbWatchdog&) = delete;

    // Watches the call that starts now on the attachment.
    void arm(Firebird::IAttachment* attachment);
    // The call returned. True when the timeout acted on it.
    bool disarm();

private:
    void run();

    const int m_timeoutMs;
    const int m_abortGraceMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Firebird::IAttachment* m_attachment = nullptr;
    qint64 m_armedAt = 0; // ms of the steady clock; 0 while idle
    qint64 m_cancelledAt = 0;
    bool m_aborted = false;
    int m_depth = 0;
    int m_idleTicks = 0;
    bool m_sleeping = false;
    bool m_stop = false;
    std::thread m_thread;
};
