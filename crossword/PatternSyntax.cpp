/*
 * Turns typed UTF-8 into code page 1251 data: pattern units for the matcher, and the letters a
 * word must or must not hold. Both parsers draw characters from one walker, count them as places
 * for error messages, and convert each ordinary character to its byte. The walker ends the same
 * way on finished and on malformed text, so a caller must look at its bad flag after the loop. A
 * third entry point takes bytes already in the code page and gives brackets no meaning.
 */
#include "crossword/PatternSyntax.h"

#include "platform/CharCase.h"
#include "platform/Cp1251.h"

#include <cstdio>

namespace pelorin {
namespace {

// The characters of UTF-8 text one by one; a malformed sequence stops the walk.
struct Utf8Walk {
    std::string_view rest;
    bool bad = false;

    bool next(char32_t &out) {
        if (rest.empty() || bad)
            return false;
        const auto lead = static_cast<unsigned char>(rest[0]);
        // The lead byte alone sets the length, so a stray continuation byte also gets 2 and only
        // the decoding check below can refuse it. substr clamps at the end of the text, hence the
        // separate size test for a cut-off sequence.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const auto decoded = cp1251::decodeUtf8(rest.substr(0, n));
        if (n > rest.size() || !decoded || decoded->size() != 1) {
            bad = true;
            return false;
        }
        out = (*decoded)[0];
        rest.remove_prefix(n);
        return true;
    }
};

std::string describe(char32_t cp) {
    std::string glyph;
    // A control character gets no glyph, only its code: a tab is reported as U+0009.
    if (cp >= 0x20)
        cp1251::appendUtf8(glyph, cp);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return cp >= 0x20 ? "«" + glyph + "» (" + code + ")" : std::string(code);
}

std::bitset<256> lettersOf(std::string_view utf8) {
    std::bitset<256> set;
    const std::string bytes = cp1251::fromUtf8(utf8).value_or(std::string());
    for (char b : bytes)
        set.set(static_cast<unsigned char>(b));
    return set;
}

// Anything but the vowel class yields the consonants, so call it only after isClass has accepted
// the character.
const std::bitset<256> &classMembers(char32_t c) {
    static const std::bitset<256> vowels = lettersOf(kVowelsUtf8);
    static const std::bitset<256> consonants = lettersOf(kConsonantsUtf8);
    return c == kVowelClass ? vowels : consonants;
}

PatternUnit classUnit(char32_t c) {
    PatternUnit u;
    u.kind = PatternUnit::Kind::Set;
    u.members = classMembers(c);
    return u;
}

bool isClass(char32_t c) {
    return c == kVowelClass || c == kConsonantClass;
}

// The code page byte of a character, or the error that names it at `place`.
std::optional<unsigned char> byteOf(char32_t c, std::size_t place,
                                    std::optional<PatternError> &error) {
    if (const auto b = cp1251::fromUnicode(c))
        return b;
    error =
        PatternError{place, "символ " + describe(c) + " нельзя записать в кодировке Windows-1251"};
    return std::nullopt;
}

} // namespace

ParsedPattern ParsePattern(std::string_view utf8) {
    ParsedPattern out;
    Utf8Walk walk{utf8};
    std::size_t place = 0;
    char32_t c = 0;
    auto fail = [&](std::size_t at, std::string message) {
        out.units.clear();
        out.error = PatternError{at, std::move(message)};
        return out;
    };
    while (walk.next(c)) {
        ++place;
        if (isClass(c)) {
            out.units.push_back(classUnit(c));
            continue;
        }
        if (c == U']')
            return fail(place, "«]» без «[» перед ней");
        if (c != U'[') {
            const auto b = byteOf(c, place, out.error);
            if (!b)
                return fail(out.error->place, out.error->message);
            // The byte keeps its typed case here, while set members are upper-cased.
            out.units.push_back(PatternUnit::character(*b));
            continue;
        }
        // A set: its members up to the closing bracket.
        const std::size_t opened = place;
        PatternUnit set;
        set.kind = PatternUnit::Kind::Set;
        bool closed = false, first = true;
        while (walk.next(c)) {
            ++place;
            // Only one leading "^" negates: in "[^^]" the second is a member.
            if (first && c == U'^' && !set.negated) {
                set.negated = true;
                continue;
            }
            first = false;
            if (c == U']') {
                closed = true;
                break;
            }
            if (isClass(c)) {
                set.members |= classMembers(c);
                continue;
            }
            const auto b = byteOf(c, place, out.error);
            if (!b)
                return fail(out.error->place, out.error->message);
            set.members.set(charcase::upper(*b));
        }
        // Malformed text also leaves the set unclosed; leaving first lets the UTF-8 error be
        // reported instead of the missing bracket.
        if (walk.bad)
            break;
        // The place is that of the opening bracket: "к[аб" reports 2.
        if (!closed)
            return fail(opened, "«[» не закрыта: нет «]»");
        if (set.members.none())
            return fail(opened, set.negated ? "в наборе «[^]» не названо ни одной буквы"
                                            : "в наборе «[]» нет ни одной буквы");
        out.units.push_back(set);
    }
    // place counts decoded characters only, so the broken one is the next: after two good
    // characters the error names 3.
    if (walk.bad)
        return fail(place + 1, "неверная последовательность UTF-8");
    return out;
}

std::vector<PatternUnit> PlainPattern(std::string_view bytes) {
    std::vector<PatternUnit> units;
    units.reserve(bytes.size());
    for (char c : bytes)
        units.push_back(PatternUnit::character(static_cast<unsigned char>(c)));
    return units;
}

std::optional<PatternError> ParseLetterDemand(std::string_view utf8, LetterDemand &out) {
    out = {};
    Utf8Walk walk{utf8};
    std::size_t place = 0;
    char32_t c = 0;
    bool banned = false;
    std::optional<PatternError> error;
    while (walk.next(c)) {
        ++place;
        // A sign holds until the next sign; blanks and commas do not reset it. In "-а б" both
        // letters are banned.
        if (c == U'+' || c == U'-' || c == U'−') {
            banned = c != U'+';
            continue;
        }
        if (c == U' ' || c == U',')
            continue;
        // The class characters have no special meaning here and, lying outside the code page, end
        // in this error. Letters read before an error stay in out.
        const auto b = byteOf(c, place, error);
        if (!b)
            return error;
        (banned ? out.without : out.with) += static_cast<char>(*b);
    }
    if (walk.bad)
        return PatternError{place + 1, "неверная последовательность UTF-8"};
    return std::nullopt;
}

} // namespace pelorin
