// Word making: the fast ComposeWords (without and with the list's index) against the literal
// letter-by-letter walk, with Е and Ё apart and as one letter. The input's first line is the source
// word, every further line a slot of the word list (an empty line an empty slot); lines end at LF,
// bytes are code page 1251.
#include "fuzz/FuzzSupport.h"
#include "tests/reference/Literal.h"
#include "wordmaking/ComposeWords.h"

namespace {

using namespace pelorin;

bool sameResult(const ComposeResult &a, const ComposeResult &b) {
    if (a.FoundCount != b.FoundCount || a.SourceLength != b.SourceLength ||
        a.FoundWords.size() != b.FoundWords.size())
        return false;
    for (std::size_t i = 0; i < a.FoundWords.size(); ++i) {
        if (a.FoundWords[i] != b.FoundWords[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text = fuzz::bytesOf(data, size);
    const std::size_t eol = text.find('\n');
    const std::string_view source = text.substr(0, eol);
    WordList words(1);
    if (eol != std::string_view::npos) {
        text.remove_prefix(eol + 1);
        for (;;) {
            const std::size_t end = text.find('\n');
            words.append(text.substr(0, end));
            if (end == std::string_view::npos)
                break;
            text.remove_prefix(end + 1);
        }
    }

    // Both letter rules: Е and Ё as two letters (the default) and as one.
    for (const LetterRules rules : {LetterRules{false}, LetterRules{true}}) {
        WordList list = words; // a copy without the index, for the one-off path
        ComposeResult expected;
        literal::ComposeWords(source, list, expected, rules);
        PELORIN_FUZZ_CHECK(expected.FoundWords.size() ==
                           static_cast<std::size_t>(expected.FoundCount) + 1);

        ComposeResult fast;
        ComposeWords(source, list, fast, rules);
        PELORIN_FUZZ_CHECK(sameResult(fast, expected));

        (void)list.index(); // repeated searches take the index's letter masks
        ComposeResult indexed;
        ComposeWords(source, list, indexed, rules);
        PELORIN_FUZZ_CHECK(sameResult(indexed, expected));
    }
    return 0;
}
