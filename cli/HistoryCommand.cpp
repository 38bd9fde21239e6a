/*
 * Turns the arguments of the history command into a request, looks for the game database and
 * renders its games as text. ParseHistoryArguments fills the request, HistoryPlacesFor lists the
 * candidate files, and RunHistory picks one, reads it through history::ReadGames and passes the
 * games to table() or csv(). Nothing here prints: RunHistory hands back both texts and the exit
 * status, and bad arguments leave as a HistoryUsageError, so the caller does the writing.
 */
#include "cli/HistoryCommand.h"

#include "history/GameHistory.h"
#include "history/GameStatistics.h"

#include <array>
#include <system_error>

namespace pelorin::cli {

namespace {

// Indexed by GameRecord::level, 0 to 2; table() checks the range before it looks here.
constexpr std::array<const char *, 3> kLevels = {"Лекго", "Средне", "Сложно"};

const char *outcomeInWords(history::GameEnd end) {
    switch (end) {
    case history::GameEnd::Won:
        return "победа";
    case history::GameEnd::Lost:
        return "поражение";
    case history::GameEnd::Draw:
        return "ничья";
    case history::GameEnd::GaveUp:
        return "сдался";
    }
    // Reached only by a value outside the enumerators. With no default label above, compilers can
    // warn when a new outcome has no case.
    return "";
}

// Text without a comma, quote or line break passes unchanged. Otherwise it is wrapped in quotes
// and each inner quote is doubled: a"b becomes "a""b".
std::string csvField(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    return quoted + '"';
}

std::string csv(const std::vector<history::GameRecord> &games) {
    // These names must keep the order in which the loop below joins the fields.
    std::string out = "started_at,ended_at,source,level,player_score,computer_score,hints,found,"
                      "possible,outcome,longest_found\n";
    for (const history::GameRecord &g : games) {
        // Only the free text goes through csvField. Level stays a number and the times stay whole,
        // unlike in table().
        out += csvField(g.startedAt) + ',' + csvField(g.endedAt) + ',' + csvField(g.source) + ',' +
               std::to_string(g.level) + ',' + std::to_string(g.playerScore) + ',' +
               std::to_string(g.computerScore) + ',' + std::to_string(g.hints) + ',' +
               std::to_string(g.found) + ',' + std::to_string(g.possible) + ',' +
               std::string(history::gameEndName(g.outcome)) + ',' + csvField(g.longestFound) + '\n';
    }
    return out;
}

// "2027-01-02T13:05:09Z" as "2027-01-02 13:05".
std::string shortTime(const std::string &iso) {
    // The cut below needs 10 + 1 + 5 = 16 characters; a shorter text is shown as it is, which also
    // keeps substr from throwing.
    if (iso.size() < 16)
        return iso;
    return iso.substr(0, 10) + ' ' + iso.substr(11, 5);
}

std::string table(const std::vector<history::GameRecord> &games) {
    std::vector<std::array<std::string, 7>> rows;
    rows.push_back({"Начало (UTC)", "Слово", "Уровень", "Счёт", "Подсказки", "Найдено", "Исход"});
    for (const history::GameRecord &g : games) {
        // A level without a name is shown as its number, so 7 prints as "7".
        const bool known = g.level >= 0 && g.level < static_cast<int>(kLevels.size());
        // The score cell puts the computer's points first, whereas csv() writes the player's
        // first.
        rows.push_back(
            {shortTime(g.startedAt), g.source,
             known ? kLevels[static_cast<std::size_t>(g.level)] : std::to_string(g.level),
             std::to_string(g.computerScore) + ':' + std::to_string(g.playerScore),
             std::to_string(g.hints), std::to_string(g.found) + " из " + std::to_string(g.possible),
             outcomeInWords(g.outcome)});
    }
    std::array<std::size_t, 7> widths{};
    // The title row is measured too, so no width is below any cell of its column and the
    // subtraction in the padding cannot wrap around.
    for (const auto &row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], history::utf8Length(row[i]));
    std::string out;
    for (const auto &row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // Pads to the column width plus a gap of two: a cell of length 3 in a column of 5 gets
            // 4 blanks. The last column gets none, so lines have no trailing padding.
            if (i + 1 < row.size())
                line.append(widths[i] - history::utf8Length(row[i]) + 2, ' ');
        }
        out += line + '\n';
    }
    return out;
}

} // namespace

HistoryRequest ParseHistoryArguments(const std::vector<std::string> &args) {
    HistoryRequest r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string name = a;
        std::optional<std::string> attached;
        // Splits at the first "=" only, so --db=a=b gives the value "a=b".
        if (const auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            name = a.substr(0, eq);
            attached = a.substr(eq + 1);
        }
        // Taking the next argument advances the loop's own i, so the value is not parsed again as
        // an option. It is taken even when it starts with "-".
        auto value = [&](const char *missing) {
            if (attached)
                return *attached;
            if (i + 1 >= args.size())
                throw HistoryUsageError{missing};
            return args[++i];
        };
        if (name == "--csv") {
            if (attached)
                throw HistoryUsageError{"параметр --csv пишется без значения"};
            r.csv = true;
        } else if (name == "--since") {
            r.since = value("после --since нужна дата ГГГГ-ММ-ДД");
            if (!history::isIsoDate(r.since))
                throw HistoryUsageError{"для --since нужна дата вида ГГГГ-ММ-ДД, а не «" + r.since +
                                        "»"};
        } else if (name == "--db") {
            r.db = value("после --db нужно имя файла");
        } else if (a.starts_with("-")) {
            throw HistoryUsageError{"неизвестный параметр «" + a + "»"};
        } else {
            throw HistoryUsageError{"history не принимает аргумент «" + a + "»"};
        }
    }
    return r;
}

std::vector<std::filesystem::path> HistoryPlacesFor(const char *xdgDataHome, const char *home) {
    std::vector<std::filesystem::path> places{"Pelorin.db"};
    // A relative XDG_DATA_HOME is passed over in favour of home; an absolute one means home is not
    // consulted.
    if (xdgDataHome && *xdgDataHome == '/')
        places.push_back(std::filesystem::path(xdgDataHome) / "pelorin" / "Pelorin.db");
    else if (home && *home)
        places.push_back(std::filesystem::path(home) / ".local/share/pelorin/Pelorin.db");
    return places;
}

HistoryOutput RunHistory(const HistoryRequest &request,
                         const std::vector<std::filesystem::path> &places) {
    HistoryOutput result;
    // A file named by --db skips the search and its existence test, so ReadGames is the first to
    // touch it.
    std::optional<std::filesystem::path> file = request.db;
    if (!file) {
        for (const auto &p : places) {
            std::error_code ec;
            // With the error_code overload, a place that cannot be examined counts as absent
            // instead of throwing, and the search goes on.
            if (std::filesystem::exists(p, ec)) {
                file = p;
                break;
            }
        }
    }
    if (!file) {
        std::string looked;
        for (const auto &p : places)
            looked += (looked.empty() ? "" : ", ") + std::string(p.is_relative() ? "./" : "") +
                      p.string();
        result.err = "pelorin-cli: история игр пуста: сыгранных игр нет (искали: " + looked + ")\n";
        return result;
    }
    std::vector<history::GameRecord> games;
    try {
        games = history::ReadGames(*file, request.since);
    } catch (const history::HistoryError &e) {
        result.status = 1;
        result.err = std::string("pelorin-cli: ") + e.what() + "\n";
        return result;
    }
    if (games.empty()) {
        result.err = request.since.empty()
                         ? "pelorin-cli: " + file->string() + ": сыгранных игр нет\n"
                         : "pelorin-cli: " + file->string() + ": с " + request.since +
                               " сыгранных игр нет\n";
        return result;
    }
    // Reached only with at least one game, so a CSV header is never output alone.
    result.out = request.csv ? csv(games) : table(games);
    return result;
}

} // namespace pelorin::cli
