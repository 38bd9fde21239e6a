#pragma once

#include "platform/LockWait.h"

#include <QString>

class TStatusBar;

namespace pelorin {

// While a writer of the dictionary's files waits for another program's lock (up to 5 s, with
// the window's thread held), the user sees why nothing answers: the wait cursor over every
// window of the program, and "Словарь занят…" in a panel of the status bar, both shown at
// once since no events are handled during the wait. At its end the cursor and the panel's
// text come back. While the sign exists it is the lock's observer.
class LockWaitSign : public textfile::LockWaitObserver {
public:
    LockWaitSign(TStatusBar *status, int panel);
    ~LockWaitSign() override;
    LockWaitSign(const LockWaitSign &) = delete;
    LockWaitSign &operator=(const LockWaitSign &) = delete;

    void lockWaitStarted(const std::filesystem::path &lockFile) noexcept override;
    void lockWaitEnded() noexcept override;

    static QString text();

private:
    TStatusBar *m_status;
    int m_panel;
    QString m_before;
    bool m_shown = false;
};

} // namespace pelorin
