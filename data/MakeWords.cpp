// pelorin-makewords: builds word lists in the program's format.
//
//   pelorin-makewords words LIST OUT   the default dictionary: the words of a UTF-8 list, one
//                                      per line, as ExtractNouns.js writes it
//   pelorin-makewords forms LIST OUT   the benchmark list: every word form of a list made by
//                                      `unmunch DIC AFF` of hunspell-ru
//
// ("-" as LIST reads standard input.)
//
// Both write code page 1251, one word per line, each line ending with CR LF, in the order of
// the program's locale comparison, exact duplicates removed. The output replaces OUT
// atomically, so an interrupted build never leaves half a dictionary behind.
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
#include <vector>

namespace {

using namespace pelorin;

constexpr const char *kUsage = "usage:\n"
                               "  pelorin-makewords words LIST OUT\n"
                               "  pelorin-makewords forms LIST OUT\n"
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
    if (args.size() == 3 && args[0] == "words") {
        words = listedWords(args[1]);
        outName = args[2];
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
