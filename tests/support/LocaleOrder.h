#pragma once

// The dictionary's order (the locale comparison) as the "less than" of the standard sorts.
#include "platform/LocaleCompare.h"

#include <string_view>

namespace pelorin::test {

inline bool localeLess(std::string_view a, std::string_view b) {
    return locale::CompareStringA(a, b) < 0;
}

} // namespace pelorin::test
