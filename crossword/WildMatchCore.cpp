#include "crossword/CrosswordSearch.h"

// Placeholder until the matcher lands.
namespace pelorin {
bool WildMatches(std::string_view, std::string_view, const WildMatchSettings &) { return false; }
WordList CrosswordSearch(const WordList &, std::int32_t, std::string_view, const WildMatchSettings &) {
    return WordList(1);
}
} // namespace pelorin
