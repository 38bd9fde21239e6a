#pragma once

// Small helpers for tests that read and write files in the current (temporary) directory.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pelorin::test {

inline void writeFile(const std::filesystem::path &p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-8 source text to code page 1251 bytes (tests are written in UTF-8).
std::string cp(std::string_view utf8);

} // namespace pelorin::test
