// The two line readers against byte-by-byte readings of their rules.
//  * The dictionary's rules (a CR ends a line, an LF right after it belongs to the line end,
//    byte 26 ends the text): the reader in memory, the line count, and the start-up's count
//    and load through a real file. What the dictionary writer writes reads back line for line.
//  * The whole-file list reader's rules (a line ends at CR, LF or CR LF; byte 0 ends the
//    text): in memory and through a real file. What the list writer writes reads back.
#include "dictionary/Dictionary.h"
#include "fuzz/FuzzSupport.h"
#include "platform/DictionaryLines.h"
#include "platform/ListFile.h"
#include "tests/reference/Literal.h"

namespace {

using namespace pelorin;

// The file line counter reads in blocks of this size; an input whose first byte is 0xFF goes
// into the file behind filler that puts its first bytes across the first block boundary
// (for the count and the load only).
constexpr std::size_t kPieceSize = textfile::LineBlockReader::kBlockBytes;

std::vector<std::string_view> viewsOf(const std::vector<std::string> &lines) {
    return {lines.begin(), lines.end()};
}

std::vector<std::string> dictionaryReading(std::string_view text) {
    std::vector<std::string> lines;
    textfile::forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);

    // The dictionary's reader in memory.
    const std::vector<std::string> lines = literal::ReadLines(text);
    PELORIN_FUZZ_CHECK(dictionaryReading(text) == lines);
    PELORIN_FUZZ_CHECK(textfile::countLines(text) == lines.size());
    PELORIN_FUZZ_CHECK(dictionaryReading(textfile::joinLines(viewsOf(lines))) == lines);

    // The list reader in memory.
    const std::vector<std::string> list = literal::ReadList(text);
    PELORIN_FUZZ_CHECK(textfile::splitList(text) == list);
    PELORIN_FUZZ_CHECK(textfile::splitList(textfile::joinLines(viewsOf(list))) == list);

    // Both through a real file. The filler holds no line end, and the input behind it starts
    // with 0xFF, so the filler only lengthens the first line.
    std::string fileBytes;
    if (size > 0 && data[0] == 0xFF)
        fileBytes.assign(kPieceSize - 1 - (size > 1 ? data[1] % 3 : 0), 'x');
    const std::size_t filler = fileBytes.size();
    fileBytes.append(text);
    std::vector<std::string> fileLines = lines;
    if (filler > 0)
        fileLines.front().insert(0, filler, 'x');

    Dictionary dict;
    dict.wordsFile = fuzz::scratchFolder() / "Words.txt";
    dict.sendFile = fuzz::scratchFolder() / "send.txt";
    fuzz::writeFile(dict.wordsFile, fileBytes);
    dict.DictLineCount = CountDictionaryLines(dict);
    PELORIN_FUZZ_CHECK(static_cast<std::size_t>(dict.DictLineCount) == fileLines.size() + 1);
    LoadDictionary(dict);
    const WordList &words = dict.DictWords;
    PELORIN_FUZZ_CHECK(words.size() == fileLines.size() + 2);
    PELORIN_FUZZ_CHECK(dict.DictLineCount == words.highestIndex());
    PELORIN_FUZZ_CHECK(words.isEmpty(0) && words.isEmpty(words.size() - 1));
    for (std::size_t i = 0; i < fileLines.size(); ++i)
        PELORIN_FUZZ_CHECK(words[i + 1] == fileLines[i]);

    // The list reader reads the file whole, in no pieces: the filler would only slow it down.
    if (filler == 0)
        PELORIN_FUZZ_CHECK(textfile::readList(dict.wordsFile) == list);
    return 0;
}
