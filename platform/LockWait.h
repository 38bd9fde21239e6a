#pragma once

#include <filesystem>
#include <utility>

// A writer of the dictionary's files waits up to WriteLock::waitLimit() for another writer's
// lock (platform/TextFile.h); the program runs that wait on its one thread, so it tells the
// user of it through an observer.
namespace pelorin::textfile {

// Told when a writer starts to wait for a lock that another writer holds, and once when that
// wait ends (the lock taken or given up). Called on the waiting thread; neither may throw.
class LockWaitObserver {
public:
    virtual ~LockWaitObserver() = default;
    virtual void lockWaitStarted(const std::filesystem::path &lockFile) noexcept = 0;
    virtual void lockWaitEnded() noexcept = 0;
};

// The observer in use; nullptr (the default): none. Not owned.
void setLockWaitObserver(LockWaitObserver *observer);

namespace detail {
// One wait for one lock file: the first waiting() tells the observer that the wait has
// started, the end of the object that it has ended.
class LockWait {
public:
    explicit LockWait(std::filesystem::path lockFile) : m_lockFile(std::move(lockFile)) {}
    ~LockWait();
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;
    void waiting();

private:
    std::filesystem::path m_lockFile;
    LockWaitObserver *m_told = nullptr;
};
} // namespace detail

} // namespace pelorin::textfile
