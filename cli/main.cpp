// pelorin-cli: the program's searches for scripts. Words come in and go out in UTF-8; the
// dictionary is read exactly as the program reads it at start-up.
#include "cli/DictionaryPlace.h"
#include "cli/DictionaryScan.h"
#include "cli/HistoryCommand.h"
#include "crossword/CrosswordSearch.h"
#include "dictionary/Dictionary.h"
#include "dictionary/WordImport.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/TextFile.h"
#include "wordmaking/ComposeWords.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
    "  pelorin-cli import [--dict ФАЙЛ] СПИСОК...\n"
    "  pelorin-cli history [--csv] [--since ГГГГ-ММ-ДД] [--db ФАЙЛ]\n"
    "  pelorin-cli --help | --version\n"
    "\n"
    "  make   слова, которые можно составить из букв СЛОВА (каждая буква не более одного раза);\n"
    "         --anagram только анаграммы, --min/--max/--exact N слова не менее, не более\n"
    "         или ровно из N букв (N от 3 до 15)\n"
    "  cross  слова, подходящие под ШАБЛОН: \"?\" - одна любая буква, \"*\" - любые буквы\n"
    "  add    добавляет слова в словарь и в send.txt рядом с ним\n"
    "  import добавляет так же слова из файлов СПИСОК (по слову в строке, UTF-8 или\n"
    "         Windows-1251), кроме тех, что уже есть в словаре; итог - в stderr\n"
    "  history  сыгранные игры из Pelorin.db (в текущей папке, иначе в\n"
    "         $XDG_DATA_HOME/pelorin): таблицей или, с --csv, в формате CSV; --since\n"
    "         только игры, начатые с этой даты (UTC); --db другой файл истории\n"
    "\n"
    "  --dict ФАЙЛ  словарь; без него берётся первый найденный из:\n"
    "               Words.txt в текущей папке,\n"
    "               $XDG_DATA_HOME/pelorin/Words.txt (по умолчанию ~/.local/share/pelorin),\n"
    "               словарь, установленный с программой (только для чтения: add и import\n"
    "               в него не пишут)\n"
    "  --           конец параметров: следующие аргументы - слова, даже если начинаются с \"-\"\n"
    "  -h, --help   эта справка\n"
    "  --version    название и версия программы\n"
    "\n"
    "Значение параметра можно дать и через \"=\": --dict=ФАЙЛ, --exact=N.\n"
    "\n"
    "Найденные слова выводятся по одному в строке, заглавными буквами, в порядке словаря.\n"
    "Код возврата: 0 - успех (и когда ничего не найдено), 1 - словарь не найден, ошибка\n"
    "чтения или записи, 2 - неверные аргументы.\n";

constexpr const char *kVersion = "pelorin-cli (Pelorin) " PELORIN_VERSION "\n";

struct UsageError {
    std::string message;
};

// The reader of the output went away (`| head -1`): the command ends quietly, as it would
// by the signal that a closed pipe sends when nobody ignores it.
struct ClosedPipe {};
constexpr int kClosedPipeStatus = 128 + SIGPIPE;

// A write to standard output that failed (a full disk, ...): the command fails with a
// message and exit status 1 instead of reporting success.
struct OutputError {
    int error;
};

void writeOut(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                throw ClosedPipe{};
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

std::string codePoint(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string describe(char32_t cp) {
    if (cp == 0xFFFD)
        return "неверная последовательность UTF-8";
    if (cp < 0x20)
        return codePoint(cp);
    // The character itself, so the message names it.
    std::string glyph;
    pelorin::cp1251::appendUtf8(glyph, cp);
    return "\"" + glyph + "\" (" + codePoint(cp) + ")";
}

std::string toWord(std::string_view utf8) {
    char32_t bad = 0;
    auto bytes = pelorin::cp1251::fromUtf8(utf8, &bad);
    if (!bytes) {
        if (bad == 0xFFFD)
            throw UsageError{"в аргументе «" + std::string(utf8) +
                             "» неверная последовательность UTF-8"};
        throw UsageError{"символ " + describe(bad) + " нельзя записать в кодировке Windows-1251"};
    }
    return *bytes;
}

struct Options {
    std::string command;
    std::optional<pelorin::WordFilter> filter;
    std::int32_t n = 0;
    std::optional<std::string> dict; // --dict, else looked for (chooseDictionary)
    std::vector<std::string> words; // UTF-8, as given
};

std::int32_t parseN(std::string_view option, std::string_view value) {
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < 3 || n > 15)
        throw UsageError{"для " + std::string(option) + " нужно число от 3 до 15, а не «" +
                         std::string(value) + "»"};
    return n;
}

// -h or --help anywhere before "--" asks for the usage, whatever else the line holds.
bool asksForHelp(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--")
            return false;
        if (a == "-h" || a == "--help")
            return true;
    }
    return false;
}

Options parse(int argc, char **argv) {
    Options o;
    if (asksForHelp(argc, argv)) {
        o.command = "--help";
        return o;
    }
    if (argc < 2)
        throw UsageError{"не указана команда"};
    o.command = argv[1];
    if (o.command == "--version")
        return o;
    if (o.command != "make" && o.command != "cross" && o.command != "add" && o.command != "import")
        throw UsageError{"неизвестная команда «" + o.command + "»"};
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (optionsEnded || a.empty() || a[0] != '-') {
            o.words.emplace_back(a);
            continue;
        }
        // "--opt=value" stands for "--opt value".
        std::string_view name = a;
        std::optional<std::string_view> attached;
        if (const auto eq = a.find('=');
            a.starts_with("--") && eq != std::string_view::npos && eq > 2) {
            name = a.substr(0, eq);
            attached = a.substr(eq + 1);
        }
        auto value = [&](const std::string &missing) -> std::string_view {
            if (attached)
                return *attached;
            if (i + 1 >= argc)
                throw UsageError{missing};
            return argv[++i];
        };
        auto noValue = [&] {
            if (attached)
                throw UsageError{"параметр " + std::string(name) + " пишется без значения"};
        };
        if (a == "--") {
            optionsEnded = true;
        } else if (name == "--help" || name == "--version") {
            noValue();
            o.command = name;
            return o;
        } else if (name == "--dict") {
            o.dict = value("после --dict нужно имя файла");
        } else if (o.command == "make" && (name == "--anagram" || name == "--min" ||
                                           name == "--max" || name == "--exact")) {
            if (o.filter)
                throw UsageError{"можно выбрать только один из --anagram, --min, --max, --exact"};
            if (name == "--anagram") {
                noValue();
                o.filter = pelorin::WordFilter::Anagram;
            } else {
                o.n = parseN(name, value("после " + std::string(name) + " нужно число от 3 до 15"));
                o.filter = name == "--min"   ? pelorin::WordFilter::NotLess
                           : name == "--max" ? pelorin::WordFilter::NotMore
                                             : pelorin::WordFilter::AmountTo;
            }
        } else {
            throw UsageError{"неизвестный параметр «" + std::string(a) + "»"};
        }
    }
    if (o.command == "add" || o.command == "import") {
        if (o.words.empty())
            throw UsageError{o.command == "add" ? "для add нужно хотя бы одно слово"
                                                : "для import нужен хотя бы один файл со списком"};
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

// The error's file (the dictionary when the error names none; «» for an empty name), its
// cause in words and what became of the command's change, if it makes one.
int fail(const std::string &dict, const pelorin::InOutError &e, const char *outcome = nullptr) {
    const std::string file = e.file().empty() ? dict : e.file().string();
    std::string cause = e.causeInWords();
    if (outcome && e.code() != pelorin::InOutError::kLockViolation)
        cause += std::string("; ") + outcome; // the busy text says it already
    std::fprintf(stderr, "pelorin-cli: %s: %s\n", file.empty() ? "«»" : file.c_str(), cause.c_str());
    return 1;
}

constexpr const char *kNothingAdded = "ничего не изменено, ни одно слово не добавлено";

// A dictionary that cannot be used as asked: the message, ready for standard error.
struct DictionaryError {
    std::string message;
};

pelorin::cli::DictionaryPlaces placesOfThisProcess() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return pelorin::cli::DictionaryPlacesFor(
        std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
        ec ? std::filesystem::path()
           : pelorin::cli::InstalledDefaultFor(self, PELORIN_CLI_DEFAULT_WORDS));
}

// The dictionary of this run: --dict, else the first place that holds one. A command that
// writes is turned away from the installed default, which belongs to every user.
std::string chooseDictionary(const Options &o, bool forWriting) {
    const pelorin::cli::DictionaryPlaces places = placesOfThisProcess();
    std::string file;
    if (o.dict) {
        file = *o.dict;
    } else if (const auto found = pelorin::cli::FindDictionary(places)) {
        file = found->string();
    } else {
        std::string looked;
        for (const auto &c : places.candidates)
            looked += std::string(looked.empty() ? "" : ", ") + (c.is_relative() ? "./" : "") +
                      c.string();
        throw DictionaryError{"словарь не найден; искали: " + looked +
                              "\npelorin-cli: укажите словарь: --dict ФАЙЛ"};
    }
    if (forWriting && pelorin::cli::IsInstalledDefault(places, file)) {
        const std::string own = places.candidates.size() > 2
                                    ? places.candidates[1].parent_path().string()
                                    : std::string("~/.local/share/pelorin");
        throw DictionaryError{
            file + ": это словарь, установленный с программой, он только для чтения\n"
                   "pelorin-cli: укажите свой словарь (--dict ФАЙЛ) или один раз запустите "
                   "программу из меню (pelorin-start): она положит копию словаря в " +
                own + ", и pelorin-cli будет брать её"};
    }
    return file;
}

// Reads the dictionary as the program reads it at start-up, for a command that adds words
// to it, and makes sure send.txt exists beside it. False, after the message, when the
// dictionary cannot be read.
// Reads the dictionary into `dict` (or, without `list`, only its first bytes, for a writer
// that reads it again under the lock, AddWordsToDictionaryFile) and makes send.txt beside it.
bool openForAdding(const std::string &file, pelorin::Dictionary &dict, bool list = true) {
    dict.wordsFile = file;
    dict.sendFile = dict.wordsFile.parent_path() / "send.txt";
    std::string head;
    try {
        if (list) {
            pelorin::ReadDictionary(dict);
            head = std::string(dict.DictWords.bytes()).substr(0, 1 << 16);
        } else {
            pelorin::textfile::ReadableFile words(file);
            head.resize(1 << 16);
            head.resize(words.read(head.data(), head.size()));
        }
    } catch (const pelorin::InOutError &e) {
        fail(file, e);
        return false;
    }
    warnAboutEncoding(file, head);
    try {
        pelorin::EnsureSendFile(dict);
    } catch (const pelorin::InOutError &e) {
        fail(file, e, kNothingAdded);
        return false;
    }
    return true;
}

std::string listProblem(const pelorin::ListLineProblem &p) {
    switch (p.kind) {
    case pelorin::ListLineProblem::Kind::Control:
        return "управляющий символ " + codePoint(p.character);
    case pelorin::ListLineProblem::Kind::MixedLetters:
        return "«" + pelorin::cp1251::toUtf8(p.word) +
               "» смешивает русские и латинские буквы: " + describe(p.character);
    case pelorin::ListLineProblem::Kind::NotInCodePage:
        break;
    }
    return "символ " + describe(p.character) + " нельзя записать в кодировке Windows-1251";
}

// Reads every list before touching the dictionary, refuses a list that is mostly not
// words, reports the lines it skips, adds the rest in one rewrite and sums up on standard
// error.
int runImport(const Options &o) {
    const std::string dictFile = chooseDictionary(o, true);
    std::vector<std::string> words;
    std::size_t skipped = 0;
    for (const std::string &name : o.words) {
        std::string bytes;
        try {
            bytes = pelorin::textfile::readBytes(name);
        } catch (const pelorin::InOutError &e) {
            return fail(name, e);
        }
        const pelorin::WordListText list = pelorin::ReadWordList(bytes);
        if (pelorin::IsMostlyNotWords(list)) {
            // A binary file or some other text: its lines would go in as junk words.
            std::fprintf(stderr,
                         "pelorin-cli: %s: не похоже на список слов: словами выглядят "
                         "%zu строк из %zu; ничего не добавлено\n",
                         name.c_str(), list.wordLike, list.words.size() + list.problems.size());
            return 1;
        }
        for (const pelorin::ListLineProblem &p : list.problems)
            std::fprintf(stderr, "pelorin-cli: %s:%zu: слово пропущено: %s\n", name.c_str(), p.line,
                         listProblem(p).c_str());
        skipped += list.problems.size();
        for (const pelorin::ListEntry &w : list.words)
            words.push_back(w.word);
    }

    pelorin::Dictionary dict;
    if (!openForAdding(dictFile, dict))
        return 1;
    pelorin::AddWordsResult added;
    try {
        added = pelorin::AddWordsToDictionary(dict, words);
    } catch (const pelorin::InOutError &e) {
        return fail(dictFile, e, kNothingAdded);
    }
    std::fprintf(stderr,
                 "pelorin-cli: добавлено слов: %zu, уже были в словаре или повторялись: %zu, "
                 "пропущено строк с ошибками: %zu\n",
                 added.addedCount, added.duplicates, skipped);
    return 0;
}

int runCommand(const Options &o) {
    if (o.command == "--help" || o.command == "--version") {
        writeOut(o.command == "--help" ? kUsage : kVersion);
        return 0;
    }
    if (o.command == "import")
        return runImport(o);
    // Convert every word before touching any file, so bad input changes nothing.
    std::vector<std::string> words;
    for (const auto &w : o.words)
        words.push_back(toWord(w));
    if (o.command == "add") {
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (pelorin::textfile::holdsControlCharacter(words[i]))
                throw UsageError{"в слове «" + o.words[i] + "» есть управляющий символ"};
            // Blanks and no-break spaces alone make no word, and an empty line none either.
            if (words[i].find_first_not_of(" \xA0") == std::string::npos)
                throw UsageError{words[i].empty() ? "пустое слово нельзя добавить в словарь"
                                                  : "слово «" + o.words[i] +
                                                        "» из одних пробелов нельзя добавить "
                                                        "в словарь"};
        }
    }

    const std::string dictFile = chooseDictionary(o, o.command == "add");
    if (o.command == "make" || o.command == "cross") {
        // One pass over the file, each line tested as it is read: the same lines and the same
        // words as the program's start-up and searches, without building the list.
        WordOutput out;
        const pelorin::cli::WordSink sink = [&out](std::string_view w) { out.add(w); };
        pelorin::cli::ScanInfo info;
        try {
            info = o.command == "make"
                       ? pelorin::cli::MakeWordsFromFile(
                             dictFile, words[0],
                             o.filter.value_or(pelorin::WordFilter::AllWords), o.n, sink)
                       : pelorin::cli::CrossWordsFromFile(dictFile, words[0], sink);
        } catch (const pelorin::InOutError &e) {
            return fail(dictFile, e);
        }
        out.flush();
        warnAboutEncoding(dictFile, info.head);
        return 0;
    }

    // The command's words are one change: every new one goes in, or none does.
    pelorin::Dictionary dict;
    if (!openForAdding(dictFile, dict, false))
        return 1;
    pelorin::AddWordsResult added;
    try {
        added = pelorin::AddWordsToDictionaryFile(dict.wordsFile, dict.sendFile, words);
    } catch (const pelorin::InOutError &e) {
        return fail(dictFile, e, kNothingAdded);
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!added.added[i])
            std::fprintf(stderr,
                         "pelorin-cli: слово «%s» уже есть в словаре или названо раньше, "
                         "пропущено\n",
                         o.words[i].c_str());
    return 0;
}

// pelorin-cli history …: its own arguments, its output through writeOut.
int runHistory(int argc, char **argv) {
    const std::vector<std::string> args(argv + 2, argv + argc);
    pelorin::cli::HistoryRequest request;
    try {
        request = pelorin::cli::ParseHistoryArguments(args);
    } catch (const pelorin::cli::HistoryUsageError &e) {
        throw UsageError{e.message};
    }
    const pelorin::cli::HistoryOutput result = pelorin::cli::RunHistory(
        request, pelorin::cli::HistoryPlacesFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    writeOut(result.out);
    std::fputs(result.err.c_str(), stderr);
    return result.status;
}

// A command's exit status, also when its output cannot be written or it has no dictionary.
template <class Command> int reportingFailures(const Command &command) {
    try {
        return command();
    } catch (const OutputError &e) {
        std::fprintf(stderr, "pelorin-cli: не удалось записать результат в стандартный вывод: %s\n",
                     pelorin::InOutError::fromErrno(e.error).causeInWords().c_str());
        return 1;
    } catch (const ClosedPipe &) {
        return kClosedPipeStatus;
    } catch (const DictionaryError &e) {
        std::fprintf(stderr, "pelorin-cli: %s\n", e.message.c_str());
        return 1;
    }
}

int run(const Options &o) {
    return reportingFailures([&o] { return runCommand(o); });
}

} // namespace

int main(int argc, char **argv) {
    try {
        if (argc >= 2 && std::string_view(argv[1]) == "history" && !asksForHelp(argc, argv))
            return reportingFailures([=] { return runHistory(argc, argv); });
        return run(parse(argc, argv));
    } catch (const UsageError &e) {
        std::fprintf(stderr, "pelorin-cli: %s\nПодробнее: pelorin-cli --help\n", e.message.c_str());
        return 2;
    } catch (const pelorin::InOutError &e) {
        std::fprintf(stderr, "pelorin-cli: %s\n", e.what());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelorin-cli: %s\n", e.what());
        return 1;
    }
}
