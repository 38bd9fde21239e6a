/*
 * Replays a fixed list of draws in place of random numbers and logs each request, in order, as a
 * string that reseeds() and ranges() later read back.
 */
#include "tests/support/ScriptedRandom.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace pelorin::test {

ScriptedRandom::ScriptedRandom(std::deque<std::int32_t> script)
    : draws(std::move(script)), fault([](const std::string &what) { ADD_FAILURE() << what; }) {}

int ScriptedRandom::reseeds() const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), "seed"));
}

std::vector<std::int32_t> ScriptedRandom::ranges() const {
    std::vector<std::int32_t> out;
    for (const std::string &call : calls) {
        // "next 6" yields 6, the text after the five-character prefix; "seed" entries are skipped.
        if (call.starts_with("next "))
            out.push_back(std::stoi(call.substr(5)));
    }
    return out;
}

void ScriptedRandom::reseedFromClock() {
    calls.push_back("seed");
}

std::int32_t ScriptedRandom::next(std::int32_t range) {
    calls.push_back("next " + std::to_string(range));
    if (draws.empty()) {
        // With whenUsedUp set, an exhausted script is no fault and keeps giving that value.
        if (!whenUsedUp)
            fault("unexpected draw");
        return whenUsedUp.value_or(0);
    }
    const std::int32_t r = draws.front();
    draws.pop_front();
    // For range 6, draws 0 to 5 pass; 6 or -1 is reported.
    if (r < 0 || r >= range)
        fault("the script draws " + std::to_string(r) + " outside the range 0.." +
              std::to_string(range - 1) + " asked for");
    return r;
}

} // namespace pelorin::test
