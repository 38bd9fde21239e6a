#include "game/ChooseComputerWord.h"

namespace pelorin {

std::string ChooseComputerWord(WordList &ComputerWords, GameLevel level, RandomSource &random) {
    const std::size_t n = ComputerWords.size();
    std::size_t chosen = n; // none
    switch (level) {
    case GameLevel::Easy: { // the first of the shortest words; 100 characters or more never qualify
        std::size_t best = 100;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t len = ComputerWords[i].size();
            if (len != 0 && len < best) {
                best = len;
                chosen = i;
            }
        }
        break;
    }
    case GameLevel::Medium: { // a random word; the draw never reaches the last slot
        if (n <= 1)
            break;
        random.reseedFromClock();
        const std::int32_t r = random.next(static_cast<std::int32_t>(n - 1));
        if (r >= 0 && static_cast<std::size_t>(r) < n &&
            !ComputerWords.isEmpty(static_cast<std::size_t>(r))) {
            chosen = static_cast<std::size_t>(r);
            break;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!ComputerWords.isEmpty(i)) {
                chosen = i;
                break;
            }
        }
        break;
    }
    case GameLevel::Hard: { // the first of the longest words; one-character words never qualify
        std::size_t best = 1;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t len = ComputerWords[i].size();
            if (len > best) {
                best = len;
                chosen = i;
            }
        }
        break;
    }
    default:
        break;
    }
    if (chosen == n)
        return std::string(kCompLose);
    std::string word(ComputerWords[chosen]);
    ComputerWords.clearSlot(chosen);
    return word;
}

} // namespace pelorin
