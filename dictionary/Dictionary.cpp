#include "dictionary/Dictionary.h"

#include "dictionary/InsertionWalk.h"
#include "platform/CharCase.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "platform/Memory.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <limits>

namespace pelorin {

std::int32_t CountDictionaryLines(const Dictionary &dict) {
    const std::size_t lines = textfile::countLinesOfFile(dict.wordsFile);
    if (lines >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw InOutError::fromErrno(EFBIG);
    return static_cast<std::int32_t>(lines) + 1;
}

void LoadDictionary(Dictionary &dict) {
    std::string bytes = textfile::readBytes(dict.wordsFile);
    const std::size_t slots = static_cast<std::size_t>(dict.DictLineCount < 0 ? 0 : dict.DictLineCount) + 1;
    std::vector<WordList::Span> spans;
    spans.reserve(slots);
    memory::prepareForWriting(spans.data(), slots * sizeof(WordList::Span));
    spans.emplace_back(); // slot 0
    const char *base = bytes.data();
    textfile::forEachLine(bytes, [&](std::string_view line) {
        spans.push_back(WordList::Span{static_cast<std::uint32_t>(line.data() - base),
                                       static_cast<std::uint32_t>(line.size())});
    });
    if (spans.size() < slots)
        spans.resize(slots); // the slots after the last line stay empty
    dict.DictWords.assign(std::move(bytes), std::move(spans));
    dict.DictLineCount = dict.DictWords.highestIndex();
}

void AddWordToDictionary(Dictionary &dict, std::string_view word) {
    const std::string w = charcase::toUpper(word);
    WordList &list = dict.DictWords;
    if (list.size() > 1 && list.isEmpty(list.size() - 1))
        list.removeLast();
    const std::size_t j = InsertionSlot(list, w);
    if (j < list.size())
        list.insert(j, w);
    else
        list.append(w);
    dict.DictLineCount = list.highestIndex();

    std::vector<std::string_view> lines;
    lines.reserve(list.size());
    for (std::size_t i = 1; i < list.size(); ++i)
        lines.push_back(list[i]);
    textfile::replaceBytes(dict.wordsFile, textfile::joinLines(lines));
    textfile::appendBytes(dict.sendFile, w + "\r\n");
}

void EnsureSendFile(const Dictionary &dict) {
    try {
        textfile::checkReadable(dict.sendFile);
    } catch (const InOutError &) {
        textfile::replaceBytes(dict.sendFile, {});
    }
}

void OpenDictionary(Dictionary &dict) {
    dict.DictLineCount = CountDictionaryLines(dict);
    LoadDictionary(dict);
    EnsureSendFile(dict);
}

} // namespace pelorin
