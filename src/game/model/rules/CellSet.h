#pragma once

#include <bit>
#include <cstdint>

// A set of cell indices below 128 (a board has at most 10 x 12 = 120 cells),
// kept as two machine words so that unions, intersections and counts are a
// few instructions each.
class CellSet {
public:
    static constexpr int kCapacity = 128;

    void add(int cell) { m_words[cell >> 6] |= std::uint64_t{1} << (cell & 63); }
    void remove(int cell) { m_words[cell >> 6] &= ~(std::uint64_t{1} << (cell & 63)); }
    bool contains(int cell) const { return (m_words[cell >> 6] >> (cell & 63)) & 1U; }
    bool empty() const { return (m_words[0] | m_words[1]) == 0; }
    int count() const { return std::popcount(m_words[0]) + std::popcount(m_words[1]); }

    // The lowest index in the set, or -1 when it is empty.
    int first() const
    {
        if (m_words[0] != 0) {
            return std::countr_zero(m_words[0]);
        }
        if (m_words[1] != 0) {
            return 64 + std::countr_zero(m_words[1]);
        }
        return -1;
    }

    // Calls fn(cell) for every member in ascending order.
    template <typename Fn>
    void forEach(Fn&& fn) const
    {
        for (int w = 0; w < 2; ++w) {
            std::uint64_t bits = m_words[w];
            while (bits != 0) {
                fn(w * 64 + std::countr_zero(bits));
                bits &= bits - 1;
            }
        }
    }

    std::uint64_t word(int index) const { return m_words[index]; }

    CellSet operator&(const CellSet& other) const
    {
        return {m_words[0] & other.m_words[0], m_words[1] & other.m_words[1]};
    }
    CellSet operator|(const CellSet& other) const
    {
        return {m_words[0] | other.m_words[0], m_words[1] | other.m_words[1]};
    }
    // Members of this set that are not in `other`.
    CellSet minus(const CellSet& other) const
    {
        return {m_words[0] & ~other.m_words[0], m_words[1] & ~other.m_words[1]};
    }
    CellSet& operator|=(const CellSet& other)
    {
        m_words[0] |= other.m_words[0];
        m_words[1] |= other.m_words[1];
        return *this;
    }
    bool operator==(const CellSet& other) const = default;

    CellSet() = default;

private:
    CellSet(std::uint64_t low, std::uint64_t high) : m_words{low, high} {}

    std::uint64_t m_words[2] = {0, 0};
};
