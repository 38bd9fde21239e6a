/*
 * Rounds a buffer inward to whole pages and passes that range to madvise, whose result is ignored.
 */
#include "platform/Memory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace pelorin::memory {

void prepareForWriting(void *data, std::size_t bytes) noexcept {
    constexpr std::size_t kWorthIt = 1 << 21;
    if (bytes < kWorthIt)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounds up, so a page shared with other data is left out: with 4096-byte pages, address 5000
    // becomes 8192.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end <= begin)
        return;
    void *p = reinterpret_cast<void *>(begin);
#ifdef MADV_HUGEPAGE
    ::madvise(p, end - begin, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    ::madvise(p, end - begin, MADV_POPULATE_WRITE);
#endif
}

} // namespace pelorin::memory
