/*
 * Checks that the stored sound setting reaches both player volumes when the game starts, and that
 * turning the switch on changes the store and the effects volume at once.
 */
#include "game/app/AppTestFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/KeyValueStore.h"
#include "game/menus/SoundSwitch.h"

#include <gtest/gtest.h>

using pe::test::AppTest;

namespace {

class SoundSwitchTest : public AppTest {};

TEST_F(SoundSwitchTest, TheSwitchHoldsAcrossStarts)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(SoundSwitch::kKey, 0);
    // The 0 is stored and the old player ended before manager() runs, so the volumes below cannot
    // come from an earlier player.
    pe::AudioEngine::end();
    manager();
    EXPECT_FALSE(SoundSwitch::isOn());
    EXPECT_FLOAT_EQ(pe::AudioEngine::getInstance()->getEffectsVolume(), 0.0f) << "a muted player starts muted";
    EXPECT_FLOAT_EQ(pe::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    SoundSwitch::setOn(true);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(SoundSwitch::kKey, -1), 1);
    EXPECT_FLOAT_EQ(pe::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
}

TEST_F(SoundSwitchTest, WithNothingStoredTheSoundIsOn)
{
    manager();
    EXPECT_TRUE(SoundSwitch::isOn());
    EXPECT_FLOAT_EQ(pe::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
}

} // namespace
