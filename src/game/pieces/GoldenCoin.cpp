/*
 * Makes and initialises the movable coin; its behaviour comes from RealCoin_impl.
 */
#include "game/pieces/GoldenCoin.h"

#include "engine/base/Factory.h"

GoldenCoin* GoldenCoin::create()
{
    return pe::makeAutoreleased(new GoldenCoin(), &GoldenCoin::init);
}
