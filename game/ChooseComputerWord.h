#pragma once

#include "dictionary/WordList.h"
#include "platform/Random.h"

#include <string>

namespace pelorin {

// What ChooseComputerWord returns when it has no word to give; never equal to a word,
// since words are upper case.
inline constexpr std::string_view kCompLose = "CompLose";

// Takes the computer's answer out of ComputerWords by level (0 the first shortest word,
// 1 a random word, 2 the first longest word of two or more characters), empties its slot
// and returns it; returns "CompLose" and leaves the list alone when no word qualifies.
// Level 1 reseeds `random` from the clock before its draw.
std::string ChooseComputerWord(WordList &ComputerWords, int level, RandomSource &random);

} // namespace pelorin
