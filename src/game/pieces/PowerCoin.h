#pragma once

#include "game/pieces/Coin.h"

class RealCoin;

// A coin that a placed real coin has put on a free cell of one of its lines.
// PowerCoin_impl holds the behaviour.
class PowerCoin : public Coin {
public:
    // A powered coin along one direction bit (record type 1, that mask).
    static PowerCoin* create(std::uint32_t mask);
    static PowerCoin* create(const _Coin_Data_& data);

    virtual RealCoin* getMasterCoin() const = 0;
    virtual void setMasterCoin(RealCoin* master) = 0;

protected:
    PowerCoin() = default;
};
