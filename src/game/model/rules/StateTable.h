#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Positions already reached by a search, keyed by a fixed-length byte string
// (the canonical position) and its hash, each with the fewest moves it was
// reached in. Open addressing keeps it to two flat arrays.
class StateTable {
public:
    explicit StateTable(std::size_t keyLength);

    // Records that the position was reached after `depth` moves. True when it
    // is new or was only reached with more moves before; false when a search
    // from here has already been made with at least as many moves to spare.
    bool visit(const std::uint8_t* key, std::uint64_t hash, std::uint32_t depth);
    void clear();
    std::size_t size() const { return m_count; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t key = 0; // 1 + the key's number in m_keys; 0 marks an empty slot
        std::uint32_t depth = 0;
    };

    void grow();
    const std::uint8_t* keyAt(std::uint32_t key) const { return m_keys.data() + (key - 1) * m_keyLength; }

    std::size_t m_keyLength;
    std::vector<Slot> m_slots;
    std::vector<std::uint8_t> m_keys;
    std::size_t m_count = 0;
};
