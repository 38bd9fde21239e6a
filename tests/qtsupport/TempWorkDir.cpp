// Linked into every QtTest program (pelorin_add_qtest): before main() runs, the program
// gets a fresh temporary directory as its current directory and as the home of Qt's
// per-user settings (the file dialog remembers its state there), so no test sees another
// program's files or touches the user's. The directory is removed when the program ends.
// Without a QT_QPA_PLATFORM of its own, a program started by hand runs offscreen too.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class TempWorkDir {
public:
    TempWorkDir() {
        m_home = std::filesystem::current_path();
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "pelorin-qtest-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        m_dir = tmpl;
        std::filesystem::create_directory(m_dir / ".config");
        std::filesystem::create_directory(m_dir / ".local");
        std::filesystem::current_path(m_dir);
        ::setenv("XDG_CONFIG_HOME", (m_dir / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_dir / ".local").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    ~TempWorkDir() {
        std::error_code ec;
        std::filesystem::current_path(m_home, ec);
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    TempWorkDir(const TempWorkDir &) = delete;
    TempWorkDir &operator=(const TempWorkDir &) = delete;

private:
    std::filesystem::path m_home, m_dir;
};

const TempWorkDir g_workDir;

} // namespace
