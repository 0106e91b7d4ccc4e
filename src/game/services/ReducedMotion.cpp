#include "game/services/ReducedMotion.h"

#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"

#include <algorithm>

bool ReducedMotion::isOn()
{
    return pe::KeyValueStore::getInstance().getIntegerForKey(kKey, 0) != 0;
}

void ReducedMotion::setOn(bool on)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(kKey, on ? 1 : 0);
    apply();
}

void ReducedMotion::apply()
{
    pe::Director::getInstance()->setReducedMotion(isOn());
}

float ReducedMotion::cap(float seconds)
{
    return pe::Director::getInstance()->isReducedMotion() ? std::min(seconds, kLongestMove) : seconds;
}
