#pragma once

#include <cstdint>
#include <random>

namespace pelorin {

// A uniform pseudo-random integer source that can be reseeded from the clock. The game
// reseeds before every draw of its middle level; tests substitute a scripted source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Reseeds from the time of day, in milliseconds.
    virtual void reseedFromClock() = 0;
    // A value drawn uniformly from 0 to range - 1; range is at least 1.
    virtual std::int32_t next(std::int32_t range) = 0;
};

class ClockRandom final : public RandomSource {
public:
    void reseedFromClock() override;
    std::int32_t next(std::int32_t range) override;

private:
    std::mt19937 m_engine{0};
};

} // namespace pelorin
