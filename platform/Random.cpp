/*
 * Draws integers from a Mersenne Twister, reseeded on request from the clock.
 */
#include "platform/Random.h"

#include <chrono>

namespace pelorin {

void ClockRandom::reseedFromClock() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    // At most 86,399,999, so the cast to the 32-bit seed loses nothing.
    const auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000);
    m_engine.seed(static_cast<std::mt19937::result_type>(msOfDay));
}

std::int32_t ClockRandom::next(std::int32_t range) {
    std::uniform_int_distribution<std::int32_t> dist(0, range - 1);
    return dist(m_engine);
}

} // namespace pelorin
