#include "game/ChooseComputerWord.h"

// Placeholder until the choice lands.
namespace pelorin {
std::string ChooseComputerWord(WordList &, int, RandomSource &) { return std::string(kCompLose); }
} // namespace pelorin
