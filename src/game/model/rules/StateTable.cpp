/*
 * Stores visited positions in a linearly probed hash table whose slots number the keys packed in
 * one byte array. A visit first makes room, then probes from the hash until it meets the same key
 * or an empty slot.
 */
#include "game/model/rules/StateTable.h"

#include <cstring>

namespace {
constexpr std::size_t kInitialSlots = 1024; // a power of two
}

StateTable::StateTable(std::size_t keyLength) : m_keyLength(keyLength), m_slots(kInitialSlots)
{
}

bool StateTable::visit(const std::uint8_t* key, std::uint64_t hash, std::uint32_t depth)
{
    // Kept at most half full so that probe runs stay short.
    if ((m_count + 1) * 2 > m_slots.size()) {
        // With 512 keys in 1024 slots the next visit doubles the table, even if its key is already
        // known.
        grow();
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.key == 0) {
            m_keys.insert(m_keys.end(), key, key + m_keyLength);
            ++m_count;
            slot.hash = hash;
            slot.key = static_cast<std::uint32_t>(m_count);
            slot.depth = depth;
            return true;
        }
        if (slot.hash == hash && (m_keyLength == 0 || std::memcmp(keyAt(slot.key), key, m_keyLength) == 0)) {
            // Arriving at depth 5 after 7 returns true, so the position is searched again; 7 after
            // 5 returns false.
            if (depth < slot.depth) {
                slot.depth = depth;
                return true;
            }
            return false;
        }
    }
}

void StateTable::clear()
{
    m_slots.assign(kInitialSlots, Slot{});
    m_keys.clear();
    m_count = 0;
}

void StateTable::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.key == 0) {
            continue;
        }
        // The wider mask changes home slots, so each entry is probed in again; key numbers stay
        // valid because m_keys is untouched.
        std::size_t i = slot.hash & mask;
        while (m_slots[i].key != 0) {
            i = (i + 1) & mask;
        }
        m_slots[i] = slot;
    }
}
