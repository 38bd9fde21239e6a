// The dictionaries as the build makes them: the default Words.txt holds the nouns a player
// types and none of the slurs, crude words, misspellings, fragments, names and unknown
// two-letter words; Words-full.txt holds it and the rare words besides; both are in the
// program's format (code page 1251, CR LF, locale order, no duplicates, ё words also with е).
#include "game/WordGame.h"
#include "platform/Cp1251.h"
#include "platform/ListFile.h"
#include "platform/LocaleCompare.h"
#include "tests/support/Files.h"
#include "tests/support/LocaleOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace pelorin;
using namespace pelorin::test;

namespace {

struct WordFile {
    std::string bytes;
    std::vector<std::string> lines;
    std::unordered_set<std::string> set;

    bool has(const char *utf8) const { return set.contains(cp(utf8)); }
};

WordFile readWordFile(const char *file) {
    WordFile w;
    w.bytes = readFile(file);
    w.lines = textfile::splitList(w.bytes);
    w.set.insert(w.lines.begin(), w.lines.end());
    return w;
}

const WordFile &defaultWords() {
    static const WordFile words = readWordFile(PELORIN_SYSTEM_DICT);
    return words;
}

const WordFile &fullWords() {
    static const WordFile words = readWordFile(PELORIN_FULL_DICT);
    return words;
}

// The words of one of our word lists (UTF-8, # comments), in code page 1251.
std::vector<std::string> listedWords(const std::string &file) {
    std::vector<std::string> words;
    for (const std::string &line : textfile::splitList(readFile(file)))
        if (!line.empty() && line[0] != '#')
            words.push_back(cp(line));
    return words;
}

// Every word of `words` is in `d` (present) or none is.
template <std::size_t N>
void expectWords(const WordFile &d, const char *const (&words)[N], bool present) {
    for (const char *w : words)
        EXPECT_EQ(d.has(w), present) << w;
}

std::string withYe(std::string w) {
    std::replace(w.begin(), w.end(), cp("ё")[0], cp("е")[0]);
    return w;
}

bool isRussianLetter(unsigned char b) {
    return b >= 0xE0 || b == 0xB8; // а..я, ё
}

// Words a player types, the default list must hold them.
const char *const kEveryday[] = {
    "кофе", "метро", "пальто", "кино", "такси", "радио", "кафе", "шоссе", "ёж", "еж", "дом",
    "собака", "ножницы", "сани", "очки", "колесо", "электростанция", "программирование", "сон",
    "лёд", "угол", "ветер", "сборник",
    // nouns made from adjectives, nouns in the plural, ё spellings, additions
    "больной", "знакомый", "русский", "дежурный", "заведующий", "операционная", "деньги",
    "пельмени", "кавычки", "рельсы", "опилки", "звездолёт", "звездолет", "велотренажёр",
    "велотренажер", "видеосъёмка", "селфи", "шаурма", "флешка", "таро", "микроволновка", "чипсы",
    "скриншот", "фейк", "эмодзи", "щипцы",
    // nouns that are also forms of other words, which a player plays
    "стекло", "пила", "белок", "рой", "мука", "мыло", "печь", "течь", "знать", "стать", "вина",
    "стих", "сталь", "брань", "часы", "пара", "век", "животное", "рабочий", "лень", "скрип",
    // the two-letter words a player knows
    "ад", "ас", "ил", "ля", "ми", "до", "ом", "па", "пи", "ре", "си", "уж", "ум", "ус", "фа", "щи",
    "юг", "яд", "як"};

// Faults found in the old list, and words that are not common nouns at all.
const char *const kFaults[] = {
    // slurs, crude words, insults
    "жид", "хач", "чурка", "кацап", "москаль", "пиндос", "негритос", "ниггер", "хохол", "немчура",
    "гомик", "педераст", "хер", "говно", "дерьмо", "жопа", "сука", "падла", "шлюха", "шалава",
    "курва", "ублюдок", "мразь",
    // misspellings, fragments of names, names, organisations, other parts of speech
    "электростация", "нефтепродуктобеспечение", "магнитоплазмодинамнка", "конкурентноспособность",
    "чукчанкасмоленка", "шри", "ланка", "франциско", "кабо", "сьерра", "собчак", "руцкой",
    "христос", "техас", "флорида", "кабул", "синай", "марс", "главмосфинуправление",
    "волгоградканалводстрой", "голодный", "повешенный", "полчетвертого", "москва", "иван", "ссср",
    "бегать", "красивый", "ежи", "соловьи", "углы", "сб", "ахи", "охи", "ква", "кбит", "лор", "пос",
    "понг", "арт", "экс", "фра",
    // crude words, coarse insults, dated slurs
    "полудурок", "недоумок", "подлюга", "орясина", "отродье", "трепло", "харя", "хайло", "мурло",
    "зенки", "задница", "порнуха", "отсос", "фигня", "хреновина", "алкаш", "басурман", "нехристь",
    "нацмен", "инородец", "жиденёнок", "жидененок", "итальяшка", "лярва", "хабалка", "подлюка",
    "фак", "порнушка", "какашка",
    // spellings with ё of other words, wrong or dated ones
    "стёр", "пёк", "силён", "трёпан", "помёта", "четвёрток", "коронёр", "кёрнер", "бельёвщица",
    "бечёвник", "стрёкот", "тёмник", "бытиё",
    // names and brands
    "рено", "тойота", "ауди", "спидола", "апис", "каин", "черномор",
    // a second review's: a verb and a case form taken for nouns, rare nouns whose spelling
    // with е is another common word (лёт: лет), crude words and slurs, brands
    "насесть", "ситце", "лет", "перед", "саек", "дрочена", "онанист", "содомит", "малоросс", "бош",
    "макаронник", "кодак", "фиат", "бьюик", "икарус"};

// Rare nouns that are more often forms of other words (вод: of вода; тут: an adverb),
// adjectives and interjections: only the wider list keeps them.
const char *const kOtherWords[] = {"вод",    "скал",   "стен",      "полом",  "ставок", "скуп",
                                   "сноси",  "сором",  "паря",      "тут",    "поём",   "упёк",
                                   "мочь",   "помочь", "плечи",     "полдни", "гирей",  "наглеца",
                                   "жилища", "внука",  "уголовный", "хлюп",   "кряк",   "квит"};

// Two-letter words nobody knows: only the wider list keeps them.
const char *const kUnknownTwoLetter[] = {"аи", "ар", "ер", "ди", "зи", "га", "го"};

// Rare words the spelling dictionaries lack: only the wider list keeps them.
const char *const kRare[] = {"амфитрион", "амфиктион"};

} // namespace

TEST(DefaultDictionary, holdsTheWordsAPlayerTypesAndNoneOfTheFaults) {
    const WordFile &d = defaultWords();
    ASSERT_GT(d.lines.size(), 35000u) << PELORIN_SYSTEM_DICT;
    expectWords(d, kEveryday, true);
    expectWords(d, kFaults, false);
    expectWords(d, kUnknownTwoLetter, false);
    expectWords(d, kRare, false);
    expectWords(d, kOtherWords, false);
}

TEST(DefaultDictionary, keepsOnlyTheListedTwoLetterWords) {
    std::unordered_set<std::string> allowed;
    for (const std::string &w : listedWords(PELORIN_DATA_DIR "/two-letter-words.txt"))
        allowed.insert(withYe(w));
    for (const std::string &w : listedWords(PELORIN_DATA_DIR "/additions.txt"))
        allowed.insert(withYe(w));
    for (const std::string &w : defaultWords().lines) {
        if (w.size() == 2) {
            EXPECT_TRUE(allowed.contains(withYe(w))) << cp1251::toUtf8(w);
        }
    }
}

TEST(FullDictionary, holdsTheDefaultAndTheRareWordsButNoneOfTheFaults) {
    const WordFile &f = fullWords();
    ASSERT_GT(f.lines.size(), defaultWords().lines.size() + 10000) << PELORIN_FULL_DICT;
    for (const std::string &w : defaultWords().lines) {
        ASSERT_TRUE(f.set.contains(w)) << cp1251::toUtf8(w);
    }
    expectWords(f, kRare, true);
    expectWords(f, kUnknownTwoLetter, true);
    expectWords(f, kOtherWords, true);
    expectWords(f, kFaults, false);
}

// Commonness.txt: a line `WORD<TAB>COUNT` for words of the wider list, in its order, each
// count a positive number; the everyday words have one, and a word with ё the same as with е.
TEST(Commonness, countsWordsOfTheListsInTheirOrder) {
    const std::string bytes = readFile(PELORIN_COMMONNESS);
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    const std::vector<std::string> &full = fullWords().lines;
    std::size_t at = 0;
    std::unordered_map<std::string, long long> counts;
    for (const std::string &line : textfile::splitList(bytes)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << cp1251::toUtf8(line);
        const std::string word = line.substr(0, tab);
        const std::string count = line.substr(tab + 1);
        ASSERT_FALSE(count.empty()) << cp1251::toUtf8(line);
        ASSERT_TRUE(std::all_of(count.begin(), count.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) << cp1251::toUtf8(line);
        while (at < full.size() && full[at] != word)
            ++at;
        ASSERT_LT(at, full.size())
            << cp1251::toUtf8(word) << ": not in the list, or out of its order";
        counts[word] = std::stoll(count);
        EXPECT_GT(counts[word], 0) << cp1251::toUtf8(word);
    }
    EXPECT_GT(counts.size(), 5000u);
    for (const char *w : {"дом", "собака", "ёлка", "лёд", "деньги", "больной", "селфи"})
        EXPECT_TRUE(counts.contains(cp(w))) << w;
    EXPECT_EQ(counts[cp("лёд")], counts[cp("лед")]);
    EXPECT_GT(counts[cp("дом")], counts[cp("ёлка")]);
    EXPECT_FALSE(counts.contains(cp("до"))) << "the note, not the preposition";
}

TEST(DefaultDictionary, bothListsLeaveOutTheStopListAndTheReviewsNonWords) {
    for (const char *list : {PELORIN_STOP_LIST, PELORIN_DATA_DIR "/not-words.txt"}) {
        const std::vector<std::string> words = listedWords(list);
        EXPECT_GT(words.size(), 50u) << list;
        for (const std::string &w : words)
            for (const WordFile *d : {&defaultWords(), &fullWords()}) {
                EXPECT_FALSE(d->set.contains(w)) << list << ": " << cp1251::toUtf8(w);
                EXPECT_FALSE(d->set.contains(withYe(w))) << list << ": " << cp1251::toUtf8(w);
            }
    }
}

TEST(DefaultDictionary, bothListsAreInTheProgramsFormat) {
    static const std::string vowels = cp("аеёиоуыэюя");
    for (const WordFile *d : {&defaultWords(), &fullWords()}) {
        EXPECT_TRUE(d->bytes.ends_with("\r\n"));
        EXPECT_EQ(d->set.size(), d->lines.size()) << "duplicate lines";
        std::size_t withYo = 0;
        for (const std::string &w : d->lines) {
            ASSERT_GE(w.size(), 2u) << cp1251::toUtf8(w);
            ASSERT_TRUE(std::all_of(w.begin(), w.end(), [](char c) {
                return isRussianLetter(static_cast<unsigned char>(c));
            })) << cp1251::toUtf8(w);
            ASSERT_NE(w.find_first_of(vowels), std::string::npos) << cp1251::toUtf8(w);
            if (withYe(w) != w) {
                ++withYo;
                EXPECT_TRUE(d->set.contains(withYe(w))) << cp1251::toUtf8(w);
            }
        }
        EXPECT_GT(withYo, 1000u);
        for (std::size_t i = 1; i < d->lines.size(); ++i)
            ASSERT_FALSE(test::localeLess(d->lines[i], d->lines[i - 1]))
                << cp1251::toUtf8(d->lines[i - 1]) << " before " << cp1251::toUtf8(d->lines[i]);
    }
}

// The hard level plays the longest word first: on the old list a misspelling.
TEST(DefaultDictionary, theHardLevelsFirstAnswerOnElectrostantsiyaIsAWord) {
    std::filesystem::copy_file(PELORIN_SYSTEM_DICT, "Words.txt");
    Dictionary dict;
    OpenDictionary(dict);
    ComposeResult found;
    WordGame game{dict, found};
    ASSERT_TRUE(game.start(cp("электростанция")));
    const std::optional<std::string> answer = game.computerAnswer(GameLevel::Hard);
    ASSERT_TRUE(answer);
    EXPECT_EQ(cp1251::toUtf8(*answer), "КАНЦЕЛЯРИСТ");
}
