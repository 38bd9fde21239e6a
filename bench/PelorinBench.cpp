// pelorin-bench: timings of the dictionary load, the word-making search, the crossword
// search and the insertion walk of an added word on real word lists, each next to its
// yardstick (reading the bytes, the literal algorithms), whole pelorin-cli runs next to
// `wc -l` and `cp` + `sync` of the same file, and a summary that sets them against the program's
// speed targets.
//
//   pelorin-bench [--words FILE] [--forms FILE] [Google Benchmark options]
//
// --words is a dictionary (default: the built default Words.txt), --forms the big list of
// word forms (default: the built forms list). Both are read as the program reads its
// dictionary: code page 1251, CR LF lines.
#include "crossword/CrosswordSearch.h"
#include "dictionary/Dictionary.h"
#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/InOutError.h"
#include "platform/TextFile.h"
#include "tests/reference/Literal.h"
#include "wordmaking/ComposeWords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace pelorin;

// Sources and patterns as the user types them; converted to code page 1251 at start.
const std::vector<std::string> kSources = {"электростанция", "программирование", "колесо",
                                           "абракадабра"};
const std::vector<std::string> kTypicalPatterns = {"к*со", "п?и*", "?????"};
const std::vector<std::string> kHardPatterns = {"*а*а*а*а*а*а*а*б", "????????????????",
                                                "*?*?*?*?*?*?*?*?", "****************",
                                                "а*б*в*г*д*е*ж*з*"};
const std::vector<std::string> kLiteralPatterns = {"к*со", "п?и*"};
// Words added to the list: near its start, in its middle, after its end, one with Ё.
const std::vector<std::string> kAddedWords = {"абажурчик", "молоковоз", "ящурность", "ёжиковый"};

std::string cp(const std::string &utf8) {
    auto bytes = cp1251::fromUtf8(utf8);
    if (!bytes)
        throw std::runtime_error("not representable in code page 1251: " + utf8);
    return *bytes;
}

struct ListSource {
    std::string tag; // "words" or "forms", part of every benchmark name
    std::string path;
};

// A dictionary loaded the way start-up loads it, kept for all benchmarks of its list.
class LoadedList {
public:
    explicit LoadedList(ListSource source) : m_source(std::move(source)) {}

    const ListSource &source() const { return m_source; }

    // The loaded dictionary, or nothing after a load error (then `error` says why).
    const Dictionary *get(std::string &error) {
        if (!m_tried) {
            m_tried = true;
            try {
                auto d = std::make_unique<Dictionary>();
                d->wordsFile = m_source.path;
                ReadDictionary(*d);
                m_dict = std::move(d);
            } catch (const std::exception &e) {
                m_error = m_source.path + ": " + e.what();
            }
        }
        error = m_error;
        return m_dict.get();
    }

private:
    ListSource m_source;
    bool m_tried = false;
    std::unique_ptr<Dictionary> m_dict;
    std::string m_error;
};

std::vector<std::unique_ptr<LoadedList>> g_lists;

const Dictionary *dictionaryOr(benchmark::State &state, LoadedList &list) {
    std::string error;
    const Dictionary *d = list.get(error);
    if (!d)
        state.SkipWithError(error.c_str());
    return d;
}

// --- Load ---

void benchReadBytes(benchmark::State &state, const ListSource &src) {
    std::size_t bytes = 0;
    try {
        for (auto _ : state) {
            std::string b = textfile::readBytes(src.path);
            bytes = b.size();
            benchmark::DoNotOptimize(b.data());
        }
    } catch (const InOutError &e) {
        state.SkipWithError((src.path + ": " + e.what()).c_str());
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void benchCountAndLoad(benchmark::State &state, const ListSource &src) {
    std::size_t bytes = 0;
    std::int32_t lines = 0;
    try {
        for (auto _ : state) {
            Dictionary d;
            d.wordsFile = src.path;
            ReadDictionary(d);
            lines = d.DictLineCount - 1;
            bytes = d.DictWords.bytes().size();
            benchmark::DoNotOptimize(d.DictWords.spans().data());
        }
    } catch (const InOutError &e) {
        state.SkipWithError((src.path + ": " + e.what()).c_str());
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["lines"] = lines;
}

// --- Word making ---

void benchIndexBuild(benchmark::State &state, LoadedList &list) {
    const Dictionary *d = dictionaryOr(state, list);
    if (!d)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<WordList>(d->DictWords); // a copy carries no index
        state.ResumeTiming();
        benchmark::DoNotOptimize(fresh->index().masks.data());
        state.PauseTiming(); // freeing the copy is no part of the build
        fresh.reset();
        state.ResumeTiming();
    }
}

bool sameResult(const ComposeResult &a, const ComposeResult &b) {
    if (a.FoundCount != b.FoundCount || a.SourceLength != b.SourceLength ||
        a.FoundWords.size() != b.FoundWords.size())
        return false;
    for (std::size_t i = 0; i < a.FoundWords.size(); ++i)
        if (a.FoundWords[i] != b.FoundWords[i])
            return false;
    return true;
}

// The literal result of each (list, source), computed once: it checks the fast result
// before the fast one is timed.
std::map<std::pair<std::string, std::string>, ComposeResult> g_literalCompose;

const ComposeResult &literalCompose(const std::string &tag, const WordList &words,
                                    const std::string &source, LetterRules rules) {
    auto key = std::make_pair(tag + (rules.yoAsE ? "/yo" : ""), source);
    auto it = g_literalCompose.find(key);
    if (it == g_literalCompose.end()) {
        ComposeResult r;
        literal::ComposeWords(source, words, r, rules);
        it = g_literalCompose.emplace(std::move(key), std::move(r)).first;
    }
    return it->second;
}

void benchComposeFast(benchmark::State &state, LoadedList &list, const std::string &source,
                      LetterRules rules) {
    const Dictionary *d = dictionaryOr(state, list);
    if (!d)
        return;
    d->DictWords.index(); // built once, as after the first search of a run
    ComposeResult result;
    ComposeWords(source, d->DictWords, result, rules);
    if (!sameResult(result, literalCompose(list.source().tag, d->DictWords, source, rules))) {
        state.SkipWithError("the fast result differs from the literal one");
        return;
    }
    for (auto _ : state) {
        ComposeWords(source, d->DictWords, result, rules);
        benchmark::DoNotOptimize(result.FoundCount);
    }
    state.counters["found"] = result.FoundCount;
}

void benchComposeLiteral(benchmark::State &state, LoadedList &list, const std::string &source) {
    const Dictionary *d = dictionaryOr(state, list);
    if (!d)
        return;
    ComposeResult result;
    for (auto _ : state) {
        literal::ComposeWords(source, d->DictWords, result);
        benchmark::DoNotOptimize(result.FoundCount);
    }
    state.counters["found"] = result.FoundCount;
}

// --- Crossword ---

bool sameWords(const WordList &a, const WordList &b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void benchCrosswordFast(benchmark::State &state, LoadedList &list, const std::string &pattern,
                        bool checkAgainstLiteral, LetterRules rules) {
    const Dictionary *d = dictionaryOr(state, list);
    if (!d)
        return;
    WordList found = CrosswordSearch(d->DictWords, d->DictLineCount, pattern, {}, rules);
    if (checkAgainstLiteral &&
        !sameWords(found,
                   literal::CrosswordSearch(d->DictWords, d->DictLineCount, pattern, {}, rules))) {
        state.SkipWithError("the fast result differs from the literal one");
        return;
    }
    for (auto _ : state) {
        found = CrosswordSearch(d->DictWords, d->DictLineCount, pattern, {}, rules);
        benchmark::DoNotOptimize(found.size());
    }
    state.counters["found"] = static_cast<double>(found.size() - 1);
}

void benchCrosswordLiteral(benchmark::State &state, LoadedList &list, const std::string &pattern) {
    const Dictionary *d = dictionaryOr(state, list);
    if (!d)
        return;
    WordList found;
    for (auto _ : state) {
        found = literal::CrosswordSearch(d->DictWords, d->DictLineCount, pattern);
        benchmark::DoNotOptimize(found.size());
    }
    state.counters["found"] = static_cast<double>(found.size() - 1);
}

// --- Adding a word ---

void benchInsertionFast(benchmark::State &state, LoadedList &list, const std::string &word) {
    const Dictionary *d = dictionaryOr(state, list);
    if (!d)
        return;
    const std::string w = charcase::toUpper(word);
    // The add's own walk, which also looks for an entry equal to the word.
    const std::size_t end = d->DictWords.size();
    std::size_t slot = PlaceOfWord(d->DictWords, end, w).slot;
    if (slot != literal::InsertionSlot(d->DictWords, w)) {
        state.SkipWithError("the fast walk stops at another slot than the literal one");
        return;
    }
    for (auto _ : state) {
        slot = PlaceOfWord(d->DictWords, end, w).slot;
        benchmark::DoNotOptimize(slot);
    }
    state.counters["slot"] = static_cast<double>(slot);
}

void benchInsertionLiteral(benchmark::State &state, LoadedList &list, const std::string &word) {
    const Dictionary *d = dictionaryOr(state, list);
    if (!d)
        return;
    const std::string w = charcase::toUpper(word);
    std::size_t slot = 0;
    for (auto _ : state) {
        slot = literal::InsertionSlot(d->DictWords, w);
        benchmark::DoNotOptimize(slot);
    }
    state.counters["slot"] = static_cast<double>(slot);
}

// --- Whole processes ---

// The folder of this program, where pelorin-cli lies beside it.
std::filesystem::path programFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : self.parent_path();
}

// Runs a command (found on PATH unless it has a folder) with its output thrown away and
// returns its exit status, -1 when it could not be started.
int runCommand(const std::vector<std::string> &args) {
    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ProcessRun {
    std::vector<std::string> args;
    // Run before each timed run, untimed (a fresh copy of the list for pelorin-cli add).
    std::vector<std::string> prepare;
};

void benchProcess(benchmark::State &state, const ProcessRun &run) {
    for (auto _ : state) {
        if (!run.prepare.empty()) {
            state.PauseTiming();
            if (runCommand(run.prepare) != 0) {
                state.SkipWithError("the preparing command failed");
                return;
            }
            state.ResumeTiming();
        }
        const auto started = std::chrono::steady_clock::now();
        const int status = runCommand(run.args);
        const auto took = std::chrono::steady_clock::now() - started;
        if (status != 0) {
            state.SkipWithError((run.args.front() + " failed").c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
}

// --- Registration and summary ---

struct Names {
    std::string readBytes, countAndLoad, indexBuild;
    std::vector<std::string> composeFast, composeLiteral; // per source
    std::vector<std::string> crossTypical, crossHard, crossLiteral;
    std::vector<std::string> other;               // in no summary
    std::vector<std::string> addFast, addLiteral; // per added word
    // Whole processes: pelorin-cli against its yardstick (`wc -l` for the searches, `cp` + `sync`
    // of the file for adding a word).
    std::string wc, cp;
    std::vector<std::pair<std::string, std::string>> cliSearches; // (benchmark, label)
    std::string cliAdd;
};

std::string g_scratch; // a folder for the copies that pelorin-cli add changes

std::map<std::string, Names> g_names; // per list tag

// One benchmark on `list`, in milliseconds, its name kept in `names`.
template <typename Bench, typename... Args>
benchmark::internal::Benchmark *onList(LoadedList &list, std::vector<std::string> &names,
                                       std::string name, Bench bench, Args... args) {
    names.push_back(std::move(name));
    return benchmark::RegisterBenchmark(names.back().c_str(), bench, std::ref(list), args...)
        ->Unit(benchmark::kMillisecond);
}

// Reading the list's file, and building its index.
void registerLoading(LoadedList &list, const ListSource &src, Names &n) {
    n.readBytes = "Load/ReadBytes/" + src.tag;
    n.countAndLoad = "Load/CountAndLoad/" + src.tag;
    benchmark::RegisterBenchmark(n.readBytes.c_str(), benchReadBytes, src)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(n.countAndLoad.c_str(), benchCountAndLoad, src)
        ->Unit(benchmark::kMillisecond);
    n.indexBuild = "Compose/IndexBuild/" + src.tag;
    benchmark::RegisterBenchmark(n.indexBuild.c_str(), benchIndexBuild, std::ref(list))
        ->Unit(benchmark::kMillisecond);
}

// Word making, the crossword search and finding a new word's place, each fast and literal.
void registerSearches(LoadedList &list, const std::string &tag, Names &n) {
    for (const auto &s : kSources)
        onList(list, n.composeFast, "Compose/Fast" + tag + s, benchComposeFast, cp(s),
               LetterRules{});
    // The same with Ё and Е as one letter (timed, checked, not in the summary).
    for (const auto &s : kSources)
        onList(list, n.other, "Compose/FastYoAsE" + tag + s, benchComposeFast, cp(s),
               LetterRules{true});
    for (const auto &s : kSources)
        onList(list, n.composeLiteral, "Compose/Literal" + tag + s, benchComposeLiteral, cp(s));

    for (const auto &p : kTypicalPatterns)
        onList(list, n.crossTypical, "Crossword/Fast" + tag + p, benchCrosswordFast, cp(p), true,
               LetterRules{});
    for (const auto &p : kTypicalPatterns)
        onList(list, n.other, "Crossword/FastYoAsE" + tag + p, benchCrosswordFast, cp(p), true,
               LetterRules{true});
    for (const auto &p : kHardPatterns)
        onList(list, n.crossHard, "Crossword/Fast" + tag + p, benchCrosswordFast, cp(p), false,
               LetterRules{});
    for (const auto &w : kAddedWords)
        onList(list, n.addFast, "Add/InsertionWalk/Fast" + tag + w, benchInsertionFast, cp(w));
    for (const auto &w : kAddedWords)
        onList(list, n.addLiteral, "Add/InsertionWalk/Literal" + tag + w, benchInsertionLiteral,
               cp(w))
            ->Iterations(3);
}

// Whole runs of pelorin-cli beside `wc -l` and `cp` + `sync` on the same file, one after the other
// in the same run.
void registerProcesses(const ListSource &src, Names &n) {
    const std::string cli = (programFolder() / "pelorin-cli").string();
    auto process = [](const std::string &name, ProcessRun run) {
        benchmark::RegisterBenchmark(name.c_str(), benchProcess, std::move(run))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(0.5);
    };
    n.wc = "Process/wc -l/" + src.tag;
    process(n.wc, {{"wc", "-l", src.path}, {}});
    const std::vector<std::pair<std::string, std::vector<std::string>>> searches = {
        {"make электростанция", {"make", "электростанция"}},
        {"make колесо", {"make", "колесо"}},
        {"cross к*со", {"cross", "к*со"}},
        {"cross п?и*", {"cross", "п?и*"}},
        {"cross ?????", {"cross", "?????"}},
    };
    for (const auto &[label, args] : searches) {
        std::vector<std::string> command = {cli, args[0], "--dict", src.path, args[1]};
        n.cliSearches.emplace_back("Process/pelorin-cli " + label + "/" + src.tag, label);
        process(n.cliSearches.back().first, {command, {}});
    }
    const std::string copy = g_scratch + "/" + src.tag + "-Words.txt";
    // The floor of an add that reaches the disk: one copy of the file, flushed.
    n.cp = "Process/cp + sync/" + src.tag;
    const std::string other = copy + ".copy";
    process(n.cp, {{"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", src.path, other}, {}});
    // A word neither list holds (молоковоз is one of the forms, and a word already there is
    // skipped without a write).
    n.cliAdd = "Process/pelorin-cli add молоковозка/" + src.tag;
    process(n.cliAdd, {{cli, "add", "--dict", copy, "молоковозка"}, {"cp", src.path, copy}});
}

void registerAll() {
    for (auto &owned : g_lists) {
        LoadedList &list = *owned;
        const ListSource src = list.source();
        Names &n = g_names[src.tag];
        registerLoading(list, src, n);
        registerSearches(list, "/" + src.tag + "/", n);
        registerProcesses(src, n);
        // The recursive matcher retries the rest of the pattern for every run length, so
        // it is timed on a few plain patterns only, with a fixed small number of runs.
        for (const auto &p : kLiteralPatterns)
            onList(list, n.crossLiteral, "Crossword/Literal/" + src.tag + "/" + p,
                   benchCrosswordLiteral, cp(p))
                ->Iterations(3);
    }
}

// The console report, plus the milliseconds per iteration of every benchmark that ran.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred || r.iterations == 0)
                continue;
            const std::string &name = r.run_name.function_name;
            const double ms = r.real_accumulated_time * 1e3 / static_cast<double>(r.iterations);
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median")
                    m_medians[name] = ms;
            } else {
                m_ms[name] = ms;
            }
        }
    }

    std::optional<double> ms(const std::string &name) const {
        if (auto it = m_medians.find(name); it != m_medians.end())
            return it->second;
        if (auto it = m_ms.find(name); it != m_ms.end())
            return it->second;
        return std::nullopt;
    }

private:
    std::map<std::string, double> m_ms, m_medians;
};

// The text padded with blanks to `width` characters (UTF-8: continuation bytes take no room).
std::string padded(const std::string &utf8, std::size_t width) {
    const auto chars = static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    return chars < width ? utf8 + std::string(width - chars, ' ') : utf8;
}

void printSummary(const SummaryReporter &rep) {
    std::printf("\nSummary (milliseconds per run; targets in brackets)\n");
    auto verdict = [](bool ok) { return ok ? "ok" : "MISSED"; };
    for (const auto &[tag, n] : g_names) {
        std::printf("\n[%s]\n", tag.c_str());
        const auto bytes = rep.ms(n.readBytes), load = rep.ms(n.countAndLoad);
        if (bytes && load)
            std::printf("  load: count+load %.2f ms, bytes %.2f ms, ratio %.1fx [<= 10x] %s\n",
                        *load, *bytes, *load / *bytes, verdict(*load <= 10 * *bytes));
        if (const auto idx = rep.ms(n.indexBuild))
            std::printf("  word making: index build %.2f ms (once per load)\n", *idx);
        for (std::size_t i = 0; i < kSources.size(); ++i) {
            const auto fast = rep.ms(n.composeFast[i]), lit = rep.ms(n.composeLiteral[i]);
            if (!fast)
                continue;
            std::printf("  word making %s %8.3f ms [<= 2 ms] %s", padded(kSources[i], 18).c_str(),
                        *fast, verdict(*fast <= 2.0));
            if (lit)
                std::printf(", literal %8.2f ms, %6.1fx faster [>= 20x] %s", *lit, *lit / *fast,
                            verdict(*lit >= 20 * *fast));
            std::printf("\n");
        }
        double typical = 0;
        for (std::size_t i = 0; i < kTypicalPatterns.size(); ++i)
            if (const auto t = rep.ms(n.crossTypical[i])) {
                typical = std::max(typical, *t);
                std::printf("  crossword %s %8.3f ms [<= 5 ms] %s\n",
                            padded(kTypicalPatterns[i], 18).c_str(), *t, verdict(*t <= 5.0));
            }
        for (std::size_t i = 0; i < kHardPatterns.size(); ++i)
            if (const auto t = rep.ms(n.crossHard[i])) {
                std::printf("  crossword %s %8.3f ms", padded(kHardPatterns[i], 18).c_str(), *t);
                if (typical > 0)
                    std::printf(", %.1fx the slowest typical [<= 10x] %s", *t / typical,
                                verdict(*t <= 10 * typical));
                std::printf("\n");
            }
        for (std::size_t i = 0; i < kAddedWords.size(); ++i) {
            const auto fast = rep.ms(n.addFast[i]), lit = rep.ms(n.addLiteral[i]);
            if (!fast)
                continue;
            std::printf("  insertion walk %s %8.3f ms", padded(kAddedWords[i], 15).c_str(), *fast);
            if (lit)
                std::printf(", literal %8.2f ms, %6.1fx faster", *lit, *lit / *fast);
            std::printf("\n");
        }
        // The targets are set for the big list; on a small one starting the process is most
        // of the time.
        const bool bigList = tag == "forms";
        auto processVerdict = [&](bool ok) {
            return bigList ? verdict(ok) : "(target for the big list)";
        };
        if (const auto wc = rep.ms(n.wc)) {
            for (const auto &[name, label] : n.cliSearches)
                if (const auto t = rep.ms(name))
                    std::printf("  pelorin-cli %s %8.2f ms, wc -l %6.2f ms, %.1fx [<= 3x] %s\n",
                                padded(label, 22).c_str(), *t, *wc, *t / *wc,
                                label.rfind("cross ?", 0) == 0 ? "(no target)"
                                                               : processVerdict(*t <= 3 * *wc));
        }
        if (const auto cpMs = rep.ms(n.cp), add = rep.ms(n.cliAdd); cpMs && add)
            std::printf("  pelorin-cli %s %8.2f ms, cp + sync %6.2f ms, %.1fx [<= 2x] %s\n",
                        padded("add молоковозка", 22).c_str(), *add, *cpMs, *add / *cpMs,
                        processVerdict(*add <= 2 * *cpMs));
        for (std::size_t i = 0; i < kLiteralPatterns.size(); ++i) {
            const auto lit = rep.ms(n.crossLiteral[i]);
            const auto it =
                std::find(kTypicalPatterns.begin(), kTypicalPatterns.end(), kLiteralPatterns[i]);
            const auto fast =
                it == kTypicalPatterns.end()
                    ? std::nullopt
                    : rep.ms(
                          n.crossTypical[static_cast<std::size_t>(it - kTypicalPatterns.begin())]);
            if (lit && fast)
                std::printf("  crossword %s literal %8.2f ms, %.1fx the fast one\n",
                            padded(kLiteralPatterns[i], 18).c_str(), *lit, *lit / *fast);
        }
    }
}

// Takes "--NAME FILE" or "--NAME=FILE" out of the arguments.
bool takeOption(std::vector<char *> &args, const char *name, std::string &value) {
    const std::size_t len = std::strlen(name);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const char *a = args[i];
        if (std::strncmp(a, name, len) != 0)
            continue;
        if (a[len] == '=') {
            value = a + len + 1;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        if (a[len] == '\0') {
            if (i + 1 >= args.size())
                throw std::runtime_error(std::string(name) + " needs a file name");
            value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return true;
        }
    }
    return false;
}

bool consoleFormat(const std::vector<char *> &args) {
    for (std::size_t i = 1; i < args.size(); ++i)
        if (std::strncmp(args[i], "--benchmark_format=", 19) == 0 &&
            std::strcmp(args[i] + 19, "console") != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<char *> args(argv, argv + argc);
    std::string words = PELORIN_BENCH_WORDS, forms = PELORIN_BENCH_FORMS;
    try {
        while (takeOption(args, "--words", words)) {
        }
        while (takeOption(args, "--forms", forms)) {
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelorin-bench: %s\n", e.what());
        return 2;
    }
    for (std::size_t i = 1; i < args.size(); ++i)
        if (std::strcmp(args[i], "--help") == 0)
            std::printf("pelorin-bench [--words FILE] [--forms FILE] [options below]\n"
                        "  --words FILE  dictionary (default %s)\n"
                        "  --forms FILE  list of word forms (default %s)\n\n",
                        PELORIN_BENCH_WORDS, PELORIN_BENCH_FORMS);

    std::string scratch =
        (std::filesystem::temp_directory_path() / "pelorin-bench-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        std::fprintf(stderr, "pelorin-bench: cannot make a temporary folder\n");
        return 2;
    }
    g_scratch = scratch;
    g_lists.push_back(std::make_unique<LoadedList>(ListSource{"words", words}));
    g_lists.push_back(std::make_unique<LoadedList>(ListSource{"forms", forms}));
    try {
        registerAll();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelorin-bench: %s\n", e.what());
        return 2;
    }

    const bool console = consoleFormat(args);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 2;
    if (console) {
        // Counters inline ("found=…"): the tabular form repeats the header whenever the
        // set of counters changes.
        SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                       : benchmark::ConsoleReporter::OO_None);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printSummary(reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
    return 0;
}
