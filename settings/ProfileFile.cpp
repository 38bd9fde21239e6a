#include "settings/ProfileFile.h"

#include "platform/CharCase.h"
#include "platform/InOutError.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pelorin::profile {
namespace {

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

// Section and key names compare as the system compares them: case ignored, in the letters of
// the code page.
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

// One line of the file: its text and where it starts and ends in the file, line end
// (CR, LF or CR LF) excluded and included.
struct Line {
    std::string_view text;
    std::size_t begin = 0;
    std::size_t end = 0;      // after the text
    std::size_t nextLine = 0; // after the line end
};

std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t stop = bytes.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos)
            stop = bytes.size();
        Line line;
        line.text = bytes.substr(pos, stop - pos);
        line.begin = pos;
        line.end = stop;
        if (stop < bytes.size() && bytes[stop] == '\r')
            ++stop;
        if (stop < bytes.size() && bytes[stop] == '\n')
            ++stop; // an LF alone, or the LF of CR LF
        line.nextLine = stop;
        lines.push_back(line);
        pos = stop;
    }
    return lines;
}

// The name of a section line ("[name]"), or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view text) {
    text = trimmed(text);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    text.remove_prefix(1);
    const std::size_t close = text.find(']');
    if (close != std::string_view::npos)
        text = text.substr(0, close);
    return trimmed(text);
}

struct KeyLine {
    std::string_view name;
    std::string_view value;
};

// A "key=value" line; nothing for a line without "=" or with an empty name.
std::optional<KeyLine> keyLine(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = trimmed(text.substr(0, eq));
    if (name.empty())
        return std::nullopt;
    return KeyLine{name, trimmed(text.substr(eq + 1))};
}

// Where a key stands in the file, or where the section that should hold it ends.
struct Place {
    std::optional<std::size_t> section; // index of the section line
    std::optional<std::size_t> key;     // index of the key line
    std::size_t lastFilled = 0;         // last non-empty line of the section (or its header)
};

Place find(const std::vector<Line> &lines, std::string_view section, std::string_view key) {
    Place place;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].text)) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = sameName(*name, section);
            if (inSection) {
                place.section = i;
                place.lastFilled = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed(lines[i].text).empty())
            place.lastFilled = i;
        if (!place.key) {
            if (const auto k = keyLine(lines[i].text); k && sameName(k->name, key))
                place.key = i;
        }
    }
    return place;
}

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Appends a line end to `out` unless it is empty or already ends with one.
void endLastLine(std::string &out) {
    if (!out.empty() && out.back() != '\n' && out.back() != '\r')
        out += "\r\n";
}

// The default as the reader returns it: cut to the longest value, then without its trailing
// blanks, as the system's reader strips them.
std::string defaultRead(std::string_view defaultValue) {
    defaultValue = defaultValue.substr(0, kMaxValueLength);
    while (!defaultValue.empty() && isBlank(defaultValue.back()))
        defaultValue.remove_suffix(1);
    return std::string(defaultValue);
}

} // namespace

namespace {

// A file as last read: its bytes and lines, and where each section first starts, for as
// long as the file's stamp says it is unchanged. The start-up reads several keys of several
// sections, and the options dialog seven: each reads the file once, however big it is.
//
// A file's times have the system clock's coarse steps, so a file changed in place within
// one step of the read may keep its stamp: a file whose bytes changed less than a second
// before it was read (its modification time says when) is read again at every key.
struct ReadProfile {
    std::filesystem::path file; // absolute
    textfile::FileStamp stamp;
    bool settled = false; // unchanged for a second before the read
    std::string bytes;
    std::vector<Line> lines;
    std::vector<std::pair<std::string, std::size_t>> sections; // upper-cased name, line
};

std::string upperName(std::string_view name) {
    name = trimmed(name);
    std::string out(name);
    for (char &c : out)
        c = static_cast<char>(charcase::upper(static_cast<unsigned char>(c)));
    return out;
}

// The file read, or nothing when it cannot be read.
std::shared_ptr<const ReadProfile> readProfile(const std::filesystem::path &file) {
    static std::mutex mutex;
    static std::shared_ptr<const ReadProfile> last;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    const textfile::FileStamp stamp = textfile::stampOf(file);
    {
        const std::lock_guard<std::mutex> guard(mutex);
        if (last && last->settled && stamp.exists() && last->file == absolute &&
            last->stamp == stamp)
            return last;
    }
    auto read = std::make_shared<ReadProfile>();
    read->file = absolute;
    read->stamp = stamp; // taken before the read: a change meanwhile makes the next read anew
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    constexpr std::int64_t kSecond = 1'000'000'000;
    read->settled = stamp.modified + kSecond < now;
    try {
        read->bytes = textfile::readBytes(file);
    } catch (const std::exception &) {
        return nullptr;
    }
    read->lines = splitLines(read->bytes);
    for (std::size_t i = 0; i < read->lines.size(); ++i) {
        if (const auto name = sectionName(read->lines[i].text)) {
            std::string upper = upperName(*name);
            if (std::none_of(read->sections.begin(), read->sections.end(),
                             [&](const auto &s) { return s.first == upper; }))
                read->sections.emplace_back(std::move(upper), i);
        }
    }
    const std::lock_guard<std::mutex> guard(mutex);
    last = read;
    return read;
}

} // namespace

std::string GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                     std::string_view defaultValue,
                                     const std::filesystem::path &file) {
    const std::shared_ptr<const ReadProfile> read = readProfile(file);
    if (!read)
        return defaultRead(defaultValue);
    const std::string wanted = upperName(section);
    const auto at = std::find_if(read->sections.begin(), read->sections.end(),
                                 [&](const auto &s) { return s.first == wanted; });
    if (at == read->sections.end())
        return defaultRead(defaultValue);
    const std::vector<Line> &lines = read->lines;
    for (std::size_t i = at->second + 1; i < lines.size() && !sectionName(lines[i].text); ++i) {
        if (const auto k = keyLine(lines[i].text); k && sameName(k->name, key))
            return std::string(unquoted(k->value).substr(0, kMaxValueLength));
    }
    return defaultRead(defaultValue);
}

bool WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                std::string_view value, const std::filesystem::path &file) {
    std::string bytes;
    try {
        bytes = textfile::readBytes(file);
    } catch (const InOutError &e) {
        // A missing file is created; one that exists but cannot be read is left alone.
        if (e.code() != InOutError::kFileNotFound)
            return false;
        bytes.clear();
    } catch (const std::exception &) {
        return false;
    }

    const std::vector<Line> lines = splitLines(bytes);
    const Place place = find(lines, section, key);
    std::string out;
    out.reserve(bytes.size() + key.size() + value.size() + section.size() + 8);

    if (place.key) {
        const Line &line = lines[*place.key];
        out.append(bytes, 0, line.begin);
        out.append(keyLine(line.text)->name);
        out += '=';
        out.append(value);
        out += "\r\n";
        out.append(bytes, line.nextLine);
    } else if (place.section) {
        const Line &after = lines[place.lastFilled];
        out.append(bytes, 0, after.nextLine);
        endLastLine(out);
        out.append(key);
        out += '=';
        out.append(value);
        out += "\r\n";
        out.append(bytes, after.nextLine);
    } else {
        out = bytes;
        endLastLine(out);
        out += '[';
        out.append(section);
        out += "]\r\n";
        out.append(key);
        out += '=';
        out.append(value);
        out += "\r\n";
    }

    try {
        textfile::replaceBytes(file, out);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;

    std::uint64_t magnitude = 0;
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        magnitude = magnitude * (hex ? 16u : 10u) + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return GetPrivateProfileStringA(section, key, defaultValue, m_file);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    return parseInteger(readString(section, key, {})).value_or(defaultValue);
}

void IniFile::writeString(std::string_view section, std::string_view key,
                          std::string_view value) const {
    if (!WritePrivateProfileStringA(section, key, value, m_file))
        throw InOutError::cannotWrite(m_file);
}

void IniFile::writeInteger(std::string_view section, std::string_view key,
                           std::int32_t value) const {
    writeString(section, key, std::to_string(value));
}

} // namespace pelorin::profile
