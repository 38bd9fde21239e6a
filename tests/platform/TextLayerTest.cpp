#include "platform/CharCase.h"
#include "platform/Cp1251.h"
#include "platform/LocaleCompare.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace pelorin;
using pelorin::test::cp;

TEST(Cp1251, EveryByteSurvivesBothRoundTrips) {
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp1251::fromUtf8(cp1251::toUtf8(one)), one) << b;
        EXPECT_EQ(cp1251::fromUtf16(cp1251::toUtf16(one)), one) << b;
    }
    // Windows-1251 assigns no character to 0x98, so it maps to the control code of the same
    // number; otherwise the round trip would lose it.
    EXPECT_EQ(cp1251::toUnicode(0x98), u'\u0098');
    EXPECT_EQ(cp1251::toUtf8(cp("Ёж №5 €")), "Ёж №5 €");
}

TEST(Cp1251, RefusesWhatTheCodePageCannotHoldAndNamesIt) {
    char32_t bad = 0;
    EXPECT_FALSE(cp1251::fromUtf8("кот ä", &bad));
    EXPECT_EQ(bad, U'ä');
    // This character lies beyond U+FFFF, so the reported value must be the whole code point and
    // not half of a surrogate pair.
    EXPECT_FALSE(cp1251::fromUtf8("\xF0\x9F\x98\x80", &bad));
    EXPECT_EQ(bad, U'\U0001F600');
    EXPECT_FALSE(cp1251::fromUtf8("\xD0", &bad)); // truncated sequence
    EXPECT_EQ(bad, U'\uFFFD');
    EXPECT_FALSE(cp1251::fromUtf8("\xC0\x80", &bad)); // overlong NUL
}

// What is not UTF-8 decodes to nothing; every code point UTF-8 holds, at the edges of each
// length, comes back as written; one UTF-8 cannot hold is written as U+FFFD.
TEST(Cp1251, Utf8OfEveryLengthAndWhatIsNotUtf8) {
    for (const char *bad : {"\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
                            "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE2\x82", "a\xD0",
                            "\xD0"
                            "a"})
        EXPECT_FALSE(cp1251::decodeUtf8(bad)) << testing::PrintToString(std::string(bad));
    for (const char32_t cp : {U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000',
                              U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        std::string utf8 = "a";
        cp1251::appendUtf8(utf8, cp);
        EXPECT_EQ(cp1251::decodeUtf8(utf8), (std::u32string{U'a', cp})) << unsigned(cp);
    }
    for (const char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string utf8;
        cp1251::appendUtf8(utf8, cp);
        EXPECT_EQ(utf8, "\xEF\xBF\xBD") << unsigned(cp);
    }
}

TEST(CharCase, WholeWordCaseOfCyrillicAndLatin) {
    EXPECT_EQ(charcase::toUpper(cp("ёжик в тумане, abc")), cp("ЁЖИК В ТУМАНЕ, ABC"));
    EXPECT_EQ(charcase::toLower(cp("ЁЖИК ABC")), cp("ёжик abc"));
    // These letters lie outside the А-Я and а-я blocks, so the fixed distance of 0x20 between
    // cases does not hold for them.
    EXPECT_EQ(charcase::toUpper(cp("ґєіїўђѓљњћќџ")), cp("ҐЄІЇЎЂЃЉЊЋЌЏ"));
    // Ё and Е stay different letters; bytes without case are unchanged.
    EXPECT_NE(charcase::upper(static_cast<unsigned char>(cp("ё")[0])),
              charcase::upper(static_cast<unsigned char>(cp("е")[0])));
    for (unsigned char b : {0x00, 0x20, 0x2A, 0x3F, 0x98, 0xB5, 0xB9})
        EXPECT_EQ(charcase::upper(b), b) << int(b);
}

TEST(LocaleCompare, RussianOrderIgnoringCaseWithYoApart) {
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"абрикос", "Абрикос", 0},
        {"арбуз", "банан", -1},
        {"Яблоко", "арбуз", 1},
        {"ель", "ёлка", 1},
        {"ёлка", "елка", 1},
        {"ёж", "еж", 1},
        {"еж", "ЕЖ", 0},
        {"", "а", -1},
        {"а", "", 1},
        {"", "", 0},
        {"кот", "кот ", -1},
        {"zebra", "арбуз", -1},
    };
    for (const auto &c : cases) {
        const int r = locale::CompareStringA(cp(c.a), cp(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// Word sort: hyphens and apostrophes are set aside and only make a word come later when all
// else is equal; the blank keeps its weight before the letters. Each row is in ascending
// order, every pair of a row compared both ways.
TEST(LocaleCompare, HyphenAndApostropheAsTheWordSortPutsThem) {
    const std::vector<std::vector<const char *>> rows = {
        {"cooa", "coop", "co-op"},
        {"a b", "ab", "a-b"},
        {"ab", "a'b"},
        {"кто то", "ктор", "ктото", "кто-то", "КТОЯ"},
        {"полк", "пол-литра"},
        {"ивановец", "иван-чай"},
        {"кооп", "КО-ОП", "кооператив"},
        // Letters decide before marks, Ё/Е included; case never does.
        {"ел-ка", "ёлка"},
        {"ab", "A-B", "a--b"},
        // Between two marked words: the mark further left comes later; at one place the
        // hyphen before the apostrophe; marks that run out first, first.
        {"coo-p", "co-op"},
        {"a-b", "a'b"},
        {"ab-", "a-b", "-ab"},
        {"a-b", "a-b-"},
        {"", "-", "--", "'", "а"},
    };
    for (const auto &row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            for (std::size_t j = 0; j < row.size(); ++j) {
                const int r = locale::CompareStringA(cp(row[i]), cp(row[j]));
                // The positions give the expected sign: i = 0, j = 2 yields 0 - 1 = -1, and i == j
                // demands that a word equals itself.
                EXPECT_EQ((r > 0) - (r < 0), (i > j) - (i < j)) << row[i] << " vs " << row[j];
                const std::string ki = locale::sortKey(cp(row[i])),
                                  kj = locale::sortKey(cp(row[j]));
                // std::string compares chars as unsigned, so key bytes from 0x80 up sort above the
                // ASCII ones.
                EXPECT_EQ((ki > kj) - (ki < kj), (i > j) - (i < j)) << row[i] << " vs " << row[j];
            }
    EXPECT_EQ(locale::CompareStringA(cp("Ко-Оп"), cp("КО-ОП")), 0);
}

TEST(LocaleCompare, ControlBytesThatDifferNeverCompareEqual) {
    const std::string one("\x01", 1), two("\x02", 1);
    EXPECT_LT(locale::CompareStringA(one, two), 0);
    EXPECT_GT(locale::CompareStringA(two, one), 0);
    // The literal is split because \x takes every hex digit that follows, and b is one.
    EXPECT_NE(locale::CompareStringA("a\x01"
                                     "b",
                                     "ab"),
              0);
    EXPECT_NE(locale::CompareStringA("a\x01"
                                     "b",
                                     "a\x02"
                                     "b"),
              0);
    EXPECT_NE(locale::sortKey(one), locale::sortKey(two));
    // Byte 0 stays without weight, and letters still decide first.
    EXPECT_EQ(locale::CompareStringA(std::string("a\0b", 3), "ab"), 0);
    EXPECT_LT(locale::CompareStringA("a\x1f", "b"), 0);
}

TEST(LocaleCompare, SortKeysAgreeWithTheComparison) {
    const char *alphabet[] = {"а", "б", "е", "ё", "Е", "Ё", "ж", "я",    "Я",   " ",
                              "-", "a", "Z", "1", "'", "-", "'", "\x01", "\x02"};
    // With a fixed seed mt19937 gives the same sequence everywhere, so a failing index points to
    // the same pair on every run.
    std::mt19937 rng(7);
    std::vector<std::string> words{""};
    for (int i = 0; i < 400; ++i) {
        std::string w;
        const int len = static_cast<int>(rng() % 5);
        for (int k = 0; k < len; ++k)
            w += cp(alphabet[rng() % std::size(alphabet)]);
        words.push_back(w);
    }
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const auto &a = words[i], &b = words[i + 1];
        const int r = locale::CompareStringA(a, b);
        const std::string ka = locale::sortKey(a), kb = locale::sortKey(b);
        // Equality counts too: the keys must be equal exactly when the comparison returns 0.
        EXPECT_EQ((r > 0) - (r < 0), (ka > kb) - (ka < kb)) << i;
    }
}
