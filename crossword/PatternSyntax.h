#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// One position of a compiled crossword pattern: a character of the code page as typed (the
// matcher's settings decide whether it is a wildcard), or a set of letters for one text
// character.
struct PatternUnit {
    enum class Kind : std::uint8_t { Char, Set };
    Kind kind = Kind::Char;
    unsigned char byte = 0;   // Char: the code page 1251 byte
    std::bitset<256> members; // Set: the upper-cased bytes named
    bool negated = false;     // Set: any character but the members

    static PatternUnit character(unsigned char b) {
        PatternUnit u;
        u.byte = b;
        return u;
    }
};

// The two class characters: one stands for any vowel, one for any consonant. Both lie
// outside code page 1251, so no pattern that the field or pelorin-cli could take before
// holds them, and each pattern of those keeps its meaning. α and β: the first vowel and the
// first consonant of the alphabet, in letters that cannot be mistaken for its own.
inline constexpr char32_t kVowelClass = U'α';
inline constexpr char32_t kConsonantClass = U'β';
// The upper-case letters of each class; Ь and Ъ belong to neither.
inline constexpr std::string_view kVowelsUtf8 = "АЕЁИОУЫЭЮЯ";
inline constexpr std::string_view kConsonantsUtf8 = "БВГДЖЗЙКЛМНПРСТФХЦЧШЩ";

// A pattern that cannot be read: where (the 1-based place of the character, counted in
// characters as typed) and what is wrong, in words.
struct PatternError {
    std::size_t place = 0;
    std::string message;
};

struct ParsedPattern {
    std::vector<PatternUnit> units;
    std::optional<PatternError> error; // set: units is empty
};

// Reads a pattern typed in UTF-8. Every character stands for itself, as the matcher reads it,
// except these:
//   [абв]   one character of the set; [^абв] one character not in it (letters in any case;
//           inside the brackets every character is a member, "]" ends the set and a "^" right
//           after "[" negates it; the class characters add their letters)
//   α, β    one vowel, one consonant
// Errors: a "[" without its "]", a set without members, a "]" outside a set, malformed
// UTF-8 and a character the code page cannot hold.
ParsedPattern ParsePattern(std::string_view utf8);

// The same pattern read as code page 1251 text without the new syntax: each byte one
// character (the form the matcher took before; also for settings of other wildcards).
std::vector<PatternUnit> PlainPattern(std::string_view bytes);

// Letters a fitting word must contain and letters it must not. Each letter of `with` must
// occur at least as often in the word as it does there; no letter of `without` may occur.
// Letters compare upper-cased (under the letter rules the searches are given).
struct LetterDemand {
    std::string with;    // code page 1251
    std::string without; // code page 1251
    bool empty() const noexcept { return with.empty() && without.empty(); }
};

// Reads the program's one-field form: letters after "+" (or with no sign) must be in the
// word, letters after "-" must not; blanks and commas separate. "+ко -а" is
// LetterDemand{"ко", "а"}. Text in UTF-8; an error names the place as ParsePattern does.
std::optional<PatternError> ParseLetterDemand(std::string_view utf8, LetterDemand &out);

} // namespace pelorin
