/*
 * Gives the fuzz targets real files and readable failure text; one scratch folder, kept in a
 * file-level variable, serves every call until exit.
 */
#include "fuzz/FuzzSupport.h"

#include <fstream>
#include <unistd.h>

namespace pelorin::fuzz {
namespace {

std::filesystem::path g_folder;

void removeFolder() {
    // With an error code, a failed removal at exit does not throw.
    std::error_code ec;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ec);
}

} // namespace

void writeFile(const std::filesystem::path &path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error reaches the check too.
    out.close();
    PELORIN_FUZZ_CHECK(out.good());
}

const std::filesystem::path &scratchFolder() {
    if (g_folder.empty()) {
        // Memory-backed when the system has such a folder: the writers sync every file.
        const char *tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        if (::access("/dev/shm", W_OK | X_OK) == 0)
            base = "/dev/shm";
        std::string tmpl = base + "/pelorin-fuzz.XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // mkdtemp filled in the X's in place.
        g_folder = tmpl;
        // Registered after g_folder was constructed, so it runs before g_folder is destroyed.
        std::atexit(removeFolder);
    }
    return g_folder;
}

std::string shown(std::string_view bytes) {
    std::string out;
    char buf[8];
    for (unsigned char c : bytes) {
        // A backslash becomes \x5c, so each backslash in the result starts an escape.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

} // namespace pelorin::fuzz
