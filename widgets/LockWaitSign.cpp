#include "widgets/LockWaitSign.h"

#include "widgets/Controls.h"

#include <QGuiApplication>

namespace pelorin {

LockWaitSign::LockWaitSign(TStatusBar *status, int panel) : m_status(status), m_panel(panel) {
    textfile::setLockWaitObserver(this);
}

LockWaitSign::~LockWaitSign() {
    textfile::setLockWaitObserver(nullptr);
}

QString LockWaitSign::text() {
    return QStringLiteral("Словарь занят…");
}

void LockWaitSign::lockWaitStarted(const std::filesystem::path &) noexcept {
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_shown = true;
        m_before = m_status->panelText(m_panel);
        m_status->setPanelText(m_panel, text());
        m_status->repaint();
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
        if (m_status->panelText(m_panel) == text())
            m_status->setPanelText(m_panel, m_before);
    } catch (...) {
    }
}

} // namespace pelorin
