#include "history/GameHistory.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>

namespace pelorin::history {

namespace {

faults::Hook g_hook = nullptr;

constexpr std::array<std::string_view, 4> kEndNames = {"won", "lost", "draw", "gave_up"};

// Each step brings the schema from its index to the next version; the whole list is the
// upgrade path from an empty file.
constexpr std::array<const char *, kSchemaVersion> kUpgrades = {
    // 0 → 1: the table of games.
    "CREATE TABLE games ("
    " id INTEGER PRIMARY KEY,"
    " started_at TEXT NOT NULL,"
    " ended_at TEXT NOT NULL,"
    " source TEXT NOT NULL,"
    " level INTEGER NOT NULL CHECK (level BETWEEN 0 AND 2),"
    " player_score INTEGER NOT NULL,"
    " computer_score INTEGER NOT NULL,"
    " hints INTEGER NOT NULL DEFAULT 0,"
    " found INTEGER NOT NULL,"
    " possible INTEGER NOT NULL,"
    " outcome TEXT NOT NULL CHECK (outcome IN ('won', 'lost', 'draw', 'gave_up')),"
    " longest_found TEXT NOT NULL DEFAULT '')",
    // 1 → 2: the games by their start, for --since and the chart.
    "CREATE INDEX games_started_at ON games (started_at)",
};

std::string causeOf(int code, sqlite3 *db) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "файл занят другой программой";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "файл повреждён или это не база данных";
    case SQLITE_FULL:
        return "диск заполнен";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "нет права записи в файл";
    case SQLITE_CANTOPEN:
        return "файл не открывается";
    case SQLITE_IOERR:
        return "ошибка ввода-вывода";
    default:
        break;
    }
    std::string text = "ошибка SQLite " + std::to_string(code);
    const char *detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (detail && *detail)
        text += std::string(" (") + detail + ")";
    return text;
}

// What another program's transaction causes: the attempt may be made again.
class BusyError : public HistoryError {
public:
    using HistoryError::HistoryError;
};

bool isBusy(int rc) {
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// One connection, closed when it goes.
class Connection {
public:
    Connection(const std::filesystem::path &file, bool forWriting, Options options) : m_file(file) {
        const int flags =
            forWriting ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        int rc = forWriting ? fault(faults::Step::Open) : SQLITE_OK;
        if (rc == SQLITE_OK)
            rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, options.busyTimeoutMs);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    [[noreturn]] void fail(int rc) const {
        if (isBusy(rc))
            throw BusyError(m_file, causeOf(rc, m_db));
        throw HistoryError(m_file, causeOf(rc, m_db));
    }

    // Like exec, for a step whose refusal by a busy file the write can do without.
    void execUnlessBusy(const char *sql) {
        if (const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
            rc != SQLITE_OK && !isBusy(rc))
            fail(rc);
    }

    int fault(faults::Step step) const { return g_hook ? g_hook(step) : SQLITE_OK; }

    void exec(const char *sql, faults::Step step) {
        int rc = fault(step);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    void exec(const char *sql) {
        if (const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            fail(rc);
    }

    sqlite3 *db() const { return m_db; }

private:
    std::filesystem::path m_file;
    sqlite3 *m_db = nullptr;
};

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(Connection &c, const char *sql) : m_c(c) {
        if (const int rc = sqlite3_prepare_v2(c.db(), sql, -1, &m_st, nullptr); rc != SQLITE_OK)
            c.fail(rc);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int i, std::string_view text) {
        // An empty text is a text, not NULL (which a null pointer would bind).
        check(sqlite3_bind_text(m_st, i, text.empty() ? "" : text.data(),
                                static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void bind(int i, std::int32_t value) { check(sqlite3_bind_int(m_st, i, value)); }
    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_c.fail(rc);
        return false;
    }
    std::string text(int i) const {
        const auto *p = sqlite3_column_text(m_st, i);
        return p ? std::string(reinterpret_cast<const char *>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(m_st, i)))
                 : std::string();
    }
    std::int32_t integer(int i) const { return sqlite3_column_int(m_st, i); }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            m_c.fail(rc);
    }
    Connection &m_c;
    sqlite3_stmt *m_st = nullptr;
};

// Inside the write transaction: brings the schema up to this program's version.
void upgrade(Connection &c) {
    const int version = [&c] {
        Statement query(c, "PRAGMA user_version");
        query.step();
        return query.integer(0);
    }();
    if (version >= kSchemaVersion)
        return;
    for (int v = version; v < kSchemaVersion; ++v)
        c.exec(kUpgrades[static_cast<std::size_t>(v)]);
    // PRAGMA takes no parameter; the value is this program's own constant.
    c.exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

bool digits(std::string_view s) {
    for (const char ch : s)
        if (ch < '0' || ch > '9')
            return false;
    return !s.empty();
}

} // namespace

std::string_view gameEndName(GameEnd end) noexcept {
    return kEndNames[static_cast<std::size_t>(end)];
}

std::optional<GameEnd> gameEndFromName(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kEndNames.size(); ++i)
        if (kEndNames[i] == name)
            return static_cast<GameEnd>(i);
    return std::nullopt;
}

HistoryError::HistoryError(const std::filesystem::path &file, const std::string &cause)
    : std::runtime_error(file.string() + ": " + cause), m_file(file) {}

std::filesystem::path historyFilePath() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path("Pelorin.db") : dir / "Pelorin.db";
}

std::string isoUtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

bool isIsoDate(std::string_view date) noexcept {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    if (!digits(date.substr(0, 4)) || !digits(date.substr(5, 2)) || !digits(date.substr(8, 2)))
        return false;
    const int year = std::stoi(std::string(date.substr(0, 4)));
    const int month = std::stoi(std::string(date.substr(5, 2)));
    const int day = std::stoi(std::string(date.substr(8, 2)));
    if (month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

namespace {

void appendOnce(const std::filesystem::path &file, const GameRecord &game, Options options) {
    Connection c(file, true, options);
    // WAL lets readers go on while a writer writes; it stays with the file once set. A file
    // another program holds busy may refuse the switch for now, which the write then meets.
    c.execUnlessBusy("PRAGMA journal_mode = WAL");
    // Immediate: the write lock first, so two programs never upgrade the schema at once.
    c.exec("BEGIN IMMEDIATE", faults::Step::Begin);
    try {
        upgrade(c);
        Statement insert(c, "INSERT INTO games (started_at, ended_at, source, level, "
                            "player_score, computer_score, hints, found, possible, outcome, "
                            "longest_found) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        insert.bind(1, game.startedAt);
        insert.bind(2, game.endedAt);
        insert.bind(3, game.source);
        insert.bind(4, game.level);
        insert.bind(5, game.playerScore);
        insert.bind(6, game.computerScore);
        insert.bind(7, game.hints);
        insert.bind(8, game.found);
        insert.bind(9, game.possible);
        insert.bind(10, gameEndName(game.outcome));
        insert.bind(11, game.longestFound);
        if (const int rc = c.fault(faults::Step::Insert); rc != SQLITE_OK)
            c.fail(rc);
        insert.step();
        c.exec("COMMIT", faults::Step::Commit);
    } catch (...) {
        // Nothing of this game stays; what was there before is untouched.
        sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

void AppendGame(const std::filesystem::path &file, const GameRecord &game, Options options) {
    // SQLite's busy handler does not cover every wait: two programs creating the file or
    // switching it to WAL at once may be refused at once. Such an attempt changed nothing
    // (its transaction was rolled back), so it is made again until the wait's time is up.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.busyTimeoutMs);
    for (;;) {
        try {
            appendOnce(file, game, options);
            return;
        } catch (const BusyError &) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<GameRecord> ReadGames(const std::filesystem::path &file, std::string_view since,
                                  Options options) {
    std::vector<GameRecord> games;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return games;
    Connection c(file, false, options);
    // A file that no game has been written to yet (another program is creating it) has no
    // table: an empty history.
    Statement probe(c,
                    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'games'");
    probe.step();
    if (probe.integer(0) == 0)
        return games;
    Statement select(c, "SELECT started_at, ended_at, source, level, player_score, "
                        "computer_score, hints, found, possible, outcome, longest_found "
                        "FROM games WHERE started_at >= ?1 ORDER BY id");
    select.bind(1, since);
    while (select.step()) {
        GameRecord g;
        g.startedAt = select.text(0);
        g.endedAt = select.text(1);
        g.source = select.text(2);
        g.level = select.integer(3);
        g.playerScore = select.integer(4);
        g.computerScore = select.integer(5);
        g.hints = select.integer(6);
        g.found = select.integer(7);
        g.possible = select.integer(8);
        g.outcome = gameEndFromName(select.text(9)).value_or(GameEnd::Draw);
        g.longestFound = select.text(10);
        games.push_back(std::move(g));
    }
    return games;
}

namespace faults {
void setHook(Hook hook) {
    g_hook = hook;
}
} // namespace faults

} // namespace pelorin::history
