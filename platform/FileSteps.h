#pragma once

#include "platform/TextFile.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// The steps that the file layer's writers are made of (platform/TextFile.cpp,
// platform/WriteLock.cpp). Each returns 0 or an errno value; each step that can fail on a
// real disk goes through the test's fault hook first.
namespace pelorin::textfile::detail {

// The fault that the test's hook puts into this step, or 0.
int injected(faults::Step step, const std::filesystem::path &file);

std::filesystem::path folderOf(const std::filesystem::path &file);

// The hidden name of the temporaries of `file`, without the six characters mkstemp adds.
std::string temporaryPrefix(const std::filesystem::path &file);
// The characters mkstemp puts in place of XXXXXX.
bool isTemporarySuffix(std::string_view s);

// Follows the links of `name` (after resolve), in every part of the path, under the rule of
// realFile; sets err on a refused link or a loop.
std::filesystem::path followLinks(const std::filesystem::path &name, int &err);

// The file a reader of `real` (a real file, followLinks) reads: `real` itself, or, when the
// record of a change cut short in its folder names it, the file that the next writer's
// repair will leave in its place (the old file kept, or the change's new one); nothing when
// that repair leaves no file there.
std::optional<std::filesystem::path> settledFile(const std::filesystem::path &real);

// Makes the names in `dir` durable. A folder that cannot be opened for reading, or a file
// system that cannot flush folders, is left as it is: there is nothing more to do.
int syncFolder(const std::filesystem::path &dir);

// Whether `target` may be replaced: a folder may not, nor a file its owner may not write
// (as an in-place rewrite would be refused). `old` receives the file's status and `exists`
// whether there is one.
int checkReplaceable(const std::filesystem::path &target, struct stat &old, bool &exists);

// Whether this user may rename over `file` (its status) or remove a name of it in `folder`:
// not in a sticky folder where neither the file nor the folder is this user's.
bool mayReplaceIn(const std::filesystem::path &folder, const struct stat &file);

// The mode a new file gets: 0666 less the process's file mode mask.
mode_t newFileMode();

// Writes a flushed temporary ".<target>.XXXXXX" beside `target` with the mode of `replaced`
// (or that of a new file); `path` receives its name and `made` its status. On failure
// nothing is left behind.
int writeTemporary(const std::filesystem::path &target, std::string_view bytes,
                   const struct stat *replaced, std::string &path, struct stat &made);
// The same with the bytes given in parts, written one after the other.
int writeTemporary(const std::filesystem::path &target, const std::vector<std::string_view> &parts,
                   const struct stat *replaced, std::string &path, struct stat &made);

// Removes the temporaries ".<target>.XXXXXX" that killed writers left beside `target`,
// for a writer that holds no WriteLock (Pelorin.ini, saved lists): those that no writer
// holds an flock on (a writer holds one while it writes) and that are older than
// kAbandonedAfter, which no write of these files takes. Errors are ignored.
inline constexpr std::chrono::seconds kAbandonedAfter{60};
void removeAbandonedTemporaries(const std::filesystem::path &target);

} // namespace pelorin::textfile::detail
