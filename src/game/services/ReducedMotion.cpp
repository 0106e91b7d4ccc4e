/*
 * Stores the motion setting and shortens movements by it. The stored value reaches cap and flight
 * only through apply, which copies it to the director they ask.
 */
#include "game/services/ReducedMotion.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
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
    // Comes after the store is written, because apply reads the setting back from there.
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

pe::ActionInterval* ReducedMotion::flight(float seconds, const std::function<pe::ActionInterval*(float seconds)>& make)
{
    const float moving = cap(seconds);
    if (moving >= seconds)
        return make(seconds);
    // With the setting on, 0.5 seconds becomes a 0.3 second movement and a 0.2 second wait.
    return pe::Sequence::create({make(moving), pe::DelayTime::create(seconds - moving)});
}
