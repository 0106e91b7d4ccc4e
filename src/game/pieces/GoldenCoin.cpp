/*
 * Allocates, initialises and autoreleases the coin; a failed init yields null.
 */
#include "game/pieces/GoldenCoin.h"

GoldenCoin* GoldenCoin::create()
{
    auto* coin = new GoldenCoin();
    if (!coin->init()) {
        coin->release();
        return nullptr;
    }
    coin->autorelease();
    return coin;
}
