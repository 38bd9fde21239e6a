/*
 * Builds four byte tables together on first use and hands out pointers into them, which stay valid
 * for the rest of the run; word comparison folds through the same tables.
 */
#include "dictionary/LetterRules.h"

#include "platform/CharCase.h"

#include <array>

namespace pelorin {
namespace {

constexpr unsigned char kUpperYo = 0xA8, kLowerYo = 0xB8, kUpperYe = 0xC5, kLowerYe = 0xE5;

struct FoldTables {
    std::array<unsigned char, 256> identity{}, yo{}, upper{}, upperYo{};
    FoldTables() {
        const unsigned char *up = charcase::upperTable();
        for (int b = 0; b < 256; ++b) {
            identity[b] = static_cast<unsigned char>(b);
            upper[b] = up[b];
        }
        yo = identity;
        yo[kUpperYo] = kUpperYe;
        yo[kLowerYo] = kLowerYe;
        // Upper-casing comes first, then the fold: where the upper table takes 0xB8 to 0xA8, the
        // entry becomes 0xC5.
        for (int b = 0; b < 256; ++b)
            upperYo[b] = yo[up[b]];
    }
};

const FoldTables &tables() {
    static const FoldTables t;
    return t;
}

} // namespace

const unsigned char *letterFoldTable(LetterRules rules) noexcept {
    return rules.yoAsE ? tables().yo.data() : tables().identity.data();
}

const unsigned char *upperFoldTable(LetterRules rules) noexcept {
    return rules.yoAsE ? tables().upperYo.data() : tables().upper.data();
}

bool sameWord(std::string_view a, std::string_view b, LetterRules rules) noexcept {
    // Folding maps one byte to one byte, so words of different lengths can't match.
    if (a.size() != b.size())
        return false;
    if (!rules.yoAsE)
        return a == b;
    const unsigned char *fold = letterFoldTable(rules);
    // The casts keep bytes from 0x80 up from becoming negative indices where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

} // namespace pelorin
