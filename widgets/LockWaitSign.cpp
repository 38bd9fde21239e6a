/*
 * Tells the user that a file lock is being waited for. The constructor registers the object as the
 * wait observer; lockWaitStarted() then puts up a cursor and a panel text, and lockWaitEnded()
 * undoes both from what the start kept in m_shownAt and m_before.
 */
#include "widgets/LockWaitSign.h"

#include "widgets/Controls.h"

#include <QApplication>

namespace pelorin {

LockWaitSign::LockWaitSign(TStatusBar *status, int panel) : m_places{{status, panel}} {
    textfile::setLockWaitObserver(this);
}

LockWaitSign::~LockWaitSign() {
    textfile::setLockWaitObserver(nullptr);
}

void LockWaitSign::addPanel(TStatusBar *status, int panel) {
    m_places.push_back({status, panel});
}

QString LockWaitSign::text() {
    return QStringLiteral("Словарь занят…");
}

void LockWaitSign::lockWaitStarted(const std::filesystem::path &) noexcept {
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Set as soon as the cursor is pushed, so that the end still pops it when a later step
        // here throws.
        m_shown = true;
        m_shownAt = m_places.front();
        // The front place, which the constructor supplies, stays chosen when no window matches.
        for (const Place &p : m_places)
            if (p.status && p.status->window() == QApplication::activeWindow())
                m_shownAt = p;
        if (!m_shownAt.status)
            return;
        m_before = m_shownAt.status->panelText(m_shownAt.panel);
        m_shownAt.status->setPanelText(m_shownAt.panel, text());
        m_shownAt.status->repaint();
    } catch (...) {
        // Only a sign: the wait goes on without it.
    }
}

void LockWaitSign::lockWaitEnded() noexcept {
    if (!m_shown)
        return;
    m_shown = false;
    QGuiApplication::restoreOverrideCursor();
    try {
        // Unless something has written the panel meanwhile.
        if (m_shownAt.status && m_shownAt.status->panelText(m_shownAt.panel) == text())
            m_shownAt.status->setPanelText(m_shownAt.panel, m_before);
    } catch (...) {
    }
}

} // namespace pelorin
