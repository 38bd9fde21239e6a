// Linked into every QtTest program (pelorin_add_qtest): before main() runs, the program
// gets a fresh temporary directory as its current directory and as the home of Qt's
// per-user settings (the file dialog remembers its state there), so no test sees another
// program's files or touches the user's. The directory is removed when the program ends.
// Without a QT_QPA_PLATFORM of its own, a program started by hand runs offscreen too.
#include "tests/support/WorkDir.h"

#include <cstdlib>
#include <filesystem>

namespace {

class ProgramWorkDir {
public:
    ProgramWorkDir() {
        std::filesystem::create_directory(m_dir.path() / ".config");
        std::filesystem::create_directory(m_dir.path() / ".local");
        ::setenv("XDG_CONFIG_HOME", (m_dir.path() / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_dir.path() / ".local").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }

private:
    pelorin::test::WorkDir m_dir;
};

const ProgramWorkDir g_workDir;

} // namespace
