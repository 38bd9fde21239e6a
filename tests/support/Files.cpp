/*
 * Converts test text strictly: a failed conversion throws, so no test runs on altered bytes.
 */
#include "tests/support/Files.h"

#include "platform/Cp1251.h"

#include <stdexcept>

namespace pelorin::test {

std::string cp(std::string_view utf8) {
    auto r = cp1251::fromUtf8(utf8);
    if (!r)
        throw std::invalid_argument("test text not representable in code page 1251");
    return *r;
}

} // namespace pelorin::test
