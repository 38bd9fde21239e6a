/*
 * Plain versions of word composing, wildcard matching, crossword and anagram search, sorted
 * insertion and list reading. Where LetterRules apply, two characters count as equal when their
 * entries in a 256-byte fold table are equal. Both CrosswordSearch forms hand a test to
 * keepUpperCased, which walks the list and calls the Matches overload for their kind of pattern.
 * WordList slots are walked from 1, and slot 0 is not read. The functions keep no state between
 * calls, and their exact results in edge cases matter because other code is compared with them.
 */
#include "tests/reference/Literal.h"

#include "platform/CharCase.h"
#include "platform/LocaleCompare.h"

#include <algorithm>

namespace pelorin::literal {

// With source "КОТ" and word "ТОК", Т is found at place 3, О at 2 and К at 1, each blanked in
// turn, so the word counts. "ОО" fails: after the first О is blanked, the second search runs past
// place 3.
void ComposeWords(std::string_view source, const WordList &words, ComposeResult &result,
                  LetterRules rules) {
    const unsigned char *fold = letterFoldTable(rules);
    auto equal = [fold](char a, char b) {
        return fold[static_cast<unsigned char>(a)] == fold[static_cast<unsigned char>(b)];
    };
    result.FoundCount = 0;
    WordList found(1);
    const std::string S = charcase::toUpper(source);
    result.SourceLength = static_cast<std::int32_t>(S.size());
    for (std::int32_t i = 1; i <= words.highestIndex(); ++i) {
        // Also guards the first comparison below, which reads the word's first letter without
        // checking its length.
        if (words.isEmpty(static_cast<std::size_t>(i)))
            continue;
        const std::string w = charcase::toUpper(words[static_cast<std::size_t>(i)]);
        const auto n = static_cast<std::int32_t>(w.size());
        std::string pool = S;
        // An empty source can make no word, so this leaves the loop over all words, not just this
        // one.
        if (pool.empty())
            break;
        // Both count from 1: k is the letter of the word being sought, j the place in the pool.
        std::int32_t k = 1, j = 1;
        for (;;) {
            if (equal(w[static_cast<std::size_t>(k - 1)], pool[static_cast<std::size_t>(j - 1)])) {
                // A used place becomes a blank, so a letter serves only once. A blank inside a
                // word can match such a place, which means that after the first letter blanks cost
                // no source letter.
                pool[static_cast<std::size_t>(j - 1)] = ' ';
                ++k;
                // The next letter may stand to the left of the one just used, so the search starts
                // over.
                j = 1;
                if (k > n) {
                    ++result.FoundCount;
                    found.append(w);
                    break;
                }
            } else {
                ++j;
                if (j > result.SourceLength)
                    break;
            }
        }
    }
    result.FoundWords = std::move(found);
}

// Works on its own copies and eats both from the front until one is empty. Without MatchCase only
// a to z are raised here; other letters are equal only as far as the fold table makes them so.
bool Matches(std::string T, std::string P, const WildMatchSettings &settings, LetterRules rules) {
    const unsigned char *fold = letterFoldTable(rules);
    if (!settings.MatchCase) {
        for (char &c : T)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        for (char &c : P)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    }
    while (!T.empty() && !P.empty()) {
        const char c = P[0];
        // Tested before the run wildcard, so if both settings held the same character it would
        // stand for exactly one.
        if (c == settings.WildChar) {
            T.erase(0, 1);
            P.erase(0, 1);
        } else if (c == settings.WildString) {
            // For text "ABC" and pattern "*C", with * as the run wildcard, the rest "C" is tried
            // against "ABC", "BC" and "C", and the third try succeeds. The empty text is tried too
            // before giving up.
            P.erase(0, 1);
            bool ok = false;
            for (;;) {
                // The inner call folds again; folding is idempotent.
                if (Matches(T, P, settings, rules)) {
                    ok = true;
                    break;
                }
                if (T.empty())
                    break;
                T.erase(0, 1);
            }
            if (ok)
                return true; // the main loop would go on from the successful try's state
            // every try failed: T is empty and the loop ends with false
            return false;
        } else {
            if (fold[static_cast<unsigned char>(T[0])] == fold[static_cast<unsigned char>(c)]) {
                T.erase(0, 1);
                P.erase(0, 1);
            } else {
                T.clear();
                return false;
            }
        }
    }
    if (T.empty() && P.empty())
        return true;
    // With the text used up, exactly one run wildcard may be left over. "AB" fits "AB*" but not
    // "AB**", as two remain. Text left over with no pattern also ends here, as false.
    return P.size() == 1 && P[0] == settings.WildString;
}

namespace {

// The upper-cased non-empty words of slots 1..lineCount that `keep` accepts; a count beyond
// the list walks only the slots the list has.
template <typename Keep>
WordList keepUpperCased(const WordList &words, std::int32_t lineCount, Keep &&keep) {
    WordList out(1);
    // A count of zero or less gives an empty list.
    const std::int32_t last = std::min(lineCount, words.highestIndex());
    for (std::int32_t i = 1; i <= last; ++i) {
        if (words.isEmpty(static_cast<std::size_t>(i)))
            continue;
        const std::string w = charcase::toUpper(words[static_cast<std::size_t>(i)]);
        if (keep(w))
            out.append(w);
    }
    return out;
}

} // namespace

WordList CrosswordSearch(const WordList &words, std::int32_t lineCount, std::string_view pattern,
                         const WildMatchSettings &settings, LetterRules rules) {
    // Pattern and words are both upper-cased, so case is ignored here whatever settings.MatchCase
    // says.
    const std::string P = charcase::toUpper(pattern);
    return keepUpperCased(words, lineCount,
                          [&](const std::string &w) { return Matches(w, P, settings, rules); });
}

bool Matches(std::string T, std::vector<PatternUnit> P, const WildMatchSettings &settings,
             LetterRules rules) {
    const unsigned char *fold = letterFoldTable(rules);
    auto f = [fold](char c) { return fold[static_cast<unsigned char>(c)]; };
    auto ascii = [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    };
    if (!settings.MatchCase) {
        for (char &c : T)
            c = static_cast<char>(ascii(static_cast<unsigned char>(c)));
        // Raises only the unit's own byte; the members of a set stay as given.
        for (PatternUnit &u : P)
            u.byte = ascii(u.byte);
    }
    auto is = [&](const PatternUnit &u, char c) {
        // Only a plain character can be a wildcard. A set is never one, whatever its byte holds.
        return u.kind == PatternUnit::Kind::Char && u.byte == static_cast<unsigned char>(c);
    };
    while (!T.empty() && !P.empty()) {
        const PatternUnit u = P[0];
        if (is(u, settings.WildChar)) {
            T.erase(0, 1);
            P.erase(P.begin());
        } else if (is(u, settings.WildString)) {
            P.erase(P.begin());
            for (;;) {
                if (Matches(T, P, settings, rules))
                    return true;
                if (T.empty())
                    return false;
                T.erase(0, 1);
            }
        } else {
            bool fits;
            if (u.kind == PatternUnit::Kind::Set) {
                fits = false;
                // Looks for any member that folds to the same value as the text's character, not
                // just for the character itself.
                for (int b = 0; b < 256; ++b)
                    if (u.members.test(static_cast<std::size_t>(b)) && fold[b] == f(T[0]))
                        fits = true;
                // Flips the result for a negated set: with А as its member, А gives true != true
                // and is refused, Б gives false != true and is taken. A negated set still uses up
                // one character.
                fits = fits != u.negated;
            } else {
                fits = f(T[0]) == fold[u.byte];
            }
            if (!fits)
                return false;
            T.erase(0, 1);
            P.erase(P.begin());
        }
    }
    if (T.empty() && P.empty())
        return true;
    return P.size() == 1 && is(P[0], settings.WildString);
}

WordList CrosswordSearch(const WordList &words, std::int32_t lineCount,
                         const std::vector<PatternUnit> &pattern, const WordConditions &conditions,
                         const WildMatchSettings &settings, LetterRules rules) {
    std::vector<PatternUnit> P = pattern;
    for (PatternUnit &u : P)
        u.byte = charcase::upper(u.byte);
    const unsigned char *fold = upperFoldTable(rules);
    // Counts by fold value, so letters that are equal under the rules add up.
    auto count = [fold](std::string_view w, char letter) {
        std::size_t n = 0;
        for (char c : w)
            n += fold[static_cast<unsigned char>(c)] == fold[static_cast<unsigned char>(letter)];
        return n;
    };
    return keepUpperCased(words, lineCount, [&](const std::string &w) {
        // Both length limits are inclusive, and this cheap test comes before the recursive match.
        if (w.size() < conditions.least || w.size() > conditions.most ||
            !Matches(w, P, settings, rules))
            return false;
        // The required number is how often the letter occurs in the request itself: "ОО" asks for
        // two, so "КОТ" with one is refused. Blanks in the request are skipped.
        for (char c : conditions.letters.with)
            if (c != ' ' && count(w, c) < count(conditions.letters.with, c))
                return false;
        // Blanks are not skipped here: one among the refused letters rules out every word
        // containing a blank.
        for (char c : conditions.letters.without)
            if (count(w, c) > 0)
                return false;
        return true;
    });
}

std::vector<std::vector<std::string>> AnagramSets(std::string_view source,
                                                  const std::vector<std::string> &words,
                                                  std::size_t maxWords, std::size_t minLength) {
    std::string letters;
    for (char c : charcase::toUpper(source))
        if (c != ' ')
            letters += c;
    // Two texts use the same letters equally often exactly when their sorted forms are equal, so
    // each choice below needs one comparison. It is by byte, without letter rules.
    std::sort(letters.begin(), letters.end());
    std::vector<std::string> unique;
    for (const std::string &w : words) {
        const std::string u = charcase::toUpper(w);
        if (!u.empty() && std::find(unique.begin(), unique.end(), u) == unique.end())
            unique.push_back(u);
    }
    std::vector<std::vector<std::string>> sets;
    // Every non-decreasing choice of k indexes, k from 1 to maxWords.
    for (std::size_t k = 1; k <= maxWords && !unique.empty(); ++k) {
        // Indexes into unique. They may repeat, so one word can occur twice in a set.
        std::vector<std::size_t> pick(k, 0);
        for (;;) {
            std::string all;
            bool longEnough = true;
            for (const std::size_t i : pick) {
                all += unique[i];
                // One short word, or one containing a blank, spoils the whole choice.
                longEnough = longEnough && unique[i].size() >= minLength &&
                             unique[i].find(' ') == std::string::npos;
            }
            std::sort(all.begin(), all.end());
            if (longEnough && all == letters && !letters.empty()) {
                std::vector<std::string> set;
                for (const std::size_t i : pick)
                    set.push_back(unique[i]);
                sets.push_back(set);
            }
            // Steps to the next choice like an odometer. With three words and k = 2 the order is
            // 00, 01, 02, 11, 12, 22: after 02 the last place is at its maximum, so the first
            // becomes 1 and the second is reset to 1 too. Resetting to 0 would bring the same sets
            // again in another order.
            std::size_t at = k;
            while (at > 0 && pick[at - 1] == unique.size() - 1)
                --at;
            if (at == 0)
                break;
            ++pick[at - 1];
            for (std::size_t j = at; j < k; ++j)
                pick[j] = pick[at - 1];
        }
    }
    std::sort(sets.begin(), sets.end());
    return sets;
}

std::size_t InsertionSlot(const WordList &list, std::string_view word) {
    std::size_t j = 1;
    // Only a strictly greater entry stops the walk, so a word goes behind entries equal to it.
    for (; j < list.size(); ++j)
        if (!list.isEmpty(j) && locale::CompareStringA(list[j], word) > 0)
            break;
    return j;
}

std::vector<std::string> ReadLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Checked before every read, so the end mark also cuts a line short; what was read of that
    // line is still kept.
    auto atEnd = [&] { return pos >= bytes.size() || bytes[pos] == '\x1a'; };
    while (!atEnd()) {
        std::string line;
        // An LF without a CR before it is ordinary text: "a\nb\r\nc" gives two lines, "a\nb" and
        // "c".
        while (!atEnd() && bytes[pos] != '\r')
            line += bytes[pos++];
        if (!atEnd() && bytes[pos] == '\r') {
            ++pos;
            if (!atEnd() && bytes[pos] == '\n')
                ++pos;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> ReadList(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Byte 26 has no special meaning here, unlike in ReadLines.
    auto atEnd = [&] { return pos >= bytes.size() || bytes[pos] == '\0'; };
    while (!atEnd()) {
        std::string line;
        while (!atEnd() && bytes[pos] != '\r' && bytes[pos] != '\n')
            line += bytes[pos++];
        // CR LF is one line end, but LF CR is two: "a\n\rb" gives "a", an empty line and "b".
        if (!atEnd() && bytes[pos] == '\r') {
            ++pos;
            if (!atEnd() && bytes[pos] == '\n')
                ++pos;
        } else if (!atEnd() && bytes[pos] == '\n') {
            ++pos;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace pelorin::literal
