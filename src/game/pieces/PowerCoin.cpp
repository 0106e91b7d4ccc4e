/*
 * Wraps a bare mask in a COIN_POWERED record, then builds a PowerCoin_impl and hands it the record
 * through CoinBase.
 */
#include "game/pieces/PowerCoin.h"

#include "game/pieces/PowerCoin_impl.h"

PowerCoin* PowerCoin::create(std::uint32_t mask)
{
    _Coin_Data_ data;
    data.type = COIN_POWERED;
    data.direction = mask;
    return create(data);
}

PowerCoin* PowerCoin::create(const _Coin_Data_& data)
{
    PowerCoin_impl* coin = PowerCoin_impl::create();
    if (coin)
        coin->CoinBase::setCoinData(data);
    return coin;
}
