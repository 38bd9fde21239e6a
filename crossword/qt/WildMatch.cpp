/*
 * Passes each match to the shared matching function with the object's current settings, and stops
 * the build if that struct's defaults and the properties' defaults differ.
 */
#include "crossword/qt/WildMatch.h"

static_assert(pelorin::WildMatchSettings{}.WildString == TWildMatch::kDefaultWildString);
static_assert(pelorin::WildMatchSettings{}.WildChar == TWildMatch::kDefaultWildChar);
static_assert(pelorin::WildMatchSettings{}.MatchCase == TWildMatch::kDefaultMatchCase);

TWildMatch::TWildMatch(QObject *owner) : QObject(owner) {}

bool TWildMatch::Matches(std::string_view text, std::string_view pattern) const {
    return pelorin::WildMatches(text, pattern, m_settings);
}
