// The default dictionary as the build makes it from OpenCorpora: the nouns a player types
// first are there, names, other parts of speech and plurals are not, and the file is in the
// program's format (code page 1251, CR LF, locale order, no duplicates).
#include "platform/Cp1251.h"
#include "platform/LocaleCompare.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

using namespace pelorin;
using namespace pelorin::test;

namespace {

struct DefaultWords {
    std::string bytes;
    std::vector<std::string> lines;
    std::unordered_set<std::string> set;
};

const DefaultWords &defaultWords() {
    static const DefaultWords words = [] {
        DefaultWords w;
        w.bytes = readFile(PELORIN_SYSTEM_DICT);
        std::size_t pos = 0;
        while (pos < w.bytes.size()) {
            std::size_t end = w.bytes.find("\r\n", pos);
            if (end == std::string::npos)
                end = w.bytes.size();
            w.lines.push_back(w.bytes.substr(pos, end - pos));
            pos = end + 2;
        }
        w.set.insert(w.lines.begin(), w.lines.end());
        return w;
    }();
    return words;
}

bool has(const char *utf8) {
    return defaultWords().set.contains(cp(utf8));
}

bool isRussianLetter(unsigned char b) {
    return b >= 0xE0 || b == 0xB8; // а..я, ё
}

} // namespace

TEST(DefaultDictionary, holdsTheNounsAPlayerTypesFirstAndNothingElse) {
    ASSERT_FALSE(defaultWords().lines.empty()) << PELORIN_SYSTEM_DICT;
    for (const char *w : {"кофе",
                          "метро",
                          "пальто",
                          "кино",
                          "такси",
                          "радио",
                          "кафе",
                          "шоссе",
                          "ёж",
                          "еж",
                          "дом",
                          "собака",
                          "ножницы",
                          "сани",
                          "очки",
                          "колесо",
                          "электростанция",
                          "программирование",
                          "сон",
                          "лёд",
                          "угол",
                          "ветер",
                          "сборник"})
        EXPECT_TRUE(has(w)) << w;
    for (const char *w :
         {"москва", "иван", "ссср", "бегать", "красивый", "ежи", "соловьи", "углы", "сб"})
        EXPECT_FALSE(has(w)) << w;
}

TEST(DefaultDictionary, isInTheProgramsFormat) {
    const DefaultWords &d = defaultWords();
    ASSERT_GT(d.lines.size(), 50000u);
    EXPECT_TRUE(d.bytes.ends_with("\r\n"));
    EXPECT_EQ(d.set.size(), d.lines.size()) << "duplicate lines";
    static const std::string vowels = cp("аеёиоуыэюя");
    for (const std::string &w : d.lines) {
        ASSERT_GE(w.size(), 2u) << cp1251::toUtf8(w);
        ASSERT_TRUE(std::all_of(w.begin(), w.end(), [](char c) {
            return isRussianLetter(static_cast<unsigned char>(c));
        })) << cp1251::toUtf8(w);
        ASSERT_NE(w.find_first_of(vowels), std::string::npos) << cp1251::toUtf8(w);
    }
    for (std::size_t i = 1; i < d.lines.size(); ++i)
        ASSERT_FALSE(locale::lessThan(d.lines[i], d.lines[i - 1]))
            << cp1251::toUtf8(d.lines[i - 1]) << " before " << cp1251::toUtf8(d.lines[i]);
}

TEST(DefaultDictionary, listsEveryWordWithYoAlsoWithYe) {
    const DefaultWords &d = defaultWords();
    const char yo = cp("ё")[0], ye = cp("е")[0];
    std::size_t withYo = 0;
    for (const std::string &w : d.lines) {
        if (w.find(yo) == std::string::npos)
            continue;
        ++withYo;
        std::string e = w;
        std::replace(e.begin(), e.end(), yo, ye);
        EXPECT_TRUE(d.set.contains(e)) << cp1251::toUtf8(w);
    }
    EXPECT_GT(withYo, 1000u);
}

TEST(DefaultDictionary, leavesOutTheStopList) {
    const std::string list = readFile(PELORIN_STOP_LIST);
    const char yo = cp("ё")[0], ye = cp("е")[0];
    std::size_t listed = 0, pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find('\n', pos);
        if (end == std::string::npos)
            end = list.size();
        const std::string line = list.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        ++listed;
        std::string w = cp(line);
        EXPECT_FALSE(defaultWords().set.contains(w)) << line;
        std::replace(w.begin(), w.end(), yo, ye);
        EXPECT_FALSE(defaultWords().set.contains(w)) << line;
    }
    EXPECT_GT(listed, 0u);
}
