// pelorin-cli: the program's searches for scripts. Words come in and go out in UTF-8; the
// dictionary is read exactly as the program reads it at start-up.
#include "cli/DictionaryScan.h"
#include "crossword/CrosswordSearch.h"
#include "dictionary/Dictionary.h"
#include "platform/Cp1251.h"
#include "platform/InOutError.h"
#include "wordmaking/ComposeWords.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kUsage =
    "Использование:\n"
    "  pelorin-cli make [--anagram | --min N | --max N | --exact N] [--dict ФАЙЛ] СЛОВО\n"
    "  pelorin-cli cross [--dict ФАЙЛ] ШАБЛОН\n"
    "  pelorin-cli add [--dict ФАЙЛ] СЛОВО...\n"
    "  pelorin-cli --help\n"
    "\n"
    "  make   слова, которые можно составить из букв СЛОВА (каждая буква не более одного раза);\n"
    "         --anagram только анаграммы, --min/--max/--exact N слова не менее, не более\n"
    "         или ровно из N букв (N от 3 до 15)\n"
    "  cross  слова, подходящие под ШАБЛОН: \"?\" - одна любая буква, \"*\" - любые буквы\n"
    "  add    добавляет слова в словарь и в send.txt рядом с ним\n"
    "\n"
    "  --dict ФАЙЛ  словарь (по умолчанию Words.txt в текущей папке)\n"
    "  --           конец параметров: следующие аргументы - слова, даже если начинаются с \"-\"\n"
    "\n"
    "Найденные слова выводятся по одному в строке, заглавными буквами, в порядке словаря.\n"
    "Код возврата: 0 - успех (и когда ничего не найдено), 1 - ошибка чтения или записи\n"
    "словаря, 2 - неверные аргументы.\n";

struct UsageError {
    std::string message;
};

// A write to standard output that failed (a full disk, a closed pipe, ...): the command
// fails with a message and exit status 1 instead of reporting success.
struct OutputError {
    int error;
};

void writeOut(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw OutputError{errno};
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The words found, upper-cased and in UTF-8, one per line, written in large pieces as the
// search goes.
class WordOutput {
public:
    void add(std::string_view word) {
        pelorin::cli::AppendUpperUtf8(m_buffer, word);
        m_buffer += '\n';
        if (m_buffer.size() >= kPiece)
            flush();
    }
    void flush() {
        writeOut(m_buffer);
        m_buffer.clear();
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;
    std::string m_buffer;
};

std::string describe(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    std::string glyph;
    if (cp >= 0x20 && cp != 0xFFFD) {
        // Re-encode the character itself so the message names it.
        if (cp < 0x80) {
            glyph += static_cast<char>(cp);
        } else if (cp < 0x800) {
            glyph += static_cast<char>(0xC0 | (cp >> 6));
            glyph += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            glyph += static_cast<char>(0xE0 | (cp >> 12));
            glyph += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            glyph += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            glyph += static_cast<char>(0xF0 | (cp >> 18));
            glyph += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            glyph += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            glyph += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return "\"" + glyph + "\" (" + buf + ")";
    }
    return cp == 0xFFFD ? std::string("неверная последовательность UTF-8") : std::string(buf);
}

std::string toWord(std::string_view utf8) {
    char32_t bad = 0;
    auto bytes = pelorin::cp1251::fromUtf8(utf8, &bad);
    if (!bytes) {
        if (bad == 0xFFFD)
            throw UsageError{"в аргументе «" + std::string(utf8) + "» неверная последовательность UTF-8"};
        throw UsageError{"символ " + describe(bad) + " нельзя записать в кодировке Windows-1251"};
    }
    return *bytes;
}

struct Options {
    std::string command;
    std::optional<pelorin::WordFilter> filter;
    std::int32_t n = 0;
    std::string dict = "Words.txt";
    std::vector<std::string> words; // UTF-8, as given
};

std::int32_t parseN(std::string_view option, std::string_view value) {
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < 3 || n > 15)
        throw UsageError{"для " + std::string(option) + " нужно число от 3 до 15, а не «" + std::string(value) + "»"};
    return n;
}

Options parse(int argc, char **argv) {
    Options o;
    if (argc < 2)
        throw UsageError{"не указана команда"};
    o.command = argv[1];
    if (o.command == "--help" || o.command == "-h")
        return o;
    if (o.command != "make" && o.command != "cross" && o.command != "add")
        throw UsageError{"неизвестная команда «" + o.command + "»"};
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (optionsEnded || a.empty() || a[0] != '-') {
            o.words.emplace_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            o.command = "--help";
            return o;
        } else if (a == "--dict") {
            if (i + 1 >= argc)
                throw UsageError{"после --dict нужно имя файла"};
            o.dict = argv[++i];
        } else if (o.command == "make" && (a == "--anagram" || a == "--min" || a == "--max" || a == "--exact")) {
            if (o.filter)
                throw UsageError{"можно выбрать только один из --anagram, --min, --max, --exact"};
            if (a == "--anagram") {
                o.filter = pelorin::WordFilter::Anagram;
            } else {
                if (i + 1 >= argc)
                    throw UsageError{"после " + std::string(a) + " нужно число от 3 до 15"};
                o.n = parseN(a, argv[++i]);
                o.filter = a == "--min" ? pelorin::WordFilter::NotLess
                           : a == "--max" ? pelorin::WordFilter::NotMore
                                          : pelorin::WordFilter::AmountTo;
            }
        } else {
            throw UsageError{"неизвестный параметр «" + std::string(a) + "»"};
        }
    }
    if (o.command == "add") {
        if (o.words.empty())
            throw UsageError{"для add нужно хотя бы одно слово"};
    } else if (o.words.size() != 1) {
        throw UsageError{o.command == "make" ? "для make нужно ровно одно исходное слово"
                                             : "для cross нужен ровно один шаблон"};
    }
    return o;
}

// Says on standard error when the dictionary looks like another encoding; it is read as
// code page 1251 all the same, so the results do not change.
void warnAboutEncoding(const std::string &dict, std::string_view head) {
    const pelorin::cli::Encoding e = pelorin::cli::GuessEncoding(head);
    if (e == pelorin::cli::Encoding::Cp1251)
        return;
    std::fprintf(stderr,
                 "pelorin-cli: предупреждение: словарь %s похож на текст в кодировке %s, а "
                 "читается как Windows-1251\n",
                 dict.c_str(), e == pelorin::cli::Encoding::Utf8 ? "UTF-8" : "UTF-16");
}

int fail(const std::string &dict, const pelorin::InOutError &e) {
    std::fprintf(stderr, "pelorin-cli: %s: %s\n", dict.c_str(), e.what());
    return 1;
}

int runCommand(const Options &o) {
    if (o.command == "--help") {
        writeOut(kUsage);
        return 0;
    }
    // Convert every word before touching any file, so bad input changes nothing.
    std::vector<std::string> words;
    for (const auto &w : o.words)
        words.push_back(toWord(w));

    if (o.command == "make" || o.command == "cross") {
        // One pass over the file, each line tested as it is read: the same lines and the same
        // words as the program's start-up and searches, without building the list.
        WordOutput out;
        const pelorin::cli::WordSink sink = [&out](std::string_view w) { out.add(w); };
        pelorin::cli::ScanInfo info;
        try {
            info = o.command == "make"
                       ? pelorin::cli::MakeWordsFromFile(
                             o.dict, words[0], o.filter.value_or(pelorin::WordFilter::AllWords),
                             o.n, sink)
                       : pelorin::cli::CrossWordsFromFile(o.dict, words[0], sink);
        } catch (const pelorin::InOutError &e) {
            return fail(o.dict, e);
        }
        out.flush();
        warnAboutEncoding(o.dict, info.head);
        return 0;
    }

    pelorin::Dictionary dict;
    dict.wordsFile = o.dict;
    dict.sendFile = dict.wordsFile.parent_path() / "send.txt";
    try {
        dict.DictLineCount = pelorin::CountDictionaryLines(dict);
        pelorin::LoadDictionary(dict);
    } catch (const pelorin::InOutError &e) {
        return fail(o.dict, e);
    }
    warnAboutEncoding(o.dict, std::string_view(dict.DictWords.bytes()).substr(0, 1 << 16));
    pelorin::EnsureSendFile(dict);
    for (const auto &w : words)
        pelorin::AddWordToDictionary(dict, w);
    return 0;
}

int run(const Options &o) {
    try {
        return runCommand(o);
    } catch (const OutputError &e) {
        std::fprintf(stderr, "pelorin-cli: не удалось записать результат в стандартный вывод: %s\n",
                     pelorin::InOutError::fromErrno(e.error).what());
        return 1;
    }
}

} // namespace

int main(int argc, char **argv) {
    try {
        return run(parse(argc, argv));
    } catch (const UsageError &e) {
        std::fprintf(stderr, "pelorin-cli: %s\n\n%s", e.message.c_str(), kUsage);
        return 2;
    } catch (const pelorin::InOutError &e) {
        std::fprintf(stderr, "pelorin-cli: %s\n", e.what());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelorin-cli: %s\n", e.what());
        return 1;
    }
}
