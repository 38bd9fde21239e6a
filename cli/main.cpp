// pelorin-cli: the program's searches for scripts. Words come in and go out in UTF-8; the
// dictionary is read exactly as the program reads it at start-up.
#include "cli/DictionaryPlace.h"
#include "cli/DictionaryScan.h"
#include "cli/HistoryCommand.h"
#include "crossword/CrosswordSearch.h"
#include "crossword/PatternSyntax.h"
#include "dictionary/Commonness.h"
#include "dictionary/Dictionary.h"
#include "dictionary/ListOrder.h"
#include "dictionary/Thesaurus.h"
#include "dictionary/WordImport.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/TextFile.h"
#include "wordmaking/Anagrams.h"
#include "wordmaking/ComposeWords.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kUsage =
    "Использование:\n"
    "  pelorin-cli make [--anagram | --exact N | --min N --max N] [--sort ПОРЯДОК] [--common]\n"
    "                   [--dict ФАЙЛ | --full] СЛОВО\n"
    "  pelorin-cli cross [--min N] [--max N] [--with БУКВЫ] [--without БУКВЫ]\n"
    "                    [--sort ПОРЯДОК] [--common] [--dict ФАЙЛ | --full] ШАБЛОН\n"
    "  pelorin-cli anagram [--words N] [--min N] [--dict ФАЙЛ | --full] СЛОВО\n"
    "  pelorin-cli synonyms СЛОВО\n"
    "  pelorin-cli add [--dict ФАЙЛ] СЛОВО...\n"
    "  pelorin-cli import [--dict ФАЙЛ] СПИСОК...\n"
    "  pelorin-cli history [--csv] [--since ГГГГ-ММ-ДД] [--db ФАЙЛ]\n"
    "  pelorin-cli --help | --version\n"
    "\n"
    "  make     слова, которые можно составить из букв СЛОВА (каждая буква не более одного\n"
    "           раза); --anagram только анаграммы, --exact N ровно из N букв, --min N не\n"
    "           менее, --max N не более N букв, --min и --max вместе - от и до (N от 3 до 15)\n"
    "  cross    слова, подходящие под ШАБЛОН: \"?\" - одна любая буква, \"*\" - любые буквы,\n"
    "           [оа] - одна из этих букв, [^оа] - любая, кроме них, α - гласная, β -\n"
    "           согласная; --min/--max N - длина слова от и до (N от 1 до 255); --with\n"
    "           БУКВЫ - буквы, которые есть в слове (столько раз, сколько названы), --without\n"
    "           БУКВЫ - которых в нём нет\n"
    "  anagram  все наборы не более чем из --words N слов (по умолчанию 3, N от 1 до 16), в\n"
    "           которых вместе все буквы СЛОВА (пробелы не в счёт), каждый набор один раз;\n"
    "           --min N - слова не короче N букв (N от 1 до 64)\n"
    "  synonyms синонимы слова из тезауруса системы (пакет mythes-ru)\n"
    "  add      добавляет слова в словарь и в send.txt рядом с ним\n"
    "  import   добавляет так же слова из файлов СПИСОК (по слову в строке, UTF-8 или\n"
    "           Windows-1251), кроме тех, что уже есть в словаре; итог - в stderr\n"
    "  history  сыгранные игры из Pelorin.db (в текущей папке, иначе в\n"
    "           $XDG_DATA_HOME/pelorin): таблицей или, с --csv, в формате CSV; --since\n"
    "           только игры, начатые с этой даты (UTC); --db другой файл истории\n"
    "\n"
    "  --sort ПОРЯДОК  alpha - в порядке словаря (так по умолчанию), length - сначала\n"
    "                  длинные, freq - сначала частые\n"
    "  --common        только слова, которые встречаются в частотном списке\n"
    "  --dict ФАЙЛ  словарь; без него берётся первый найденный из:\n"
    "               Words.txt в текущей папке,\n"
    "               $XDG_DATA_HOME/pelorin/Words.txt (по умолчанию ~/.local/share/pelorin),\n"
    "               словарь, установленный с программой (только для чтения: add и import\n"
    "               в него не пишут)\n"
    "  --full       полный список Words-full.txt, установленный с программой (с редкими\n"
    "               словами; только для чтения)\n"
    "  --           конец параметров: следующие аргументы - слова, даже если начинаются с \"-\"\n"
    "  -h, --help   эта справка\n"
    "  --version    название и версия программы\n"
    "\n"
    "Значение параметра можно дать и через \"=\": --dict=ФАЙЛ, --exact=N.\n"
    "\n"
    "Найденные слова выводятся по одному в строке, заглавными буквами, в порядке словаря\n"
    "(или в порядке --sort); наборы anagram - по одному в строке, слова через пробел.\n"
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
    std::optional<pelorin::WordFilter> filter; // make: --anagram or --exact
    std::int32_t n = 0;
    std::optional<std::int32_t> least, most; // make and cross: --min, --max
    std::optional<std::string> dict;         // --dict, else looked for (chooseDictionary)
    bool full = false;                       // --full: the installed wider list
    std::string with, without;               // cross: --with, --without (UTF-8)
    enum class Sort { Alphabet, Length, Commonness } sort = Sort::Alphabet;
    bool common = false;                      // --common: only words with a count
    std::int32_t maxWords = 3, minLength = 1; // anagram: --words, --min
    std::vector<std::string> words;           // UTF-8, as given
};

std::int32_t parseNumber(std::string_view option, std::string_view value, std::int32_t least,
                         std::int32_t most) {
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < least || n > most)
        throw UsageError{"для " + std::string(option) + " нужно число от " + std::to_string(least) +
                         " до " + std::to_string(most) + ", а не «" + std::string(value) + "»"};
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

// The options, their values and the commands each belongs to. getopt_long reads them:
// "--opt value" and "--opt=value", "--" ends the options, and an option may stand before or
// after the words.
enum OptionId : int {
    optDict = 256,
    optFull,
    optHelp,
    optVersion,
    optAnagram,
    optMin,
    optMax,
    optExact,
    optWith,
    optWithout,
    optSort,
    optCommon,
    optWords
};
const option kOptions[] = {
    {"dict", required_argument, nullptr, optDict},
    {"full", no_argument, nullptr, optFull},
    {"help", no_argument, nullptr, optHelp},
    {"version", no_argument, nullptr, optVersion},
    {"anagram", no_argument, nullptr, optAnagram},
    {"min", required_argument, nullptr, optMin},
    {"max", required_argument, nullptr, optMax},
    {"exact", required_argument, nullptr, optExact},
    {"with", required_argument, nullptr, optWith},
    {"without", required_argument, nullptr, optWithout},
    {"sort", required_argument, nullptr, optSort},
    {"common", no_argument, nullptr, optCommon},
    {"words", required_argument, nullptr, optWords},
    {nullptr, 0, nullptr, 0},
};

std::string nameOf(int id) {
    for (const option &o : kOptions)
        if (o.name && o.val == id)
            return std::string("--") + o.name;
    return "-" + std::string(1, static_cast<char>(id));
}

// What follows an option that needs a value, when it is missing.
std::string valueNeeded(int id, const std::string &command) {
    switch (id) {
    case optDict:
        return "после --dict нужно имя файла";
    case optWith:
    case optWithout:
        return "после " + nameOf(id) + " нужны буквы";
    case optSort:
        return "после --sort нужен порядок: alpha, length или freq";
    default:
        return "после " + nameOf(id) + " нужно число" +
               (command == "make" ? std::string(" от 3 до 15") : std::string());
    }
}

bool belongsTo(int id, const std::string &command) {
    switch (id) {
    case optDict:
    case optFull:
        return command != "synonyms";
    case optAnagram:
    case optExact:
        return command == "make";
    case optMin:
        return command == "make" || command == "cross" || command == "anagram";
    case optMax:
        return command == "make" || command == "cross";
    case optWith:
    case optWithout:
        return command == "cross";
    case optSort:
    case optCommon:
        return command == "make" || command == "cross";
    case optWords:
        return command == "anagram";
    default:
        return true;
    }
}

constexpr const char *kCommands[] = {"make", "cross", "add", "import", "anagram", "synonyms"};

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
    if (std::find(std::begin(kCommands), std::end(kCommands), o.command) == std::end(kCommands))
        throw UsageError{"неизвестная команда «" + o.command + "»"};

    // The command's arguments, from argv[2] on: getopt_long takes argv[0] as the program.
    char **args = argv + 1;
    const int count = argc - 1;
    opterr = 0; // the messages are ours, in Russian
    optind = 1;
    for (;;) {
        int index = -1;
        const int id = getopt_long(count, args, ":h", kOptions, &index);
        if (id == -1)
            break;
        if (id == '?') {
            if (optopt != 0 && optopt != '?' && optopt >= 256)
                throw UsageError{"параметр " + nameOf(optopt) + " пишется без значения"};
            const std::string given = optopt != 0 && optopt < 256
                                          ? "-" + std::string(1, static_cast<char>(optopt))
                                          : std::string(args[optind - 1]);
            throw UsageError{"неизвестный параметр «" + given + "»"};
        }
        if (id == ':')
            throw UsageError{valueNeeded(optopt, o.command)};
        if (id == optHelp || id == 'h' || id == optVersion) {
            o.command = id == optVersion ? "--version" : "--help";
            return o;
        }
        if (!belongsTo(id, o.command))
            throw UsageError{"параметр " + nameOf(id) + " не для команды " + o.command};
        const std::string_view value = optarg ? optarg : "";
        const bool make = o.command == "make";
        switch (id) {
        case optDict:
            o.dict = std::string(value);
            break;
        case optFull:
            o.full = true;
            break;
        case optAnagram:
        case optExact:
            if (o.filter || o.least || o.most)
                throw UsageError{"можно выбрать только один из --anagram, --min, --max, --exact "
                                 "(--min и --max вместе задают диапазон)"};
            o.filter =
                id == optAnagram ? pelorin::WordFilter::Anagram : pelorin::WordFilter::AmountTo;
            if (id == optExact)
                o.n = parseNumber("--exact", value, 3, 15);
            break;
        case optMin:
        case optMax: {
            if (o.filter)
                throw UsageError{"можно выбрать только один из --anagram, --min, --max, --exact "
                                 "(--min и --max вместе задают диапазон)"};
            const std::int32_t n = o.command == "anagram" ? parseNumber("--min", value, 1, 64)
                                   : make                 ? parseNumber(nameOf(id), value, 3, 15)
                                                          : parseNumber(nameOf(id), value, 1, 255);
            if (o.command == "anagram")
                o.minLength = n;
            else
                (id == optMin ? o.least : o.most) = n;
            break;
        }
        case optWith:
            o.with = std::string(value);
            break;
        case optWithout:
            o.without = std::string(value);
            break;
        case optSort:
            if (value == "alpha")
                o.sort = Options::Sort::Alphabet;
            else if (value == "length")
                o.sort = Options::Sort::Length;
            else if (value == "freq")
                o.sort = Options::Sort::Commonness;
            else
                throw UsageError{"для --sort нужен порядок alpha, length или freq, а не «" +
                                 std::string(value) + "»"};
            break;
        case optCommon:
            o.common = true;
            break;
        case optWords:
            o.maxWords = parseNumber("--words", value, 1, 16);
            break;
        default:
            break;
        }
    }
    for (int i = optind; i < count; ++i)
        o.words.emplace_back(args[i]);
    if (o.dict && o.full)
        throw UsageError{"--dict и --full вместе не задают один словарь"};
    if (o.least && o.most && *o.least > *o.most)
        throw UsageError{"--min " + std::to_string(*o.least) + " больше, чем --max " +
                         std::to_string(*o.most)};
    if (o.command == "add" || o.command == "import") {
        if (o.words.empty())
            throw UsageError{o.command == "add" ? "для add нужно хотя бы одно слово"
                                                : "для import нужен хотя бы один файл со списком"};
    } else if (o.words.size() != 1) {
        throw UsageError{o.command == "make" ? "для make нужно ровно одно исходное слово"
                         : o.command == "cross" ? "для cross нужен ровно один шаблон"
                         : o.command == "anagram" ? "для anagram нужно ровно одно исходное слово"
                                                  : "для synonyms нужно ровно одно слово"};
    }
    return o;
}

// Says on standard error when the dictionary looks like another encoding; it is read as
// code page 1251 all the same, so the results do not change.
void warnAboutEncoding(const std::string &dict, std::string_view head) {
    const pelorin::textfile::Encoding e = pelorin::textfile::GuessEncoding(head);
    if (e == pelorin::textfile::Encoding::Cp1251)
        return;
    std::fprintf(stderr,
                 "pelorin-cli: предупреждение: словарь %s похож на текст в кодировке %s, а "
                 "читается как Windows-1251\n",
                 dict.c_str(), e == pelorin::textfile::Encoding::Utf8 ? "UTF-8" : "UTF-16");
}

// Says on standard error when the dictionary breaks its lines with LF alone: it reads as one
// long line, so nothing is found in it.
void warnAboutLineEnds(const std::string &dict, std::string_view head) {
    if (!pelorin::textfile::breaksLinesWithLfOnly(head))
        return;
    std::fprintf(stderr,
                 "pelorin-cli: предупреждение: в словаре %s строки разделены LF без CR, а словарь "
                 "читается по строкам CR LF, поэтому в нём ничего не найдётся; исправить: "
                 "sed -i 's/$/\\r/' %s\n",
                 dict.c_str(), dict.c_str());
}

// The error's file (the dictionary when the error names none; «» for an empty name), its
// cause in words and what became of the command's change, if it makes one.
int fail(const std::string &dict, const pelorin::InOutError &e, const char *outcome = nullptr) {
    const std::string file = e.file().empty() ? dict : e.file().string();
    std::string cause = e.causeInWords();
    if (outcome && e.code() != pelorin::InOutError::kLockViolation)
        cause += std::string("; ") + outcome; // the busy text says it already
    std::fprintf(stderr, "pelorin-cli: %s: %s\n", file.empty() ? "«»" : file.c_str(),
                 cause.c_str());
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
    } else if (o.full) {
        file = pelorin::cli::InstalledFullList(places).string();
        if (file.empty())
            throw DictionaryError{"не найден список Words-full.txt, установленный с программой"};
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
            file +
            ": это словарь, установленный с программой, он только для чтения\n"
            "pelorin-cli: укажите свой словарь (--dict ФАЙЛ) или один раз запустите "
            "программу из меню (pelorin-start): она положит копию словаря в " +
            own + ", и pelorin-cli будет брать её"};
    }
    return file;
}

// Reads the dictionary as the program reads it at start-up, for a command that adds words
// to it (or, without `list`, only its first bytes, for a writer that reads it again under
// the lock, AddWordsToDictionaryFile), and makes sure send.txt exists beside it. False,
// after the message, when the dictionary cannot be read.
bool openForAdding(const std::string &file, pelorin::Dictionary &dict, bool list = true) {
    dict.wordsFile = file;
    dict.sendFile = dict.wordsFile.parent_path() / "send.txt";
    std::string head;
    try {
        if (list) {
            pelorin::ReadDictionary(dict);
            head = std::string(std::string_view(dict.DictWords.bytes()).substr(0, 1 << 16));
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
    warnAboutLineEnds(file, head);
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

// How common the words are, from the file beside the installed lists; only for the
// commands that ask for it.
pelorin::Commonness readCommonness() {
    const std::filesystem::path file =
        pelorin::CommonnessFileBeside(placesOfThisProcess().installedDefault);
    try {
        return pelorin::Commonness::read(file);
    } catch (const pelorin::InOutError &e) {
        throw DictionaryError{"нет данных о том, насколько слова употребительны (" + file.string() +
                              ": " + e.causeInWords() +
                              "); --sort freq и --common без них не работают"};
    }
}

// A search of make or cross: the words as the scan finds them, written at once, or, for an
// order or a choice by commonness, gathered first. Warnings about the file come after.
template <typename Scan> int runSearch(const Options &o, const std::string &dictFile, Scan &&scan) {
    const bool gather = o.sort != Options::Sort::Alphabet || o.common;
    pelorin::Commonness commonness;
    if (o.sort == Options::Sort::Commonness || o.common)
        commonness = readCommonness();
    WordOutput out;
    pelorin::WordList found(1);
    const pelorin::cli::WordSink sink = [&](std::string_view w) {
        if (!gather)
            out.add(w);
        else if (!o.common || commonness.count(w) > 0)
            found.append(w);
    };
    pelorin::cli::ScanInfo info;
    try {
        info = scan(sink);
    } catch (const pelorin::InOutError &e) {
        return fail(dictFile, e);
    }
    if (gather) {
        std::vector<std::int32_t> slots;
        for (std::int32_t i = 1; i <= found.highestIndex(); ++i)
            slots.push_back(i);
        if (o.sort == Options::Sort::Length)
            pelorin::OrderLongestFirst(found, slots);
        else if (o.sort == Options::Sort::Commonness)
            commonness.orderCommonestFirst(found, slots);
        for (const std::int32_t i : slots)
            out.add(found[static_cast<std::size_t>(i)]);
    }
    out.flush();
    warnAboutEncoding(dictFile, info.head);
    warnAboutLineEnds(dictFile, info.head);
    return 0;
}

// The pattern is read in its own syntax (sets, classes) before any file is touched; a
// malformed one names its place.
int runCross(const Options &o) {
    const pelorin::ParsedPattern pattern = pelorin::ParsePattern(o.words[0]);
    if (pattern.error)
        throw UsageError{"шаблон «" + o.words[0] + "», знак " +
                         std::to_string(pattern.error->place) + ": " + pattern.error->message};
    pelorin::WordConditions conditions;
    if (o.least)
        conditions.least = static_cast<std::size_t>(*o.least);
    if (o.most)
        conditions.most = static_cast<std::size_t>(*o.most);
    conditions.letters.with = toWord(o.with);
    conditions.letters.without = toWord(o.without);
    const std::string dictFile = chooseDictionary(o, false);
    return runSearch(o, dictFile, [&](const pelorin::cli::WordSink &sink) {
        return pelorin::cli::CrossWordsFromFile(dictFile, pattern.units, conditions, sink);
    });
}

// Every set of up to --words words that uses all letters of the source, one set a line,
// its words upper-cased and separated by a blank.
int runAnagram(const Options &o) {
    const std::string source = toWord(o.words[0]);
    const std::string dictFile = chooseDictionary(o, false);
    pelorin::AnagramSearch search(source, static_cast<std::size_t>(o.maxWords),
                                  static_cast<std::size_t>(o.minLength));
    pelorin::cli::ScanInfo info;
    try {
        info = pelorin::cli::OfferWordsFromFile(dictFile, search);
    } catch (const pelorin::InOutError &e) {
        return fail(dictFile, e);
    }
    std::string line;
    std::string buffer;
    search.run([&](const std::vector<std::string_view> &set) {
        for (std::size_t k = 0; k < set.size(); ++k) {
            if (k > 0)
                buffer += ' ';
            pelorin::cli::AppendUpperUtf8(buffer, set[k]);
        }
        buffer += '\n';
        if (buffer.size() >= (1 << 16)) {
            writeOut(buffer);
            buffer.clear();
        }
    });
    writeOut(buffer);
    warnAboutEncoding(dictFile, info.head);
    warnAboutLineEnds(dictFile, info.head);
    return 0;
}

// The word's meanings in the system's thesaurus, one a line: the thesaurus's label, a colon
// and the synonyms, separated by commas.
int runSynonyms(const Options &o) {
    const auto thesaurus = pelorin::FindThesaurus();
    if (!thesaurus)
        throw DictionaryError{"тезаурус не найден в /usr/share/mythes; установите пакет mythes-ru"};
    std::optional<std::vector<pelorin::Meaning>> meanings;
    try {
        meanings = pelorin::LookUpSynonyms(*thesaurus, o.words[0]);
    } catch (const pelorin::InOutError &e) {
        return fail(thesaurus->index.string(), e);
    }
    if (!meanings || meanings->empty()) {
        std::fprintf(stderr, "pelorin-cli: в тезаурусе нет слова «%s»\n", o.words[0].c_str());
        return 0;
    }
    std::string text;
    for (const pelorin::Meaning &m : *meanings) {
        text += m.label + ":";
        for (std::size_t k = 0; k < m.synonyms.size(); ++k)
            text += (k == 0 ? " " : ", ") + m.synonyms[k];
        text += '\n';
    }
    writeOut(text);
    return 0;
}

int runCommand(const Options &o) {
    if (o.command == "--help" || o.command == "--version") {
        writeOut(o.command == "--help" ? kUsage : kVersion);
        return 0;
    }
    if (o.command == "import")
        return runImport(o);
    if (o.command == "cross")
        return runCross(o);
    if (o.command == "anagram")
        return runAnagram(o);
    if (o.command == "synonyms")
        return runSynonyms(o);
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
    if (o.command == "make")
        return runSearch(o, dictFile, [&](const pelorin::cli::WordSink &sink) {
            pelorin::FilterLengths lengths =
                pelorin::LengthsOfFilter(o.filter.value_or(pelorin::WordFilter::AllWords), o.n,
                                         static_cast<std::int32_t>(words[0].size()));
            if (o.least)
                lengths.least = static_cast<std::size_t>(*o.least);
            if (o.most)
                lengths.most = static_cast<std::size_t>(*o.most);
            return pelorin::cli::MakeWordsFromFile(dictFile, words[0], lengths, sink);
        });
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
