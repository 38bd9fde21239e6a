#pragma once

// Faults put into the file layer's steps (textfile::faults): a test fails a step with an
// errno, or ends the process there as a kill would, and counts a change's steps.
#include "platform/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pelorin::test {

using Step = textfile::faults::Step;

using TracedStep = std::pair<Step, std::filesystem::path>;

// The hook's script: counts the steps (and keeps them, in order), and at step `at` (and at
// `alsoAt`) fails with `error` or, with `kill`, ends the process there (no unwinding,
// nothing cleaned up).
struct FaultScript {
    int steps = 0;
    int at = -1;
    int alsoAt = -1;
    int error = EIO;
    bool kill = false;
    Step failedStep{};
    std::filesystem::path failedFile;
    std::vector<TracedStep> trace;
};

inline FaultScript &faultScript() {
    static FaultScript script;
    return script;
}

inline int scriptedFault(Step step, const std::filesystem::path &file) {
    FaultScript &s = faultScript();
    s.trace.emplace_back(step, file);
    const int n = s.steps++;
    if (n != s.at && n != s.alsoAt)
        return 0;
    if (n == s.at) {
        s.failedStep = step;
        s.failedFile = file;
    }
    if (s.kill)
        ::_exit(0);
    return s.error;
}

// For its lifetime, step `at` (from 0) fails with `error`, or ends the process with `kill`;
// -1 only counts.
class Faults {
public:
    explicit Faults(int at, int error = EIO, bool kill = false, int alsoAt = -1) {
        FaultScript &s = faultScript();
        s = FaultScript{};
        s.at = at;
        s.alsoAt = alsoAt;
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

// The steps a change makes when nothing fails, in order.
template <typename F> std::vector<TracedStep> traceOf(F &&change) {
    const Faults counting(-1);
    change();
    return faultScript().trace;
}

// The step at which a change of several files is made: the removal of its record. A step
// failed at or before it must fail the change; only the tidying after it may fail unseen.
inline int commitStep(const std::vector<TracedStep> &trace) {
    for (int i = static_cast<int>(trace.size()) - 1; i >= 0; --i)
        if (trace[i].first == Step::Unlink && trace[i].second.filename() == ".pelorin.journal")
            return i;
    return -1;
}

} // namespace pelorin::test
