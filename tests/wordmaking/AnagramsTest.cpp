// Anagrams of several words against the brute-force reference: every set once, nothing else.
#include "wordmaking/Anagrams.h"
#include "platform/Cp1251.h"
#include "tests/crossword/RandomText.h"
#include "tests/reference/Literal.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::cp;

namespace {

// The words are offered in the order given, and each set found is copied into strings before the
// callback returns, so the result does not lean on how long the views live.
std::vector<std::vector<std::string>> sets(std::string_view source,
                                           const std::vector<std::string> &words,
                                           std::size_t maxWords, std::size_t minLength) {
    AnagramSearch search(source, maxWords, minLength);
    for (const std::string &w : words)
        search.offer(w);
    std::vector<std::vector<std::string>> out;
    search.run([&](const std::vector<std::string_view> &set) {
        out.emplace_back(set.begin(), set.end());
    });
    return out;
}

} // namespace

// The list holds the traps on purpose: "кот" and "Кот" count as one word, "к т" never appears in a
// set, and the results are in capitals.
TEST(Anagrams, SetsComeOnceInListOrder) {
    const std::vector<std::string> words = {cp("кот"), cp("Кот"), cp("ток"), cp("о"),
                                            cp("кт"),  cp("к т"), cp("окт")};
    using S = std::vector<std::vector<std::string>>;
    // With two words allowed, "о" and "кт" together use up "кто" and come once, not again as "кт"
    // and "о".
    EXPECT_EQ(sets(cp("кто"), words, 2, 1),
              (S{{cp("КОТ")}, {cp("ТОК")}, {cp("ОКТ")}, {cp("О"), cp("КТ")}}));
    // Spaces in the source do not count as letters, and a limit of one word drops the pair.
    EXPECT_EQ(sets(cp("к т о"), words, 1, 1), (S{{cp("КОТ")}, {cp("ТОК")}, {cp("ОКТ")}}));
    // A least length of 2 shuts out "о", and the pair goes with it.
    EXPECT_EQ(sets(cp("кто"), words, 2, 2), (S{{cp("КОТ")}, {cp("ТОК")}, {cp("ОКТ")}}));
    // One listed word may fill a set twice.
    EXPECT_EQ(sets(cp("оо"), words, 3, 1), (S{{cp("О"), cp("О")}}));
    EXPECT_TRUE(sets("", words, 3, 1).empty());
    EXPECT_TRUE(sets(cp("кто"), words, 0, 1).empty());
}

TEST(Anagrams, AgreeWithTryingEverySetOnSmallLists) {
    const std::string alphabet = cp("аабко") + "t";
    test::RandomText random(alphabet, 31);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> words;
        for (std::size_t k = random.pick(14); k > 0; --k)
            words.push_back(random.word(4));
        const std::string source = random.word(7);
        const std::size_t maxWords = 1 + random.pick(4), minLength = 1 + random.pick(2);
        auto actual = sets(source, words, maxWords, minLength);
        const std::size_t found = actual.size();
        // Sorting brings equal sets together, which std::unique needs to count them, and takes the
        // search's own order out of the comparison with the reference.
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(std::unique(actual.begin(), actual.end()) - actual.begin(),
                  static_cast<std::ptrdiff_t>(found))
            << "a set came twice";
        ASSERT_EQ(actual, literal::AnagramSets(source, words, maxWords, minLength))
            << cp1251::toUtf8(source) << " words " << maxWords << " min " << minLength;
    }
}
