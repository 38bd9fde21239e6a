#pragma once

#include <string>
#include <string_view>

// The program's locale comparison of words (the stand-in for CompareStringA with the
// user's default locale and NORM_IGNORECASE): Russian collation with case ignored and
// Ё kept apart from Е. It is the order of the dictionary file and the equality of the
// editor's look-ups. The empty word comes before every other word.
namespace pelorin::locale {

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareStringA(std::string_view a, std::string_view b);

inline bool lessThan(std::string_view a, std::string_view b) { return CompareStringA(a, b) < 0; }

// A byte string whose plain byte order (std::string's <) agrees with CompareStringA, for
// sorting many words: computing a key once per word is far cheaper than comparing twice.
std::string sortKey(std::string_view word);

} // namespace pelorin::locale
