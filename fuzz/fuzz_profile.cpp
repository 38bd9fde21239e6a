// The settings file's profile reader and writer on any file, held against a reading of the
// file written here from the rules alone: what a profile file is (Pelorin.ini's form: a
// section line, "[name]", then one "key=value" line per key) and what the two profile
// functions promise in ProfileFile.h. None of the code below is shared with the reader.
//
// Input: three lines ended by LF (a section name, a key name, a value), then the bytes of the
// settings file.
//  * Before the write, every key the file names, and the one asked for, reads as the rules
//    read it; a missing key gives the default without its trailing blanks.
//  * After WritePrivateProfileStringA, the key reads back as the value (without its
//    surrounding blanks and quotes), and every other key as before.
//  * The file changes in one place only: the key's line when the key was there, else a
//    "key=value" line after the section's last non-empty line, else a new section at the
//    end; nothing else, and the new bytes are those of that line.
//  * Writing the same value again changes no byte.
// Names and values that a settings file cannot hold (line ends, "=" or a leading "[" in a
// key, "]" in a section) are still written and read, for crashes, but not checked.
#include "fuzz/FuzzSupport.h"
#include "platform/CharCase.h"
#include "platform/TextFile.h"
#include "settings/ProfileFile.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace pelorin;

// --- The rules' reading of a profile file ---

// "Blanks are the space, the tab, the vertical tab and the form feed."
constexpr std::string_view kBlanks = " \t\v\f";

std::string_view withoutBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// "Names match without regard to case (in the code page's letters) and to the blanks
// around them."
bool namesMatch(std::string_view a, std::string_view b) {
    return charcase::toUpper(std::string(withoutBlanks(a))) ==
           charcase::toUpper(std::string(withoutBlanks(b)));
}

// One line of the file as the rules see it, with where it lies in the file.
struct RuleLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;                    // a section's or a key's, blanks around it removed
    std::string_view value;                   // a key's: the text after the first "=", as it stands
    std::size_t begin = 0, end = 0, next = 0; // text from begin to end; next line from next
    bool blank = false;                       // nothing but blanks
};

// "Lines end at CR LF, at CR or at LF. A line whose first non-blank character is "[" is a
// section line; its name runs to the first "]" (or to the end of the line), without the
// blanks around it. Any other line that holds "=" after a non-blank name is a key line."
std::vector<RuleLine> linesByTheRules(std::string_view file) {
    std::vector<RuleLine> lines;
    std::size_t at = 0;
    while (at < file.size()) {
        RuleLine line;
        line.begin = at;
        while (at < file.size() && file[at] != '\r' && file[at] != '\n')
            ++at;
        line.end = at;
        if (at < file.size())
            at += file.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        line.next = at;
        const std::string_view text = file.substr(line.begin, line.end - line.begin);
        const std::string_view bare = withoutBlanks(text);
        line.blank = bare.empty();
        if (!bare.empty() && bare[0] == '[') {
            line.kind = RuleLine::Section;
            const std::string_view inside = bare.substr(1);
            line.name = withoutBlanks(inside.substr(0, inside.find(']')));
        } else if (const std::size_t eq = text.find('=');
                   eq != std::string_view::npos && !withoutBlanks(text.substr(0, eq)).empty()) {
            line.kind = RuleLine::Key;
            line.name = withoutBlanks(text.substr(0, eq));
            line.value = text.substr(eq + 1);
        }
        lines.push_back(line);
    }
    return lines;
}

// Where the rules find a key: "the first matching key of the first matching section counts;
// lines before the first section belong to none."
struct Found {
    std::optional<std::size_t> section, key; // indices into the lines
    std::size_t lastFilled = 0;              // the section's last non-blank line
};

Found findByTheRules(const std::vector<RuleLine> &lines, std::string_view section,
                     std::string_view key) {
    Found f;
    std::size_t i = 0;
    while (i < lines.size() &&
           !(lines[i].kind == RuleLine::Section && namesMatch(lines[i].name, section)))
        ++i;
    if (i == lines.size())
        return f;
    f.section = f.lastFilled = i;
    for (++i; i < lines.size() && lines[i].kind != RuleLine::Section; ++i) {
        if (!lines[i].blank)
            f.lastFilled = i;
        if (!f.key && lines[i].kind == RuleLine::Key && namesMatch(lines[i].name, key))
            f.key = i;
    }
    return f;
}

// "The value is the text after the first "=", without the blanks around it and without a
// pair of matching quotes around the whole of it", at most kMaxValueLength characters.
std::string valueByTheRules(std::string_view raw) {
    std::string_view v = withoutBlanks(raw);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, std::min(v.size(), profile::kMaxValueLength)));
}

// "... or the default without its trailing blanks."
std::string defaultByTheRules(std::string_view d) {
    d = d.substr(0, std::min(d.size(), profile::kMaxValueLength));
    const std::size_t last = d.find_last_not_of(kBlanks);
    return std::string(last == std::string_view::npos ? std::string_view() : d.substr(0, last + 1));
}

std::string readByTheRules(std::string_view file, std::string_view section, std::string_view key,
                           std::string_view defaultValue) {
    const std::vector<RuleLine> lines = linesByTheRules(file);
    const Found f = findByTheRules(lines, section, key);
    return f.key ? valueByTheRules(lines[*f.key].value) : defaultByTheRules(defaultValue);
}

// --- The check ---

struct Named {
    std::string section, key;
};

// Every key line under a section, with that section's name; at most `limit`.
std::vector<Named> keysNamedIn(std::string_view file, std::size_t limit) {
    std::vector<Named> keys;
    std::optional<std::string_view> section;
    for (const RuleLine &l : linesByTheRules(file)) {
        if (keys.size() == limit)
            break;
        if (l.kind == RuleLine::Section)
            section = l.name;
        else if (l.kind == RuleLine::Key && section)
            keys.push_back({std::string(*section), std::string(l.name)});
    }
    return keys;
}

bool hasLineEnd(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::optional<std::string_view> takeLine(std::string_view &input) {
    const std::size_t eol = input.find('\n');
    if (eol == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = input.substr(0, eol);
    input.remove_prefix(eol + 1);
    return line;
}

// A default with blanks at both ends and a mark that no file holds.
const char kMissing[] = " \x01missing \t";

std::string read(std::string_view section, std::string_view key,
                 const std::filesystem::path &file) {
    return profile::GetPrivateProfileStringA(section, key, kMissing, file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view input = fuzz::bytesOf(data, size);
    const auto section = takeLine(input);
    const auto key = takeLine(input);
    const auto value = takeLine(input);
    if (!section || !key || !value)
        return 0;
    const std::string before(input);
    const std::filesystem::path file = fuzz::scratchFolder() / "Pelorin.ini";
    fuzz::writeFile(file, before);

    const bool fits = !hasLineEnd(*section) && section->find(']') == std::string_view::npos &&
                      !hasLineEnd(*key) && key->find('=') == std::string_view::npos &&
                      !withoutBlanks(*key).empty() && withoutBlanks(*key)[0] != '[' &&
                      !hasLineEnd(*value);

    std::vector<Named> keys = keysNamedIn(before, 32);
    keys.push_back({std::string(*section), std::string(*key)});
    std::vector<std::string> valuesBefore;
    for (const auto &k : keys) {
        valuesBefore.push_back(read(k.section, k.key, file));
        PELORIN_FUZZ_CHECK(valuesBefore.back() ==
                           readByTheRules(before, k.section, k.key, kMissing));
    }

    const bool written = profile::WritePrivateProfileStringA(*section, *key, *value, file);
    const std::string readBack = read(*section, *key, file);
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
    PELORIN_FUZZ_CHECK(readBack == valueByTheRules(*value));
    PELORIN_FUZZ_CHECK(readByTheRules(after, *section, *key, kMissing) == readBack);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        if (namesMatch(keys[i].section, *section) && namesMatch(keys[i].key, *key))
            continue;
        PELORIN_FUZZ_CHECK(read(keys[i].section, keys[i].key, file) == valuesBefore[i]);
        PELORIN_FUZZ_CHECK(readByTheRules(after, keys[i].section, keys[i].key, kMissing) ==
                           valuesBefore[i]);
    }

    // The one place that changes, and what it becomes.
    const std::vector<RuleLine> lines = linesByTheRules(before);
    const Found f = findByTheRules(lines, *section, *key);
    const std::string keyLine = std::string(*key) + "=" + std::string(*value) + "\r\n";
    // A line without its line end gets one before anything follows it.
    auto ended = [&](std::size_t upTo) {
        std::string head = before.substr(0, upTo);
        if (!head.empty() && head.back() != '\n' && head.back() != '\r')
            head += "\r\n";
        return head;
    };
    std::string expected;
    if (f.key) {
        // The key's own line, its name kept as the file writes it.
        const RuleLine &l = lines[*f.key];
        expected = before.substr(0, l.begin) + std::string(l.name) + "=" + std::string(*value) +
                   "\r\n" + before.substr(l.next);
    } else if (f.section) {
        const std::size_t at = lines[f.lastFilled].next;
        expected = ended(at) + keyLine + before.substr(at);
    } else {
        expected = ended(before.size()) + "[" + std::string(*section) + "]\r\n" + keyLine;
    }
    PELORIN_FUZZ_CHECK(after == expected);

    if (withoutBlanks(*key) == *key) {
        PELORIN_FUZZ_CHECK(profile::WritePrivateProfileStringA(*section, *key, *value, file));
        PELORIN_FUZZ_CHECK(textfile::readBytes(file) == after);
    }
    return 0;
}
