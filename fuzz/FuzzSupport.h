#pragma once

// What the fuzz targets share: a check that stops the run with the input's story, and a
// private folder for the targets that go through real files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace pelorin::fuzz {

// Prints what disagreed and aborts, which libFuzzer reports as a finding with the input.
[[noreturn]] inline void failed(const char *what, const char *file, int line) {
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

#define PELORIN_FUZZ_CHECK(cond)                                                                   \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::pelorin::fuzz::failed(#cond, __FILE__, __LINE__);                                    \
    } while (0)

inline std::string_view bytesOf(const std::uint8_t *data, std::size_t size) {
    return {reinterpret_cast<const char *>(data), size};
}

// Writes `bytes` as the whole of the file at `path`; a write that fails is a finding.
void writeFile(const std::filesystem::path &path, std::string_view bytes);

// A folder of this process's own (in /dev/shm where there is one), made at the first call
// and removed at exit.
const std::filesystem::path &scratchFolder();

// The bytes in a printable form for a failure report: C escapes for everything but ASCII.
std::string shown(std::string_view bytes);

} // namespace pelorin::fuzz
