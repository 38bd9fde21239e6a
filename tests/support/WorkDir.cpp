/*
 * The constructor makes a uniquely named directory and enters it; the destructor goes back to the
 * previous one before deleting it.
 */
#include "tests/support/WorkDir.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace pelorin::test {

WorkDir::WorkDir() : m_previous(std::filesystem::current_path()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelorin-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        std::abort();
    std::filesystem::current_path(tmpl);
    m_dir = std::filesystem::current_path();
}

WorkDir::~WorkDir() {
    // Every call below reports failure here instead of throwing from a destructor, and a failed
    // step does not stop the next.
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_dir, ec);
}

} // namespace pelorin::test
