// pelorin-makewords: builds word lists in the program's format.
//
//   pelorin-makewords words LIST OUT   the default dictionary: the words of a UTF-8 list, one
//                                      per line, as ExtractNouns.js writes it
//   pelorin-makewords forms LIST OUT   the benchmark list: every word form of a list made by
//                                      `unmunch DIC AFF` of hunspell-ru
//   pelorin-makewords counts LIST OUT  the commonness of the words: `WORD<TAB>COUNT` lines,
//                                      as ExtractNouns.js writes them
//
// ("-" as LIST reads standard input.)
//
// Each writes code page 1251, one line per word, each line ending with CR LF, in the order
// of the program's locale comparison of the words, exact duplicates removed. The output
// replaces OUT atomically, so an interrupted build never leaves half a dictionary behind.
//
//   pelorin-makewords check words|counts LIST FILE
//
// makes the same bytes without writing them and compares them with FILE, the list in the
// tree: when they differ it names the first lines that only one of the two has and fails.
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using namespace pelorin;

constexpr const char *kUsage = "usage:\n"
                               "  pelorin-makewords words LIST OUT\n"
                               "  pelorin-makewords forms LIST OUT\n"
                               "  pelorin-makewords counts LIST OUT\n"
                               "  pelorin-makewords check words|counts LIST FILE\n"
                               "(LIST \"-\": standard input)\n";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

bool isLowerCyrillic(std::string_view cp1251Word) {
    if (cp1251Word.empty())
        return false;
    return std::all_of(cp1251Word.begin(), cp1251Word.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE0 || b == 0xB8; // а..я, ё
    });
}

// The words of a list that the extraction from OpenCorpora made: every line must be a word
// of lower-case Russian letters, so that a fault upstream stops the build instead of
// yielding a dictionary with stray lines.
std::vector<std::string> listedWords(const std::string &listName) {
    const std::string list = readInput(listName);
    std::vector<std::string> words;
    std::size_t lineNumber = 0;
    forEachTextLine(list, [&](std::string_view line) {
        ++lineNumber;
        const auto bytes = cp1251::fromUtf8(line);
        if (!bytes || !isLowerCyrillic(*bytes))
            throw Failure(listName + ":" + std::to_string(lineNumber) + ": \"" + std::string(line) +
                          "\" is not a word of lower-case Russian letters");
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

// The lines of a commonness list: a word of lower-case Russian letters, a tab and a count
// of decimal digits, each line in code page 1251.
std::vector<std::string> countLines(const std::string &listName) {
    const std::string list = readInput(listName);
    std::vector<std::string> lines;
    std::size_t lineNumber = 0;
    forEachTextLine(list, [&](std::string_view line) {
        ++lineNumber;
        const std::size_t tab = line.find('\t');
        const auto word = cp1251::fromUtf8(line.substr(0, tab));
        const std::string_view count =
            tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
        if (!word || !isLowerCyrillic(*word) || count.empty() || count.size() > 12 ||
            !std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw Failure(listName + ":" + std::to_string(lineNumber) + ": \"" + std::string(line) +
                          "\" is not a word, a tab and a count");
        lines.push_back(*word + '\t' + std::string(count));
    });
    return lines;
}

// A line of a commonness list up to its tab: the word it counts.
std::string_view wordOfLine(std::string_view line) {
    return line.substr(0, line.find('\t'));
}

// Locale order (of the word, for a commonness line), ties (words equal under the comparison)
// broken by their bytes so the output never depends on the input order; then exact
// duplicates go.
std::vector<std::string> sortedUnique(std::vector<std::string> words) {
    std::vector<std::string> keys;
    keys.reserve(words.size());
    for (const auto &w : words)
        keys.push_back(locale::sortKey(wordOfLine(w)));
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

std::string bytesOf(const std::vector<std::string> &words) {
    return textfile::joinLines(std::vector<std::string_view>(words.begin(), words.end()));
}

std::size_t writeWords(const std::string &outName, const std::vector<std::string> &words) {
    const std::string bytes = bytesOf(words);
    try {
        textfile::replaceBytes(outName, bytes);
    } catch (const InOutError &e) {
        throw Failure(outName + ": " + e.what());
    }
    return bytes.size();
}

// The lines of `made` and of `kept` (the list in the tree) that the other lacks, the first
// `shown` of each in their order, for a message that says what a regeneration changed.
std::string differences(const std::vector<std::string> &made, const std::vector<std::string> &kept,
                        std::size_t shown) {
    const auto firstMissing = [shown](const std::vector<std::string> &from,
                                      const std::vector<std::string> &in) {
        const std::unordered_set<std::string_view> there(in.begin(), in.end());
        std::string out;
        std::size_t count = 0;
        for (const std::string &line : from) {
            if (there.contains(line))
                continue;
            if (++count <= shown)
                out += (count > 1 ? ", " : "") + cp1251::toUtf8(line);
        }
        if (count > shown)
            out += ", …";
        return std::to_string(count) + (count ? " (" + out + ")" : std::string{});
    };
    std::string text = "new: " + firstMissing(made, kept) + "; gone: " + firstMissing(kept, made);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// Makes the list from LIST as `kind` does and compares it with FILE.
int check(const std::string &kind, const std::string &listName, const std::string &fileName) {
    std::vector<std::string> made =
        sortedUnique(kind == "words" ? listedWords(listName) : countLines(listName));
    std::string kept;
    try {
        kept = textfile::readBytes(fileName);
    } catch (const InOutError &e) {
        throw Failure(fileName + ": " + e.what());
    }
    if (bytesOf(made) == kept) {
        std::cout << fileName << ": as made from its sources (" << made.size() << " lines)\n";
        return 0;
    }
    std::vector<std::string> keptLines;
    forEachTextLine(kept, [&](std::string_view line) { keptLines.emplace_back(line); });
    std::cerr
        << fileName << " differs from what its sources make now; "
        << differences(made, keptLines, 10)
        << ". Regenerate the lists (README, \"The default dictionary\") and review the diff.\n";
    return 1;
}

int run(const std::vector<std::string> &args) {
    const auto started = std::chrono::steady_clock::now();
    if (args.size() == 4 && args[0] == "check" && (args[1] == "words" || args[1] == "counts"))
        return check(args[1], args[2], args[3]);
    std::vector<std::string> words;
    std::string outName;
    std::size_t dropped = 0;
    if (args.size() == 3 && args[0] == "words") {
        words = listedWords(args[1]);
        outName = args[2];
    } else if (args.size() == 3 && args[0] == "forms") {
        words = forms(args[1], dropped);
        outName = args[2];
    } else if (args.size() == 3 && args[0] == "counts") {
        words = countLines(args[1]);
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
    std::cout << outName << ": " << words.size() << " lines (" << read - words.size()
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
