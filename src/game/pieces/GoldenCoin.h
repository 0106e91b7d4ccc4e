#pragma once

#include "game/pieces/RealCoin_impl.h"

// The ordinary movable coin.
class GoldenCoin : public RealCoin_impl {
public:
    // A coin with no record yet; null when initialisation fails.
    static GoldenCoin* create();

protected:
    GoldenCoin() = default;
};
