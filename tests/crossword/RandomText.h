#pragma once

// Seeded random choices for the differential tests: the same seed gives the same cases.
#include <cstddef>
#include <random>
#include <string>

namespace pelorin::test {

class RandomText {
public:
    RandomText(std::string alphabet, unsigned seed) : m_alphabet(std::move(alphabet)), m_rng(seed) {}

    // A value from 0 to n - 1.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }

    // A text of 0 to maxLen characters of the alphabet.
    std::string word(std::size_t maxLen) {
        std::string w(pick(maxLen + 1), ' ');
        for (char &c : w)
            c = m_alphabet[pick(m_alphabet.size())];
        return w;
    }

private:
    std::string m_alphabet;
    std::mt19937 m_rng;
};

} // namespace pelorin::test
