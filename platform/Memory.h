#pragma once

#include <cstddef>

namespace pelorin::memory {

// Asks the system to back a large buffer that is about to be filled with few, large pages
// at once, instead of taking a page fault for every 4 KiB as it is first written. Only a
// hint: it changes no contents and does nothing where the system lacks it.
void prepareForWriting(void *data, std::size_t bytes) noexcept;

} // namespace pelorin::memory
