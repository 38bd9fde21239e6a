#pragma once

#include "platform/TextFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>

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

// Follows the links of `name` (after resolve) under the rule of realFile; sets err on a
// refused link or a loop.
std::filesystem::path followLinks(const std::filesystem::path &name, int &err);

// Makes the names in `dir` durable. A folder that cannot be opened for reading, or a file
// system that cannot flush folders, is left as it is: there is nothing more to do.
int syncFolder(const std::filesystem::path &dir);

// Whether `target` may be replaced: a folder may not, nor a file its owner may not write
// (as an in-place rewrite would be refused). `old` receives the file's status and `exists`
// whether there is one.
int checkReplaceable(const std::filesystem::path &target, struct stat &old, bool &exists);

// Writes a flushed temporary ".<target>.XXXXXX" beside `target` with the mode of `replaced`
// (or that of a new file); `path` receives its name and `made` its status. On failure
// nothing is left behind.
int writeTemporary(const std::filesystem::path &target, std::string_view bytes,
                   const struct stat *replaced, std::string &path, struct stat &made);

} // namespace pelorin::textfile::detail
