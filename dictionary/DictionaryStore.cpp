/*
 * Runs one locked change of the dictionary's two files, and splits their bytes where a reader
 * stops so that a rewrite can carry the remainder along.
 */
#include "dictionary/DictionaryStore.h"

namespace pelorin {

DictionaryStore::Change::Change(const DictionaryStore &store)
    : m_store(store), m_lock{store.m_words, store.m_send} {
    // Done only with the lock held, so a temporary found here can't belong to another writer still
    // at work.
    m_lock.removeStaleTemporaries({store.m_words, store.m_send});
}

void DictionaryStore::Change::write(std::string_view words, std::string_view send) const {
    m_lock.replaceTogether({{m_store.m_words, words}, {m_store.m_send, send}});
}

void DictionaryStore::Change::write(const std::vector<std::string_view> &words,
                                    std::string_view send) const {
    m_lock.replaceTogether({{m_store.m_words, {}, words}, {m_store.m_send, send}});
}

namespace {

ReadableText cutAt(std::string_view bytes, std::size_t end) noexcept {
    if (end == std::string_view::npos)
        return {bytes, {}};
    return {bytes.substr(0, end), bytes.substr(end)};
}

} // namespace

ReadableText dictionaryText(std::string_view bytes) noexcept {
    return cutAt(bytes, bytes.find('\x1a'));
}

ReadableText listText(std::string_view bytes) noexcept {
    // The length is given because the literal starts with a byte 0: measured as a C string it
    // would be empty and nothing would be cut.
    return cutAt(bytes, bytes.find_first_of(std::string_view("\0\x1a", 2)));
}

std::string withAddedLines(std::string_view sendBytes, std::string_view lines) {
    const ReadableText readable = listText(sendBytes);
    std::string bytes(readable.text);
    // "A" plus "B\r\n" becomes "A\r\nB\r\n"; a lone CR or LF already counts as a line end.
    if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n')
        bytes += "\r\n";
    bytes += lines;
    bytes += readable.rest;
    return bytes;
}

} // namespace pelorin
