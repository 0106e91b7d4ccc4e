/*
 * Builds a coin from a level record, refusing an unknown kind before any field is written.
 */
#include "game/model/CoinBase.h"

std::unique_ptr<CoinBase> CoinBase::create(const _Coin_Data_& data)
{
    auto coin = std::make_unique<CoinBase>();
    if (!coin->setCoinData(data)) {
        return nullptr;
    }
    return coin;
}

bool CoinBase::setCoinData(const _Coin_Data_& data)
{
    if (data.type > kMaxCoinType) {
        return false;
    }
    type = data.type;
    direction = data.direction;
    auxX = data.auxX;
    auxY = data.auxY;
    gridX = data.gridX;
    gridY = data.gridY;
    return true;
}

bool CoinBase::isAvailableCoin() const
{
    // Depends on the numbering: kinds from COIN_POWERED up pass power, so a blocking kind added
    // there would break this.
    return type >= COIN_POWERED && type <= kMaxCoinType;
}

bool CoinBase::isPoweringCoin() const
{
    return type == COIN_POWERED;
}
