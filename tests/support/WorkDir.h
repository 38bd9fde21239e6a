#pragma once

#include <filesystem>

namespace pelorin::test {

// Makes a fresh temporary directory the current one for its lifetime. At its end the
// previous current directory is current again, and the directory goes with all it holds
// (given back its owner's rights first, for a test that took them away).
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    // The directory, as the system names the current directory.
    const std::filesystem::path &path() const { return m_dir; }

private:
    std::filesystem::path m_previous, m_dir;
};

} // namespace pelorin::test
