#include "dictionary/Dictionary.h"

#include "dictionary/InsertionWalk.h"
#include "platform/CharCase.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/Memory.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <limits>

namespace pelorin {

std::int32_t CountDictionaryLines(const Dictionary &dict) {
    const std::size_t lines = textfile::countLinesOfFile(dict.wordsFile);
    if (lines >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw InOutError::fromErrno(EFBIG);
    return static_cast<std::int32_t>(lines) + 1;
}

void LoadDictionary(Dictionary &dict) {
    // Taken before the read: a change during the read makes the stamp older than the list,
    // never newer, so the next add reads the file again rather than miss the change.
    const textfile::FileStamp stamp = textfile::stampOf(dict.wordsFile);
    std::string bytes = textfile::readBytes(dict.wordsFile);
    const std::size_t slots =
        static_cast<std::size_t>(dict.DictLineCount < 0 ? 0 : dict.DictLineCount) + 1;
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
    dict.wordsStamp = stamp;
}

namespace {

// Reads the dictionary file again as the start-up reads it: every line, then the spare
// slot. A read error leaves `dict` as it was.
void ReadDictionaryAgain(Dictionary &dict) {
    Dictionary fresh;
    fresh.wordsFile = dict.wordsFile;
    LoadDictionary(fresh);
    fresh.DictWords.resize(fresh.DictWords.size() + 1);
    dict.DictWords = std::move(fresh.DictWords);
    dict.DictLineCount = dict.DictWords.highestIndex();
    dict.wordsStamp = fresh.wordsStamp;
}

} // namespace

void RefreshDictionaryIfChanged(Dictionary &dict) {
    // A file that is gone has nothing to keep: the list takes its place.
    if (const auto stamp = textfile::stampOf(dict.wordsFile);
        stamp != dict.wordsStamp && stamp.exists())
        ReadDictionaryAgain(dict);
}

void WriteDictionaryFiles(Dictionary &dict, const textfile::WriteLock &lock,
                          std::string_view addedLines) {
    const WordList &list = dict.DictWords;
    std::vector<std::string_view> lines;
    lines.reserve(list.size());
    for (std::size_t i = 1; i < list.size(); ++i)
        lines.push_back(list[i]);
    lock.removeStaleTemporaries({dict.wordsFile, dict.sendFile});
    textfile::replaceBytes(dict.wordsFile, textfile::joinLines(lines));
    dict.wordsStamp = textfile::stampOf(dict.wordsFile);
    textfile::appendBytes(dict.sendFile, addedLines);
}

void AddWordToDictionary(Dictionary &dict, std::string_view word) {
    const std::string w = charcase::toUpper(word);
    if (textfile::holdsControlCharacter(w))
        throw InOutError::notAWord();
    const textfile::WriteLock lock(dict.wordsFile);
    RefreshDictionaryIfChanged(dict);

    WordList &list = dict.DictWords;
    if (list.size() > 1 && list.isEmpty(list.size() - 1))
        list.removeLast();
    const std::size_t j = InsertionSlot(list, w);
    if (j < list.size())
        list.insert(j, w);
    else
        list.append(w);
    dict.DictLineCount = list.highestIndex();
    WriteDictionaryFiles(dict, lock, w + "\r\n");
}

void EnsureSendFile(const Dictionary &dict) {
    try {
        textfile::checkReadable(dict.sendFile);
    } catch (const InOutError &) {
        const textfile::WriteLock lock(dict.sendFile);
        try {
            textfile::checkReadable(dict.sendFile);
        } catch (const InOutError &) {
            // Only a missing file is made: one that is there but cannot be read (no read
            // right, not a regular file) would be replaced by an empty one, and the words
            // in it lost. The next append to it reports its error instead.
            std::error_code error;
            const auto status =
                std::filesystem::symlink_status(textfile::resolve(dict.sendFile), error);
            if (status.type() == std::filesystem::file_type::not_found)
                textfile::replaceBytes(dict.sendFile, {});
        }
    }
}

void ReadDictionary(Dictionary &dict) {
    dict.DictLineCount = CountDictionaryLines(dict);
    LoadDictionary(dict);
}

void OpenDictionary(Dictionary &dict) {
    ReadDictionary(dict);
    EnsureSendFile(dict);
}

} // namespace pelorin
