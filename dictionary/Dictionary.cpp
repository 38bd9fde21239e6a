/*
 * Keeps a word list in memory in step with its file and adds words to both. Loading records a
 * stamp of the file, and later calls compare that stamp to decide whether the list must be read
 * again. An add works in a fixed order: take the lock, refresh if needed, find the place, write
 * the files, and only then alter the list, so a failed write leaves memory as it was.
 */
#include "dictionary/Dictionary.h"

#include "platform/CharCase.h"
#include "platform/DictionaryLines.h"
#include "platform/InOutError.h"
#include "platform/LocaleCompare.h"
#include "platform/Memory.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <limits>

namespace pelorin {

std::int32_t CountDictionaryLines(const Dictionary &dict) {
    const std::size_t lines = textfile::countLinesOfFile(dict.wordsFile);
    // The limit itself is refused because one is added below: 2147483646 lines is the most that
    // fits.
    if (lines >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw InOutError::fromErrno(EFBIG);
    return static_cast<std::int32_t>(lines) + 1;
}

void LoadDictionary(Dictionary &dict) {
    // Taken before the read: a change during the read makes the stamp older than the list,
    // never newer, so the next add reads the file again rather than miss the change.
    const textfile::FileStamp stamp = textfile::stampOf(dict.wordsFile);
    std::string bytes = textfile::readBytes(dict.wordsFile);
    // Three lines counted as 4 give 5 slots, 0 to 4, the last one spare. A negative count is taken
    // as 0.
    const std::size_t slots =
        static_cast<std::size_t>(dict.DictLineCount < 0 ? 0 : dict.DictLineCount) + 1;
    std::vector<WordList::Span> spans;
    spans.reserve(slots);
    memory::prepareForWriting(spans.data(), slots * sizeof(WordList::Span));
    spans.emplace_back(); // slot 0
    // Spans hold offsets from this base, not pointers, so they stay valid when the bytes are moved
    // into the list.
    const char *base = bytes.data();
    const ReadableText readable = dictionaryText(bytes);
    textfile::forEachLine(readable.text, [&](std::string_view line) {
        spans.push_back(
            WordList::spanOf(static_cast<std::size_t>(line.data() - base), line.size()));
    });
    std::string rest(readable.rest);
    if (spans.size() < slots)
        spans.resize(slots); // the slots after the last line stay empty
    dict.DictWords.assign(std::move(bytes), std::move(spans));
    dict.DictLineCount = dict.DictWords.highestIndex();
    dict.wordsStamp = stamp;
    dict.wordsRest = std::move(rest);
}

std::optional<Dictionary> ReadAgainIfChanged(const Dictionary &dict) {
    const textfile::FileStamp stamp = textfile::stampOf(dict.wordsFile);
    // A file that is gone has nothing to keep: the list takes its place.
    if (stamp == dict.wordsStamp || !stamp.exists())
        return std::nullopt;
    Dictionary fresh;
    fresh.wordsFile = dict.wordsFile;
    fresh.sendFile = dict.sendFile;
    fresh.readOnly = dict.readOnly;
    LoadDictionary(fresh);
    // The fresh count started at 0, so loading made no spare slot. With three lines there are
    // slots 0 to 3, and this adds slot 4.
    fresh.DictWords.resize(fresh.DictWords.size() + 1);
    fresh.DictLineCount = fresh.DictWords.highestIndex();
    return fresh;
}

std::size_t EndWithoutSpare(const WordList &list) {
    // The size check keeps slot 0 from being taken for the spare. Five slots with slot 4 empty
    // give 4.
    return list.size() > 1 && list.isEmpty(list.size() - 1) ? list.size() - 1 : list.size();
}

DictionaryChange::DictionaryChange(const Dictionary &dict)
    : m_dict(dict), m_store(dict.store()), m_change(m_store), m_fresh(ReadAgainIfChanged(dict)) {}

void DictionaryChange::adoptInto(Dictionary &dict) {
    if (m_fresh)
        dict = std::move(*m_fresh);
    // A moved-from optional still counts as filled, so without the reset now() would return the
    // emptied dictionary.
    m_fresh.reset();
}

std::string DictionaryFileBytes(const WordList &list, std::size_t end, std::size_t at,
                                std::string_view insert, std::string_view rest) {
    std::vector<std::string_view> lines;
    lines.reserve(end + 1);
    for (std::size_t i = 1; i < end; ++i) {
        if (i == at && !insert.empty())
            lines.push_back(insert);
        lines.push_back(list[i]);
    }
    if (at >= end && !insert.empty())
        lines.push_back(insert);
    std::string bytes = textfile::joinLines(lines);
    bytes.append(rest);
    return bytes;
}

WordPlace PlaceOfWord(const WordList &list, std::size_t end, std::string_view word) {
    const locale::CompareToWord compare(word);
    WordPlace place{end, false};
    // Finding the place does not end the walk, since an equal entry may still follow in a list
    // that is not strictly sorted. It stops early only when both answers are known. For Б among А,
    // В, Д the slot is 2, and Д is still compared.
    for (std::size_t j = 1; j < end && !(place.present && place.slot < end); ++j) {
        if (list.isEmpty(j))
            continue;
        const int c = compare.compare(list[j]);
        if (c == 0)
            place.present = true;
        else if (c > 0 && place.slot == end)
            place.slot = j;
    }
    return place;
}

bool DictionaryHoldsWord(Dictionary &dict, std::string_view word) {
    try {
        if (std::optional<Dictionary> fresh = ReadAgainIfChanged(dict))
            dict = std::move(*fresh);
    } catch (const InOutError &) {
        return false;
    }
    // The full size will do here, as the walk skips an empty spare slot.
    return PlaceOfWord(dict.DictWords, dict.DictWords.size(), word).present;
}

bool AddWordToDictionary(Dictionary &dict, std::string_view word) {
    const std::string w = charcase::toUpper(word);
    if (textfile::holdsControlCharacter(w))
        throw InOutError::notAWord();
    if (dict.readOnly)
        throw InOutError::fromErrno(EROFS);
    // Both refusals above come first, so a refused word never waits for the lock.
    DictionaryChange change(dict);
    const WordList &list = change.now().DictWords;
    const std::size_t end = EndWithoutSpare(list);
    const WordPlace place = PlaceOfWord(list, end, w);
    if (place.present) {
        // Even when nothing is written, the caller receives the list that was read again.
        change.adoptInto(dict);
        return false;
    }
    const std::string added = withAddedLines(change.files().readSend(), w + "\r\n");
    change.files().write(DictionaryFileBytes(list, end, place.slot, w, change.now().wordsRest),
                         added);

    // Both files hold the word: now the list may.
    change.adoptInto(dict);
    // The reference `list` may point into the copy that adoptInto has just discarded, so the list
    // is taken from `dict` again. The indexes `end` and `place.slot` still hold.
    WordList &words = dict.DictWords;
    // The spare goes first so that the new word takes up its room: slots 0 to 4 shrink to 0 to 3,
    // and the insertion brings back slot 4. A place equal to `end` is now past the last slot,
    // hence the append.
    if (words.size() > end)
        words.removeLast();
    if (place.slot < words.size())
        words.insert(place.slot, w);
    else
        words.append(w);
    dict.DictLineCount = words.highestIndex();
    // Taken while the lock is still held. Without it the next add would see this write as a
    // foreign change and read the file again.
    dict.wordsStamp = textfile::stampOf(dict.wordsFile);
    return true;
}

void EnsureSendFile(const Dictionary &dict) {
    try {
        textfile::checkReadable(dict.sendFile);
    } catch (const InOutError &) {
        const DictionaryStore store = dict.store();
        const DictionaryStore::Change change(store);
        if (change.sendStamp().exists())
            return;
        // Only a missing file is made: one that is there but cannot be read (no read
        // right, not a regular file) would be replaced by an empty one, and the words
        // in it lost. The next append to it reports its error instead.
        std::error_code error;
        // symlink_status does not follow a final link, so a link with a missing target is not
        // reported as not_found.
        const auto status =
            std::filesystem::symlink_status(textfile::resolve(dict.sendFile), error);
        if (status.type() == std::filesystem::file_type::not_found)
            textfile::replaceBytes(dict.sendFile, {});
    }
}

void ReadDictionary(Dictionary &dict) {
    // The count must come first, because loading sizes the list from it and gets its spare slot
    // that way.
    dict.DictLineCount = CountDictionaryLines(dict);
    LoadDictionary(dict);
}

void OpenDictionary(Dictionary &dict) {
    ReadDictionary(dict);
    EnsureSendFile(dict);
}

} // namespace pelorin
