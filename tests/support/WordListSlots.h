#pragma once

// A word list's slots as a vector, for comparing whole lists in one expectation. Header-only:
// the tests that include it already link the dictionary library.
#include "dictionary/WordList.h"
#include "platform/Cp1251.h"

#include <string>
#include <vector>

namespace pelorin::test {

// Every slot, slot 0 and empty slots included, as stored (code page 1251).
inline std::vector<std::string> slots(const WordList &l) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < l.size(); ++i)
        out.emplace_back(l[i]);
    return out;
}

// The same in UTF-8, for expectations written as the words read.
inline std::vector<std::string> slotsUtf8(const WordList &l) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < l.size(); ++i)
        out.push_back(cp1251::toUtf8(l[i]));
    return out;
}

} // namespace pelorin::test
