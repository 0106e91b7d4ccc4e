#pragma once

#include <cstdint>

namespace levels {

// A small deterministic generator (SplitMix64). The standard library's
// distributions differ between implementations, so the generator draws its
// own numbers: the same seed gives the same levels with every compiler.
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // A uniform number in 0..bound-1; bound must be positive.
    std::uint32_t below(std::uint32_t bound)
    {
        // Rejecting the uneven top of the range keeps every value equally likely.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t value = next();
        while (value >= limit) {
            value = next();
        }
        return static_cast<std::uint32_t>(value % bound);
    }

private:
    std::uint64_t m_state;
};

} // namespace levels
