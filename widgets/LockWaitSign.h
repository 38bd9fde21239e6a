#pragma once

#include "platform/LockWait.h"
#include "widgets/Controls.h"

#include <QPointer>
#include <QString>
#include <vector>

namespace pelorin {

// While a writer of the dictionary's files waits for another program's lock (up to 5 s, with
// the window's thread held), the user sees why nothing answers: the wait cursor over every
// window of the program, and "Словарь занят…" in a panel of a status bar, both shown at
// once since no events are handled during the wait. The text goes to the status bar of the
// active window among those the sign knows (the main window's, the editor's), else to the
// first. At the wait's end the cursor and the panel's text come back. While the sign exists
// it is the lock's observer.
class LockWaitSign : public textfile::LockWaitObserver {
public:
    LockWaitSign(TStatusBar *status, int panel);
    ~LockWaitSign() override;
    LockWaitSign(const LockWaitSign &) = delete;
    LockWaitSign &operator=(const LockWaitSign &) = delete;

    // One more status bar that shows the text while its window is the active one.
    void addPanel(TStatusBar *status, int panel);

    void lockWaitStarted(const std::filesystem::path &lockFile) noexcept override;
    void lockWaitEnded() noexcept override;

    static QString text();

private:
    // A status bar that has gone (a window closed for good) is passed over.
    struct Place {
        QPointer<TStatusBar> status;
        int panel;
    };
    std::vector<Place> m_places;
    Place m_shownAt{nullptr, 0};
    QString m_before;
    bool m_shown = false;
};

} // namespace pelorin
