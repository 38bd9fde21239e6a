// pelorin-makewords: builds word lists for the program from the Russian hunspell dictionary.
//
//   pelorin-makewords nouns DIC AFF OUT   the default dictionary: the common nouns of the
//                                         hunspell word list
//   pelorin-makewords forms LIST OUT      the benchmark list: every word form of a list made
//                                         by `unmunch DIC AFF` ("-" reads standard input)
//
// Both write code page 1251, one word per line, each line ending with CR LF, in the order of
// the program's locale comparison, exact duplicates removed. The output replaces OUT
// atomically, so an interrupted build never leaves half a dictionary behind.
#include "platform/Cp1251.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pelorin;

constexpr const char *kUsage =
    "usage:\n"
    "  pelorin-makewords nouns DIC AFF OUT\n"
    "  pelorin-makewords forms LIST OUT   (LIST \"-\": standard input)\n";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The suffix classes of ru_RU.aff (hunspell-ru 7.x) that decline nouns: K and J (masculine
// and neuter: карманник, соленоид, выматывание, колесо), I and H (in -а/-я: малюточка,
// абракадабра), F and N (mostly in -ь: смерть, индюшонок), O (fleeting vowels, -ин, plural
// only: желток, селянин, сифилиды), G (soft stems: руль, жнея). Adjectives carry A, S, X, Z
// and verbs B, D, L, M, P, Q, R, T, U, V, W, Y; a lemma with one of those and a noun class
// as well is also a noun (знать, простой).
constexpr std::string_view kNounFlags = "FGHIJKNO";
// E declines nouns in -ь and -я (бобыль, заря), but it also makes the comparatives of
// adjectives in -ый (чувствительнее) and the -ей variant of comparatives in -ее
// (поустойчивее); only its noun rules apply to a lemma ending in ь or я.
constexpr char kMixedNounFlag = 'E';

std::string readInput(const std::string &name) {
    if (name == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin),
                           std::istreambuf_iterator<char>());
    try {
        return textfile::readBytes(name);
    } catch (const InOutError &e) {
        throw Failure(name + ": " + e.what());
    }
}

// Lines of a UTF-8 text file ending with LF or CR LF.
template <typename F> void forEachTextLine(std::string_view text, F &&f) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line);
        pos = nl + 1;
    }
}

// The affix file must use the encoding and flag syntax this tool reads, and define every
// class the noun test relies on; a different dictionary fails here instead of yielding a
// silently wrong word list.
void checkAffixFile(const std::string &affName) {
    const std::string aff = readInput(affName);
    std::string encoding;
    std::set<char> suffixClasses;
    forEachTextLine(aff, [&](std::string_view line) {
        if (line.starts_with("SET "))
            encoding = std::string(line.substr(4));
        else if (line.starts_with("FLAG "))
            throw Failure(affName + ": flag type \"" + std::string(line.substr(5)) +
                          "\" is not supported (single-letter flags only)");
        else if (line.starts_with("SFX ") && line.size() > 4)
            suffixClasses.insert(line[4]);
    });
    while (!encoding.empty() && (encoding.back() == ' ' || encoding.back() == '\t'))
        encoding.pop_back();
    if (encoding != "UTF-8")
        throw Failure(affName + ": encoding \"" + encoding + "\" is not supported (UTF-8 only)");
    std::string flags(kNounFlags);
    flags += kMixedNounFlag;
    for (char f : flags)
        if (!suffixClasses.contains(f))
            throw Failure(affName + ": suffix class " + std::string(1, f) +
                          " of the noun declensions is missing");
}

bool isLowerCyrillic(std::string_view cp1251Word) {
    if (cp1251Word.empty())
        return false;
    return std::all_of(cp1251Word.begin(), cp1251Word.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE0 || b == 0xB8; // а..я, ё
    });
}

bool isNoun(std::string_view cp1251Word, std::string_view flags) {
    if (flags.find_first_of(kNounFlags) != std::string_view::npos)
        return true;
    if (flags.find(kMixedNounFlag) == std::string_view::npos)
        return false;
    const auto last = static_cast<unsigned char>(cp1251Word.back());
    return last == 0xFC || last == 0xFF; // ь, я
}

// The common nouns of a hunspell word list: lemmas of lower-case Cyrillic letters only
// whose flags name a noun declension. Lemmas without flags are left out: the list has them
// for inflected forms, adverbs and particles alike, indeclinable nouns among them.
std::vector<std::string> nouns(const std::string &dicName, const std::string &affName) {
    checkAffixFile(affName);
    const std::string dic = readInput(dicName);
    std::vector<std::string> words;
    bool first = true;
    forEachTextLine(dic, [&](std::string_view line) {
        if (first) { // the number of entries
            first = false;
            return;
        }
        line = line.substr(0, line.find_first_of(" \t")); // morphological fields
        const std::size_t slash = line.find('/');
        const std::string_view lemma = line.substr(0, slash);
        const std::string_view flags =
            slash == std::string_view::npos ? std::string_view() : line.substr(slash + 1);
        const auto bytes = cp1251::fromUtf8(lemma);
        if (bytes && isLowerCyrillic(*bytes) && isNoun(*bytes, flags))
            words.push_back(*bytes);
    });
    return words;
}

// Every non-empty line of an unmunch listing that code page 1251 can hold.
std::vector<std::string> forms(const std::string &listName, std::size_t &dropped) {
    const std::string list = readInput(listName);
    std::vector<std::string> words;
    dropped = 0;
    forEachTextLine(list, [&](std::string_view line) {
        if (line.empty())
            return;
        if (auto bytes = cp1251::fromUtf8(line))
            words.push_back(std::move(*bytes));
        else
            ++dropped;
    });
    return words;
}

// Locale order, ties (words equal under the comparison) broken by their bytes so the output
// never depends on the input order; then exact duplicates go.
std::vector<std::string> sortedUnique(std::vector<std::string> words) {
    std::vector<std::string> keys;
    keys.reserve(words.size());
    for (const auto &w : words)
        keys.push_back(locale::sortKey(w));
    std::vector<std::size_t> order(words.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return words[a] < words[b];
    });
    std::vector<std::string> out;
    out.reserve(words.size());
    for (std::size_t i : order)
        if (out.empty() || out.back() != words[i])
            out.push_back(std::move(words[i]));
    return out;
}

std::size_t writeWords(const std::string &outName, const std::vector<std::string> &words) {
    const std::string bytes =
        textfile::joinLines(std::vector<std::string_view>(words.begin(), words.end()));
    try {
        textfile::replaceBytes(outName, bytes);
    } catch (const InOutError &e) {
        throw Failure(outName + ": " + e.what());
    }
    return bytes.size();
}

int run(const std::vector<std::string> &args) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> words;
    std::string outName;
    std::size_t dropped = 0;
    if (args.size() == 4 && args[0] == "nouns") {
        words = nouns(args[1], args[2]);
        outName = args[3];
    } else if (args.size() == 3 && args[0] == "forms") {
        words = forms(args[1], dropped);
        outName = args[2];
    } else {
        std::cerr << kUsage;
        return 2;
    }
    const std::size_t read = words.size();
    words = sortedUnique(std::move(words));
    if (words.empty())
        throw Failure("no words found; refusing to write an empty " + outName);
    const std::size_t bytes = writeWords(outName, words);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::cout << outName << ": " << words.size() << " words (" << read - words.size()
              << " duplicates removed";
    if (dropped)
        std::cout << ", " << dropped << " forms outside code page 1251 dropped";
    std::cout << "), " << bytes << " bytes, " << ms << " ms\n";
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception &e) {
        std::cerr << "pelorin-makewords: " << e.what() << '\n';
        return 1;
    }
}
