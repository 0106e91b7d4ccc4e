/*
 * Checks how the app starts: which art folders and content scale a frame width selects, and what a
 * headless launch leaves in the director, the stored progress and the running scene. The width
 * rule is tested by a direct call. The launch tests go through a fixture that runs an Application
 * until its time is up, then read the state that outlives it.
 */
#include "game/app/AppTestFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/menus/MainMenu.h"

#include <filesystem>

using pe::test::AppTest;

namespace {

TEST(AppDelegateSearchPathsTest, HighResolutionFromSixHundredFortyPixels)
{
    struct Case {
        float width;
        std::vector<std::string> paths;
        float scale;
    };
    const Case cases[] = {
        {640.0f, {"hd", "sd"}, 2.0f},
        {639.0f, {"sd"}, 1.0f},
        {1242.0f, {"hd", "sd"}, 2.0f},
        {320.0f, {"sd"}, 1.0f},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that never writes its output parameter
        // fails.
        float scale = 0.0f;
        EXPECT_EQ(AppDelegate::searchPathsForFrameWidth(c.width, scale), c.paths) << c.width;
        EXPECT_FLOAT_EQ(scale, c.scale) << c.width;
    }
}

class AppDelegateTest : public AppTest {
protected:
    void TearDown() override
    {
        // The search paths live in a singleton, so those set by one launch would otherwise still
        // be there for the next test.
        pe::FileUtils::getInstance().setSearchPaths({});
        AppTest::TearDown();
    }

    // Runs the launch sequence headless at the given frame for `seconds`.
    int launch(int width, int height, double seconds)
    {
        pe::RunOptions options;
        options.headless = true;
        options.frameWidth = width;
        options.frameHeight = height;
        options.frameSizeGiven = true;
        options.quitAfterSeconds = seconds;
        pe::Application application(delegate, options);
        // A launch bypasses manager(), so the flag is set here; without it the base TearDown would
        // skip the manager's exit().
        m_madeManager = true;
        return application.run();
    }

    // Null unless the running scene has exactly one child and that child is a MainMenu.
    MainMenu* runningMenu() const
    {
        pe::Scene* scene = director->getRunningScene();
        if (!scene || scene->getChildrenCount() != 1)
            return nullptr;
        return dynamic_cast<MainMenu*>(scene->getChildren().front());
    }

    AppDelegate delegate;
};

TEST_F(AppDelegateTest, AFrameOf640PixelsSearchesHighResolutionArtFirst)
{
    ASSERT_EQ(launch(640, 960, 0.1), 0);
    EXPECT_EQ(pe::FileUtils::getInstance().getSearchPaths(), (std::vector<std::string>{"hd", "sd"}));
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
    // 640 / 320 and 960 / 480 are both 2, so the visible size is exactly the design size.
    EXPECT_EQ(director->getWinSize(), pe::Size(320.0f, 480.0f));
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(AppDelegateTest, AFrameOf639PixelsSearchesStandardArtOnly)
{
    ASSERT_EQ(launch(639, 958, 0.1), 0);
    EXPECT_EQ(pe::FileUtils::getInstance().getSearchPaths(), std::vector<std::string>{"sd"});
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
    // The whole design area fits: here the height binds (958 / 480 < 639 / 320).
    EXPECT_FLOAT_EQ(director->getWinSize().height, 480.0f);
    // The width gets the slack: 639 / (958 / 480) is about 320.17.
    EXPECT_GE(director->getWinSize().width, 320.0f);
}

TEST_F(AppDelegateTest, TheLaunchRunsTheSplashWhichHandsOverToTheMenu)
{
    ASSERT_EQ(launch(320, 480, 1.0), 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("app.plist")));
    EXPECT_EQ(stored(Progress::kMaxHintKey), 3);
    EXPECT_EQ(stored(Progress::kLastPlayedLevelKey), 1);
    ASSERT_NE(runningMenu(), nullptr);
    EXPECT_TRUE(runningMenu()->getIsFromSplash());
}

TEST_F(AppDelegateTest, TheBackgroundStopsTheFrameLoopAndTheForegroundRestartsIt)
{
    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
}

} // namespace
