/*
 * Converts test text to code page 1251 and runs test code as another user in a forked child, whose
 * exit status carries the result.
 */
#include "tests/support/Files.h"

#include "platform/Cp1251.h"

#include <cstdio>
#include <exception>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>

namespace pelorin::test {

std::string cp(std::string_view utf8) {
    auto r = cp1251::fromUtf8(utf8);
    if (!r)
        throw std::invalid_argument("test text not representable in code page 1251");
    return *r;
}

int asUser(uid_t uid, gid_t gid, const std::function<int()> &body) {
    // Otherwise the child would inherit pending output and print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The groups change first, because setuid gives up the root rights they need.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(97);
        int result = 98;
        try {
            result = body();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "as user %u: %s\n", static_cast<unsigned>(uid), e.what());
        }
        // _exit does not flush stdio itself.
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    // Only the low eight bits arrive: a body returning 256 gives 0.
    return WEXITSTATUS(status);
}

} // namespace pelorin::test
