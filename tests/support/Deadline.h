#pragma once

// Runs a piece of a test in a child process with a deadline, so that a call that hangs for
// ever (an open() that waits for a FIFO's writer, a read of /dev/zero) fails the test instead
// of stopping the whole run.
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pelorin::test {

// The child's exit status (what `body` returned), or -1 when it had to be killed after
// `seconds`.
inline int exitStatusWithin(int seconds, const std::function<int()> &body) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace pelorin::test
