// How common words are, and the system thesaurus's format, on small fixtures.
#include "dictionary/Commonness.h"
#include "dictionary/Thesaurus.h"
#include "platform/InOutError.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;
using pelorin::test::writeFile;

TEST(Commonness, CountsOrderTheWordsAndRareOnesKeepTheirPlace) {
    writeFile("Commonness.txt", cp("дом\t5000\r\nкот\t907\r\nбез числа\r\nлес\tмного\r\nпёс\t12\r\n"
                                   "Дом\t7\r\nКОТ\t1000\r\n"));
    const Commonness c = Commonness::read("Commonness.txt");
    EXPECT_EQ(c.count(cp("ДОМ")), 5000u);
    // A word on two lines (in either case) keeps the larger count, whichever comes first.
    EXPECT_EQ(c.count(cp("кот")), 1000u);
    EXPECT_EQ(c.count(cp("Пёс")), 12u);
    EXPECT_EQ(c.count(cp("пес")), 0u) << "Е and Ё are two spellings";
    EXPECT_EQ(c.count(cp("лес")), 0u);

    WordList words(1);
    for (const char *w : {"ёж", "КОТ", "дом", "ад", "пёс"})
        words.append(cp(w));
    std::vector<std::int32_t> slots = {1, 2, 3, 4, 5};
    c.orderCommonestFirst(words, slots);
    EXPECT_EQ(slots, (std::vector<std::int32_t>{3, 2, 5, 1, 4}));
    EXPECT_THROW(Commonness::read("missing.txt"), InOutError);
}

TEST(Thesaurus, FindsTheMeaningsOfAWordInTheSystemFormat) {
    std::filesystem::create_directory("mythes");
    // The data file: the encoding, then per word "WORD|N" and N lines of meanings.
    const std::string data = "\xEF\xBB\xBFUTF-8\n"
                             "кот|2\n(синоним)|котяра|кот|мурлыка\n(сходный термин)|кошка\n"
                             "еж|1\n(синоним)|ежик\n";
    writeFile("mythes/th_ru_RU_v2.dat", data);
    const std::size_t kot = data.find("кот|"), ezh = data.find("еж|");
    writeFile("mythes/th_ru_RU_v2.idx", "\xEF\xBB\xBFUTF-8\n2\nеж|" + std::to_string(ezh) +
                                            "\nкот|" + std::to_string(kot) + "\n");
    // An older version beside it, and an index without its data file, are passed over.
    writeFile("mythes/th_ru_RU.idx", "UTF-8\n0\n");
    writeFile("mythes/th_ru_RU.dat", "UTF-8\n");
    writeFile("mythes/th_ru_RU_v3.idx", "UTF-8\n0\n");
    const auto t = FindThesaurus("mythes");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->index.filename(), "th_ru_RU_v2.idx");
    EXPECT_EQ(t->data.filename(), "th_ru_RU_v2.dat");
    const auto kotMeanings = LookUpSynonyms(*t, "Кот");
    ASSERT_TRUE(kotMeanings);
    ASSERT_EQ(kotMeanings->size(), 2u);
    EXPECT_EQ((*kotMeanings)[0].label, "синоним");
    EXPECT_EQ((*kotMeanings)[0].synonyms, (std::vector<std::string>{"котяра", "мурлыка"}));
    EXPECT_EQ((*kotMeanings)[1].synonyms, (std::vector<std::string>{"кошка"}));
    const auto yo = LookUpSynonyms(*t, "ёж");
    ASSERT_TRUE(yo) << "ё is looked for as е too";
    EXPECT_EQ((*yo)[0].synonyms, (std::vector<std::string>{"ежик"}));
    EXPECT_FALSE(LookUpSynonyms(*t, "пёс"));
    // An index whose offset points elsewhere reads as a word the thesaurus lacks.
    writeFile("mythes/th_ru_RU_v2.idx", "UTF-8\n1\nкот|" + std::to_string(ezh) + "\n");
    EXPECT_FALSE(LookUpSynonyms(*t, "кот"));
    EXPECT_FALSE(FindThesaurus("nowhere"));
}
