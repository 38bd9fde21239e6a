// Runs every test with a fresh temporary directory as the current directory, so that no
// test sees another's files or the user's.
#include "tests/support/WorkDir.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class TempDirListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { m_dir.emplace(); }
    void OnTestEnd(const testing::TestInfo &) override { m_dir.reset(); }
    std::optional<pelorin::test::WorkDir> m_dir;
};

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TempDirListener);
    return RUN_ALL_TESTS();
}
