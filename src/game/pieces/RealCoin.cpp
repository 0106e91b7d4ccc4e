/*
 * Picks the class from the record's type and applies the record; the coin is returned even if
 * setCoinData refuses it.
 */
#include "game/pieces/RealCoin.h"

#include "game/pieces/ForceTurnCoin.h"
#include "game/pieces/GoldenCoin.h"

RealCoin* RealCoin::create(const _Coin_Data_& data)
{
    RealCoin* coin = nullptr;
    if (data.type == COIN_FORCE_TURN)
        coin = ForceTurnCoin::create();
    else
        coin = GoldenCoin::create();
    if (coin)
        coin->setCoinData(data);
    return coin;
}
