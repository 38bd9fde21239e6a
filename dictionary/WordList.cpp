#include "dictionary/WordList.h"

#include "platform/CharCase.h"
#include "platform/Memory.h"

#include <stdexcept>

namespace pelorin {

unsigned WordIndex::bucket(unsigned char b) noexcept {
    if (b >= 0xC0)
        return (b - 0xC0) & 31u; // А..Я (lower-case letters only reach here un-upper-cased)
    if (b == 0xA8)
        return 32; // Ё
    if (b >= 'A' && b <= 'Z')
        return 33u + (b - 'A'); // 33..58
    if (b >= '0' && b <= '9')
        return 59;
    return 60u + (b & 3u); // 60..63
}

std::uint64_t WordIndex::maskOf(std::string_view w) noexcept {
    std::uint64_t m = 0;
    for (char c : w)
        if (c != ' ')
            m |= std::uint64_t{1} << bucket(static_cast<unsigned char>(c));
    return m;
}

WordList::WordList(const WordList &other) : m_bytes(other.m_bytes), m_spans(other.m_spans) {}

WordList &WordList::operator=(const WordList &other) {
    if (this != &other) {
        m_bytes = other.m_bytes;
        m_spans = other.m_spans;
        changed();
    }
    return *this;
}

WordList::Span WordList::store(std::string_view word) {
    if (word.empty())
        return Span{};
    if (m_bytes.size() + word.size() > UINT32_MAX)
        throw std::length_error("word list larger than 4 GiB");
    Span s{static_cast<std::uint32_t>(m_bytes.size()), static_cast<std::uint32_t>(word.size())};
    // `word` may point into m_bytes itself; append copies before any reallocation frees it.
    if (word.data() >= m_bytes.data() && word.data() < m_bytes.data() + m_bytes.size()) {
        const std::string copy(word);
        m_bytes.append(copy);
    } else {
        m_bytes.append(word);
    }
    return s;
}

void WordList::resize(std::size_t slots) {
    m_spans.resize(slots);
    changed();
}

void WordList::set(std::size_t slot, std::string_view word) {
    m_spans.at(slot) = store(word);
    changed();
}

void WordList::clearSlot(std::size_t slot) {
    m_spans.at(slot) = Span{};
    changed();
}

void WordList::insert(std::size_t slot, std::string_view word) {
    const Span s = store(word);
    m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(slot), s);
    changed();
}

void WordList::append(std::string_view word) {
    m_spans.push_back(store(word));
    changed();
}

void WordList::removeLast() {
    m_spans.pop_back();
    changed();
}

void WordList::clear() {
    m_spans.clear();
    m_bytes.clear();
    changed();
}

void WordList::assign(std::string bytes, std::vector<Span> spans) {
    m_bytes = std::move(bytes);
    m_spans = std::move(spans);
    changed();
}

void WordList::reserve(std::size_t slots, std::size_t bytes) {
    m_spans.reserve(slots);
    m_bytes.reserve(bytes);
}

const WordIndex &WordList::index() const {
    if (!m_index) {
        auto idx = std::make_shared<WordIndex>();
        const unsigned char *up = charcase::upperTable();
        idx->upper.reserve(m_bytes.size());
        memory::prepareForWriting(idx->upper.data(), idx->upper.capacity());
        idx->upper.resize(m_bytes.size());
        for (std::size_t i = 0; i < m_bytes.size(); ++i)
            idx->upper[i] = static_cast<char>(up[static_cast<unsigned char>(m_bytes[i])]);
        idx->masks.resize(m_spans.size());
        idx->lengths.resize(m_spans.size());
        for (std::size_t i = 0; i < m_spans.size(); ++i) {
            const Span s = m_spans[i];
            idx->masks[i] = WordIndex::maskOf(std::string_view(idx->upper.data() + s.offset, s.length));
            idx->lengths[i] = static_cast<std::uint8_t>(s.length < 255 ? s.length : 255);
        }
        m_index = std::move(idx);
    }
    return *m_index;
}

} // namespace pelorin
