#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// pelorin-cli history: the games of Pelorin.db as a table or as CSV.
namespace pelorin::cli {

struct HistoryRequest {
    bool csv = false;
    std::string since;                       // YYYY-MM-DD, empty for all games
    std::optional<std::filesystem::path> db; // --db, else looked for (HistoryPlaces)
};

// A command line that this command cannot take: the message, for standard error.
struct HistoryUsageError {
    std::string message;
};

// The arguments after "history": --csv, --since DATE, --db FILE (also with "="). Throws
// HistoryUsageError.
HistoryRequest ParseHistoryArguments(const std::vector<std::string> &args);

// Where the history is looked for: Pelorin.db in the current folder, then in the data folder
// of the menu entry ($XDG_DATA_HOME/pelorin, by default ~/.local/share/pelorin) when there
// is a home.
std::vector<std::filesystem::path> HistoryPlacesFor(const char *xdgDataHome, const char *home);

struct HistoryOutput {
    int status = 0;
    std::string out; // for standard output
    std::string err; // for standard error, each line ending with '\n'
};

// Runs the command on the first of `places` that exists (or on request.db): the games, oldest
// first, as a table or CSV (a header line, then one line per game, fields quoted where they
// need it). No history, or none since the date: status 0, nothing on standard output, a line
// on standard error. A history that cannot be read: status 1 and the file and cause.
HistoryOutput RunHistory(const HistoryRequest &request,
                         const std::vector<std::filesystem::path> &places);

} // namespace pelorin::cli
