#include "FbWatchdog.h"

#include "FbStatus.h"

#include <chrono>

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How often the thread looks at the call in progress, and after how many
// looks without a call it goes to sleep.
constexpr int kTickMs = 100;
constexpr int kTicksBeforeSleep = 20;

} // namespace

FbWatchdog::FbWatchdog(int timeoutMs, int abortGraceMs)
    : m_timeoutMs(timeoutMs), m_abortGraceMs(abortGraceMs), m_thread([this] { run(); })
{
}

FbWatchdog::~FbWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void FbWatchdog::arm(Firebird::IAttachment* attachment)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A call made while another is watched (a blob written while its
    // statement is being executed) shares the outer call's deadline.
    if (m_depth++ > 0)
        return;
    m_attachment = attachment;
    m_armedAt = nowMs();
    m_cancelledAt = 0;
    m_aborted = false;
    if (m_sleeping) {
        m_sleeping = false;
        lock.unlock();
        m_wake.notify_all();
    }
}

bool FbWatchdog::disarm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_depth > 0)
        return m_cancelledAt != 0;
    m_armedAt = 0;
    m_attachment = nullptr;
    return m_cancelledAt != 0;
}

void FbWatchdog::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_sleeping)
            m_wake.wait(lock);
        else
            m_wake.wait_for(lock, std::chrono::milliseconds(kTickMs));
        if (m_stop)
            break;
        if (m_armedAt == 0) {
            if (++m_idleTicks >= kTicksBeforeSleep)
                m_sleeping = true;
            continue;
        }
        m_idleTicks = 0;
        // The lock is held while the cancel goes out, so the call cannot
        // end and another begin in between: a cancel never reaches the
        // wrong call.
        const qint64 now = nowMs();
        FbStatus status;
        if (m_cancelledAt == 0 && now - m_armedAt >= m_timeoutMs) {
            m_cancelledAt = now;
            m_attachment->cancelOperation(status.get(), fb_cancel_raise);
        } else if (m_cancelledAt != 0 && !m_aborted && now - m_cancelledAt >= m_abortGraceMs) {
            m_aborted = true;
            m_attachment->cancelOperation(status.get(), fb_cancel_abort);
        }
    }
}
