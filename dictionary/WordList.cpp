/*
 * Keeps words as spans into one byte buffer and derives a search index from them on demand. Every
 * added word passes through store(), which puts its bytes at the end of the buffer and returns the
 * span for the slot. Changing or removing a slot touches only spans, so replaced words leave their
 * bytes behind until clear() or assign(). Each change of contents ends in changed(), which drops
 * the index, and the next index() call rebuilds it.
 */
#include "dictionary/WordList.h"

#include "platform/CharCase.h"
#include "platform/Memory.h"

#include <array>
#include <functional>
#include <stdexcept>

namespace pelorin {

unsigned WordIndex::bucket(unsigned char b) noexcept {
    constexpr unsigned kHardSign = 0xDA - 0xC0, kSoftSign = 0xDC - 0xC0, kIe = 0xC5 - 0xC0;
    if (b >= 0xC0) {
        // 0xE0 gives 32 & 31 = 0, the same bucket as 0xC0.
        const unsigned letter = (b - 0xC0) & 31u; // lower-case letters fold onto upper-case ones
        // Moving 0xDA from bucket 26 to 28 frees 26 for the non-letters, so 32 buckets suffice.
        return letter == kHardSign ? kSoftSign : letter;
    }
    if (b == 0xA8 || b == 0xB8)
        return kIe; // Ё
    return kHardSign; // every byte that is not a Cyrillic letter
}

namespace {

// The mask bit of every byte; none for the blank.
const std::array<std::uint32_t, 256> &bucketBits() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (unsigned b = 0; b < 256; ++b)
            t[b] = b == ' ' ? 0 : std::uint32_t{1} << WordIndex::bucket(static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

} // namespace

// Repeated letters set the same bit again; an empty or all-blank word gives 0.
std::uint32_t WordIndex::maskOf(std::string_view w) noexcept {
    const auto &bits = bucketBits();
    std::uint32_t m = 0;
    for (char c : w)
        m |= bits[static_cast<unsigned char>(c)];
    return m;
}

// The index is left out, so the copy builds its own on first request.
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
    // Computed before the append, because the current size is the new word's offset and a
    // length_error must leave the buffer untouched.
    const Span s = spanOf(m_bytes.size(), word.size());
    // `word` may point into m_bytes itself; append copies before any reallocation frees it.
    // std::less orders any two pointers, also those into different objects, where < need not.
    const std::less<const char *> before;
    if (!before(word.data(), m_bytes.data()) &&
        before(word.data(), m_bytes.data() + m_bytes.size())) {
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

// `slot` may equal size(), which appends; a larger value is not checked.
void WordList::insert(std::size_t slot, std::string_view word) {
    const Span s = store(word);
    m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(slot), s);
    changed();
}

void WordList::append(std::string_view word) {
    m_spans.push_back(store(word));
    changed();
}

// The list must have at least one slot.
void WordList::removeLast() {
    m_spans.pop_back();
    changed();
}

void WordList::clear() {
    m_spans.clear();
    m_bytes.clear();
    changed();
}

WordList::Span WordList::spanOf(std::size_t offset, std::size_t length) {
    // Subtracting avoids a wrapping sum: at offset 4294967290 a length of 5 passes and 6 throws.
    if (offset > UINT32_MAX || length > UINT32_MAX - offset)
        throw std::length_error("word list larger than 4 GiB");
    return Span{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)};
}

void WordList::assign(std::string bytes, std::vector<Span> spans) {
    // All spans are checked before either member is replaced. With 10 bytes, offset 8 allows
    // length 2 but not 3.
    for (const Span &s : spans)
        if (s.offset > bytes.size() || s.length > bytes.size() - s.offset)
            throw std::out_of_range("word list span outside its bytes");
    m_bytes = std::move(bytes);
    m_spans = std::move(spans);
    changed();
}

// Contents stay the same, so the index is kept.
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
        // Converting byte for byte over the whole buffer keeps every span valid for the
        // upper-cased copy.
        for (std::size_t i = 0; i < m_bytes.size(); ++i)
            idx->upper[i] = static_cast<char>(up[static_cast<unsigned char>(m_bytes[i])]);
        idx->masks.reserve(m_spans.size());
        memory::prepareForWriting(idx->masks.data(), idx->masks.capacity() * sizeof(std::uint32_t));
        idx->masks.resize(m_spans.size());
        idx->lengths.resize(m_spans.size());
        for (std::size_t i = 0; i < m_spans.size(); ++i) {
            const Span s = m_spans[i];
            idx->masks[i] = WordIndex::maskOf(std::string_view(idx->upper.data() + s.offset, s.length));
            idx->lengths[i] = static_cast<std::uint8_t>(s.length < 255 ? s.length : 255);
        }
        // Stored only once complete, so an exception while building leaves no partial index.
        m_index = std::move(idx);
    }
    return *m_index;
}

} // namespace pelorin
