#pragma once

#include "game/data/LevelData.h"
#include "game/model/GridBasic.h"

#include <cstdint>
#include <memory>

// A coin on the grid: its kind, the directions it powers and the rest of
// its level record.
class CoinBase : public GridBasic {
public:
    // Coin kinds (`type`).
    enum : std::uint32_t {
        COIN_ORDINARY = 0,   // movable; blocks power
        COIN_POWERED = 1,    // made by the chain reaction
        COIN_FORCE_TURN = 2, // fixed; powers when a line reaches it
        COIN_SPARE = 3,      // accepted, produced by no level text
    };
    static constexpr std::uint32_t kMaxCoinType = COIN_SPARE;

    // Null when the kind is above 3.
    static std::unique_ptr<CoinBase> create(const _Coin_Data_& data);

    // Copies the six record fields; false, changing nothing, when the kind is above 3.
    virtual bool setCoinData(const _Coin_Data_& data);
    // True for kinds that power may reach and pass (1, 2, 3).
    virtual bool isAvailableCoin() const;
    // True for a powered coin.
    virtual bool isPoweringCoin() const;

    _Coin_Data_ getCoinData() const { return _Coin_Data_{type, direction, auxX, auxY, gridX, gridY}; }

    std::uint32_t type = COIN_ORDINARY;
    std::uint32_t direction = DIRECTION_NONE; // direction bits
    std::uint32_t auxX = 0;                   // kept and copied, otherwise unused
    std::uint32_t auxY = 0;
    std::uint32_t gridX = 0; // start cell of the level
    std::uint32_t gridY = 0;
};
