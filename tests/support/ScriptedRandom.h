#pragma once

#include "platform/Random.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

// A RandomSource for tests: it answers draws from a script, front first, and records what
// was asked, in order: "seed" for a reseed, "next N" for a draw from 0..N-1.
//
// A scripted value outside the range asked for is a fault of the test, and so is a draw once
// the script is used up, unless `whenUsedUp` gives the answer for such draws. Faults go to
// `fault`, a GoogleTest failure unless a test sets another report.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<std::int32_t> script = {});

    std::deque<std::int32_t> draws;
    std::optional<std::int32_t> whenUsedUp;
    std::function<void(const std::string &)> fault;
    std::vector<std::string> calls;

    // The reseeds asked for, and the ranges of the draws, in order.
    int reseeds() const;
    std::vector<std::int32_t> ranges() const;

    void reseedFromClock() override;
    std::int32_t next(std::int32_t range) override;
};

} // namespace pelorin::test
