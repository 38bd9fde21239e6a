#pragma once

// Faults put into the file layer's steps (textfile::faults): a test fails a step with an
// errno, or ends the process there as a kill would, and counts a change's steps.
#include "platform/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace pelorin::test {

using Step = textfile::faults::Step;

// The hook's script: counts the steps, and at step `at` fails with `error` or, with `kill`,
// ends the process there (no unwinding, nothing cleaned up).
struct FaultScript {
    int steps = 0;
    int at = -1;
    int error = EIO;
    bool kill = false;
    Step failedStep{};
    std::filesystem::path failedFile;
};

inline FaultScript &faultScript() {
    static FaultScript script;
    return script;
}

inline int scriptedFault(Step step, const std::filesystem::path &file) {
    FaultScript &s = faultScript();
    if (s.steps++ != s.at)
        return 0;
    s.failedStep = step;
    s.failedFile = file;
    if (s.kill)
        ::_exit(0);
    return s.error;
}

// For its lifetime, step `at` (from 0) fails with `error`, or ends the process with `kill`;
// -1 only counts.
class Faults {
public:
    explicit Faults(int at, int error = EIO, bool kill = false) {
        FaultScript &s = faultScript();
        s = FaultScript{};
        s.at = at;
        s.error = error;
        s.kill = kill;
        textfile::faults::setHook(&scriptedFault);
    }
    ~Faults() { textfile::faults::setHook(nullptr); }
    Faults(const Faults &) = delete;
    Faults &operator=(const Faults &) = delete;
};

// How many steps a change makes when nothing fails.
template <typename F> int stepsOf(F &&change) {
    const Faults counting(-1);
    change();
    return faultScript().steps;
}

} // namespace pelorin::test
