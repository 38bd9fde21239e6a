#pragma once

#include "dictionary/WordList.h"
#include "platform/Random.h"

#include <cstdint>
#include <string>

namespace pelorin {

// What ChooseComputerWord returns when it has no word to give; never equal to a word,
// since words are upper case.
inline constexpr std::string_view kCompLose = "CompLose";

// The difficulty the player picks; its number is the item index of the difficulty choice.
enum class GameLevel : std::int32_t {
    Easy = 0,   // the first of the shortest remaining words
    Medium = 1, // a random remaining word
    Hard = 2,   // the first of the longest remaining words of two or more characters
};

// Takes the computer's answer out of ComputerWords by `level`, empties its slot and returns
// it; returns "CompLose" and leaves the list alone when no word qualifies, and at a level
// other than the three. Medium reseeds `random` from the clock before its draw.
std::string ChooseComputerWord(WordList &ComputerWords, GameLevel level, RandomSource &random);

} // namespace pelorin
