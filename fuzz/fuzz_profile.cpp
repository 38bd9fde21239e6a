// The settings file's profile reader and writer on any file: a write changes the one key it
// is asked to change and nothing else.
//
// Input: three lines ended by LF (a section name, a key name, a value), then the bytes of the
// settings file. After the value is written through WritePrivateProfileStringA:
//  * reading the key gives the value back (without its surrounding blanks and quotes);
//  * the file differs from the old one only in one place, at most one old line replaced or
//    none, and by no more bytes than the new line (with its section line) needs;
//  * every other key of the old file reads as before;
//  * writing the same value again changes no byte.
// Names and values that a settings file cannot hold (line ends, "=" or a leading "[" in a
// key, "]" in a section) are still written and read, for crashes, but not checked.
#include "fuzz/FuzzSupport.h"
#include "platform/CharCase.h"
#include "platform/TextFile.h"
#include "settings/ProfileFile.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace pelorin;

// The check's own reading of blanks, names and keys, kept apart from the profile reader's on
// purpose even where the two read the same: a check that called the reader's code would
// agree with every fault in it.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (charcase::upper(static_cast<unsigned char>(a[i])) !=
            charcase::upper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool hasLineEnd(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The value as a reader returns it: no blanks around it, no pair of quotes around the whole.
std::string readForm(std::string_view value) {
    value = trimmed(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, profile::kMaxValueLength));
}

// Every (section, key) pair that a file's lines name, in order; at most `limit`.
std::vector<std::pair<std::string, std::string>> keysOf(std::string_view bytes, std::size_t limit) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::optional<std::string> section;
    std::size_t pos = 0;
    while (pos < bytes.size() && keys.size() < limit) {
        std::size_t stop = bytes.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos)
            stop = bytes.size();
        const std::string_view line = bytes.substr(pos, stop - pos);
        pos = stop;
        if (pos < bytes.size() && bytes[pos] == '\r')
            ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
        const std::string_view t = trimmed(line);
        if (!t.empty() && t.front() == '[') {
            const std::string_view inner = t.substr(1);
            section = std::string(trimmed(inner.substr(0, inner.find(']'))));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (section && eq != std::string_view::npos && !trimmed(line.substr(0, eq)).empty())
            keys.emplace_back(*section, std::string(trimmed(line.substr(0, eq))));
    }
    return keys;
}

std::optional<std::string_view> takeLine(std::string_view &input) {
    const std::size_t eol = input.find('\n');
    if (eol == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = input.substr(0, eol);
    input.remove_prefix(eol + 1);
    return line;
}

const char kMissing[] = "\x01missing";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view input = fuzz::bytesOf(data, size);
    const auto section = takeLine(input);
    const auto key = takeLine(input);
    const auto value = takeLine(input);
    if (!section || !key || !value)
        return 0;
    const std::string_view before = input;
    const std::filesystem::path file = fuzz::scratchFolder() / "Pelorin.ini";
    fuzz::writeFile(file, before);

    const bool fits = !hasLineEnd(*section) && section->find(']') == std::string_view::npos &&
                      !hasLineEnd(*key) && key->find('=') == std::string_view::npos &&
                      !trimmed(*key).empty() && trimmed(*key).front() != '[' && !hasLineEnd(*value);

    const auto others = keysOf(before, 32);
    std::vector<std::string> othersBefore;
    if (fits) {
        for (const auto &[s, k] : others)
            othersBefore.push_back(profile::GetPrivateProfileStringA(s, k, kMissing, file));
    }

    const bool written = profile::WritePrivateProfileStringA(*section, *key, *value, file);
    const std::string readBack = profile::GetPrivateProfileStringA(*section, *key, kMissing, file);
    const std::string after = textfile::readBytes(file);
    (void)profile::parseInteger(*value);
    if (value->size() >= 4) {
        // Integers as the settings layer writes them read back.
        std::int32_t n = 0;
        std::memcpy(&n, value->data(), sizeof n);
        PELORIN_FUZZ_CHECK(profile::parseInteger(std::to_string(n)) == n);
    }
    if (!fits)
        return 0;

    PELORIN_FUZZ_CHECK(written);
    PELORIN_FUZZ_CHECK(readBack == readForm(*value));

    // One place changed, within one old line.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    while (!removed.empty() && (removed.back() == '\n' || removed.back() == '\r'))
        removed.remove_suffix(1);
    PELORIN_FUZZ_CHECK(!hasLineEnd(removed));
    const std::size_t inserted = after.size() - prefix - suffix;
    PELORIN_FUZZ_CHECK(inserted <= 2 + section->size() + 4 + key->size() + 1 + value->size() + 2);

    for (std::size_t i = 0; i < others.size(); ++i) {
        const auto &[s, k] = others[i];
        if (sameName(s, *section) && sameName(k, *key))
            continue;
        PELORIN_FUZZ_CHECK(profile::GetPrivateProfileStringA(s, k, kMissing, file) ==
                           othersBefore[i]);
    }

    if (trimmed(*key) == *key) {
        PELORIN_FUZZ_CHECK(profile::WritePrivateProfileStringA(*section, *key, *value, file));
        PELORIN_FUZZ_CHECK(textfile::readBytes(file) == after);
    }
    return 0;
}
