#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Search aids derived from a word list: the upper-cased bytes of every slot (same offsets
// as the list's own bytes), a letter mask and a capped length per slot. Built on the first
// request and dropped by any change of the list.
struct WordIndex {
    std::string upper;                // upper-cased copy of the list's byte buffer
    std::vector<std::uint32_t> masks; // per slot: the letter buckets present (blank excluded)
    std::vector<std::uint8_t> lengths; // per slot: length, 255 for 255 or more

    // The bucket (0..31) of an upper-cased byte: one per Cyrillic letter, except that Ё
    // shares Е's and Ъ shares Ь's, and one for every other byte. A mask is thus a necessary
    // test, never a sufficient one; 32 bits keep the scan over a million masks short.
    static unsigned bucket(unsigned char upperByte) noexcept;
    static std::uint32_t maskOf(std::string_view upperWord) noexcept;
};

// A word list: slots of code page 1251 byte strings, where an empty slot holds no word.
// Slot 0 is by convention always empty. The words lie in one shared byte buffer with an
// offset and a length per slot, so a list of a million words costs two allocations, not a
// million. A string_view handed out stays valid until the list is next changed.
class WordList {
public:
    WordList() = default;
    explicit WordList(std::size_t slotCount) : m_spans(slotCount) {}

    WordList(const WordList &other);
    WordList &operator=(const WordList &other);
    WordList(WordList &&) noexcept = default;
    WordList &operator=(WordList &&) noexcept = default;

    std::size_t size() const noexcept { return m_spans.size(); }
    // The highest slot index; -1 for a list without slots.
    std::int32_t highestIndex() const noexcept { return static_cast<std::int32_t>(m_spans.size()) - 1; }

    std::string_view operator[](std::size_t slot) const noexcept {
        const Span s = m_spans[slot];
        return std::string_view(m_bytes.data() + s.offset, s.length);
    }
    bool isEmpty(std::size_t slot) const noexcept { return m_spans[slot].length == 0; }

    // Resizes to `slots`; new slots are empty.
    void resize(std::size_t slotCount);
    void set(std::size_t slot, std::string_view word);
    void clearSlot(std::size_t slot);
    // Inserts before `slot`; the entries from there on move up by one.
    void insert(std::size_t slot, std::string_view word);
    void append(std::string_view word);
    void removeLast();
    void clear();

    // Replaces the whole list: the buffer is adopted and each slot refers into it by
    // (offset, length). A span that reaches past the buffer is refused with
    // std::out_of_range, and the list is left as it was.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    void assign(std::string bytes, std::vector<Span> spans);
    // The span of `length` bytes at `offset`; std::length_error when either end lies past
    // the 4 GiB that 32-bit offsets address (the limit every change of a list keeps).
    static Span spanOf(std::size_t offset, std::size_t length);
    void reserve(std::size_t slotCount, std::size_t bytes);

    const std::string &bytes() const noexcept { return m_bytes; }
    const std::vector<Span> &spans() const noexcept { return m_spans; }

    // The search aids for the current contents (built now if needed).
    const WordIndex &index() const;
    bool hasIndex() const noexcept { return m_index != nullptr; }

private:
    Span store(std::string_view word);
    void changed() noexcept { m_index.reset(); }

    std::string m_bytes;
    std::vector<Span> m_spans;
    mutable std::shared_ptr<const WordIndex> m_index;
};

} // namespace pelorin
