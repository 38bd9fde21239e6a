#pragma once

// Small helpers for tests that read and write files in the current (temporary) directory.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::test {

inline void writeFile(const std::filesystem::path &p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes `folder` one that everybody may write and only owners may delete from (as /tmp) and
// puts in it a link `name` to `target` owned by another user (uid 65534). Needs root.
// Returns whether the link could be given away.
inline bool foreignLinkInSharedFolder(const std::filesystem::path &target,
                                      const std::filesystem::path &folder,
                                      const std::filesystem::path &name) {
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 01777);
    const std::filesystem::path link = folder / name;
    std::filesystem::create_symlink(std::filesystem::absolute(target), link);
    return ::lchown(link.c_str(), 65534, 65534) == 0;
}

// Another user for tests that root runs: a process of `kOtherUser` in group `kSharedGroup`.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kSharedGroup = 65534;

// Runs `body` in a child process as user `uid` with only the group `gid` (root only), and
// returns the child's exit status: body's result, 97 when the user could not be taken on,
// 98 for an exception (its text on standard error).
int asUser(uid_t uid, gid_t gid, const std::function<int()> &body);

// UTF-8 source text to code page 1251 bytes (tests are written in UTF-8).
std::string cp(std::string_view utf8);

} // namespace pelorin::test
