#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin::textfile {

// A set of byte values.
using ByteSet = std::array<bool, 256>;

// What a line must have to be worth a closer look. A search over a million lines spends
// most of its time stepping from line to line; the sieve finds the few lines that can pass
// from the bytes of 64 at a time, without visiting the others one by one.
struct LineSieve {
    // Every byte of the line (its line end aside) lies in `inner`.
    std::optional<ByteSet> inner;
    // The byte at `at` from the line's start lies in `set`; a shorter line does not pass.
    struct Place {
        std::size_t at;
        ByteSet set;
    };
    std::vector<Place> head; // used when `inner` is not given; kMaxPlaces at most
    static constexpr std::size_t kMaxPlaces = 4;
    static constexpr std::size_t kMaxAt = 63;
};

// Appends to `lines`, in order, every non-empty line of `text` under forEachLine's rules
// that passes the sieve. Where sieveSkipsLines() is true, those are all: only a line shorter
// than one of the head places may be kept without passing. Elsewhere (a processor without
// the vector instructions the sieve needs) every non-empty line is kept. Either way the
// caller still tests each line it gets.
void sieveLines(std::string_view text, const LineSieve &sieve,
                std::vector<std::string_view> &lines);
bool sieveSkipsLines();

// Whether a line that starts with `start` and may go on can still pass the sieve: every byte
// of `start` lies in `inner`, when that is given, and each head place that `start` reaches
// holds a byte of its set. For a line too long to be held whole (LineBlockReader's
// keepLong).
bool lineStartMayPass(const LineSieve &sieve, std::string_view start);

} // namespace pelorin::textfile
