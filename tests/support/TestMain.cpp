// Runs every test with a fresh temporary directory as the current directory, so that no
// test sees another's files or the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class TempDirListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override {
        m_home = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "pelorin-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        m_dir = tmpl;
        std::filesystem::current_path(m_dir);
    }
    void OnTestEnd(const testing::TestInfo &) override {
        std::filesystem::current_path(m_home);
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path m_home, m_dir;
};

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TempDirListener);
    return RUN_ALL_TESTS();
}
