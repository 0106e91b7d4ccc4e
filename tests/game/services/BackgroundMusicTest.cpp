// The screens' music: a change of key fades out, switches, fades in; the
// sound switch's silence holds through a fade.
#include "game/services/BackgroundMusic.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "game/menus/SoundSwitch.h"
#include "support/ShippedStageTest.h"

#include <gtest/gtest.h>

namespace {

// Runs against the shipped theme, so the file names come from its own keys and are not written
// into the tests.
class BackgroundMusicTest : public pe::test::ShippedStageTest {
protected:
    static pe::AudioEngine* audio() { return pe::AudioEngine::getInstance(); }
    static std::string playingFile() { return audio()->getBackgroundMusic(); }
    static std::string themeFile(const char* key) { return ThemeManager::getInstance()->getString("BGM", key); }

    void SetUp() override
    {
        ShippedStageTest::SetUp();
        director->runWithScene(pe::Scene::create());
        // The switch is shared state that one of these tests turns off, so each test begins by
        // turning it on.
        SoundSwitch::setOn(true);
    }
};

TEST_F(BackgroundMusicTest, AChangeOfKeyFadesOutSwitchesAndFadesIn)
{
    ASSERT_FALSE(themeFile("Menu").empty());
    // If both keys named the same file, the switch could not be seen in the checks below.
    ASSERT_NE(themeFile("Menu"), themeFile("Play"));
    BackgroundMusic::play("Menu");
    EXPECT_EQ(playingFile(), themeFile("Menu"));
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicFade(), 0.0f) << "a start fades in";
    step(BackgroundMusic::kFadeTime + 0.1f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicFade(), 1.0f);
    EXPECT_FALSE(BackgroundMusic::isFading());

    BackgroundMusic::play("Menu");
    EXPECT_FALSE(BackgroundMusic::isFading()) << "the same key goes on as it is";

    BackgroundMusic::play("Play");
    // Halfway through the fade-out the level should be near 0.5; the bounds leave room for the
    // size of the steps.
    step(BackgroundMusic::kFadeTime * 0.5f);
    EXPECT_EQ(playingFile(), themeFile("Menu")) << "the menu music fades out first";
    EXPECT_LT(audio()->getBackgroundMusicFade(), 0.75f);
    EXPECT_GT(audio()->getBackgroundMusicFade(), 0.25f);
    // Together with the half above this makes 1.1 fade times, just past the fade-out, so the new
    // file is already playing.
    step(BackgroundMusic::kFadeTime * 0.6f);
    EXPECT_EQ(playingFile(), themeFile("Play"));
    EXPECT_EQ(BackgroundMusic::current(), "Play");
    step(BackgroundMusic::kFadeTime + 0.1f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicFade(), 1.0f);
}

TEST_F(BackgroundMusicTest, WithTheSoundOffTheMusicStaysSilentThroughAFade)
{
    SoundSwitch::setOn(false);
    BackgroundMusic::play("Menu");
    step(BackgroundMusic::kFadeTime + 0.1f);
    // Volume and fade are separate values: the fade runs to its end while the volume stays at
    // zero.
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicFade(), 1.0f);
    SoundSwitch::setOn(true);
    // Turning the sound on restores the volume without another call to play.
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

} // namespace
