#pragma once

#include "crossword/CrosswordSearch.h"

#include <QObject>
#include <string_view>

// The wildcard matcher as a component: a non-visual object with an owner and a name that a
// window's layout creates and configures. Its settings are its three properties; it keeps no
// other state, raises no events and never fails. A property equal to its default counts as
// not set (each has a reset to its default, and `isDefault*` tells whether a layout would
// have to store it).
class TWildMatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(char WildString READ WildString WRITE setWildString RESET resetWildString)
    Q_PROPERTY(char WildChar READ WildChar WRITE setWildChar RESET resetWildChar)
    Q_PROPERTY(bool MatchCase READ MatchCase WRITE setMatchCase RESET resetMatchCase)

public:
    static constexpr char kDefaultWildString = '*';
    static constexpr char kDefaultWildChar = '?';
    static constexpr bool kDefaultMatchCase = false;

    explicit TWildMatch(QObject *owner = nullptr);

    // Stands for any run of characters, the empty run included.
    char WildString() const noexcept { return m_settings.WildString; }
    void setWildString(char c) noexcept { m_settings.WildString = c; }
    void resetWildString() noexcept { m_settings.WildString = kDefaultWildString; }
    bool isDefaultWildString() const noexcept { return WildString() == kDefaultWildString; }

    // Stands for exactly one character.
    char WildChar() const noexcept { return m_settings.WildChar; }
    void setWildChar(char c) noexcept { m_settings.WildChar = c; }
    void resetWildChar() noexcept { m_settings.WildChar = kDefaultWildChar; }
    bool isDefaultWildChar() const noexcept { return WildChar() == kDefaultWildChar; }

    // True: characters compare byte for byte; false: ASCII a..z equal A..Z, nothing else
    // folds (Cyrillic case is the caller's business).
    bool MatchCase() const noexcept { return m_settings.MatchCase; }
    void setMatchCase(bool on) noexcept { m_settings.MatchCase = on; }
    void resetMatchCase() noexcept { m_settings.MatchCase = kDefaultMatchCase; }
    bool isDefaultMatchCase() const noexcept { return MatchCase() == kDefaultMatchCase; }

    // True when `text` fits `pattern` under the current properties. Changes nothing.
    bool Matches(std::string_view text, std::string_view pattern) const;

    // The current properties, for the searches that match many words at once.
    const pelorin::WildMatchSettings &settings() const noexcept { return m_settings; }

private:
    pelorin::WildMatchSettings m_settings; // its defaults are the properties' defaults
};
