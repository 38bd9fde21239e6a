/*
 * Tells one process-wide observer, if set, when a lock wait starts and ends.
 */
#include "platform/LockWait.h"

#include <atomic>

namespace pelorin::textfile {
namespace {

std::atomic<LockWaitObserver *> observerInUse{nullptr};

} // namespace

void setLockWaitObserver(LockWaitObserver *observer) {
    observerInUse.store(observer);
}

namespace detail {

void LockWait::waiting() {
    if (m_told)
        return;
    // Remembered so that the destructor tells this same observer, even if another is set
    // meanwhile.
    m_told = observerInUse.load();
    if (m_told)
        m_told->lockWaitStarted(m_lockFile);
}

LockWait::~LockWait() {
    if (m_told)
        m_told->lockWaitEnded();
}

} // namespace detail
} // namespace pelorin::textfile
