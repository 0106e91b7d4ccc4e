/*
 * Runs a whole Application against a small delegate and checks what comes out: frame count, game
 * time, exit status, log lines, screenshots and the input that reached the listeners. A test sets
 * the delegate's switches and a RunOptions, builds the Application from both and calls run(),
 * which launches the delegate; the delegate then puts its scene on the current Director. That
 * Director is global state, so the fixture installs a new one before and after each test. Headless
 * game time advances by frames and not by the wall clock, which is why exact frame numbers and
 * colours can be expected.
 */
#include "engine/platform/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pe {
namespace {

// A fresh scene manager for each test, so scenes of one run do not leak into the next.
struct FreshDirector : Director {};

// Runs one red scene whose colour turns green after half a second of game time.
class SceneDelegate : public ApplicationDelegate {
public:
    // Counts the attempt before anything can fail, then opens a view if it is asked to and the
    // application has none. The frame size is read after that, and the scene comes last, so a
    // failed launch leaves no scene behind.
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        if (!launchSucceeds)
            return false;
        Application* app = Application::getInstance();
        if (openOwnView && !app->hasView() && !app->openView("Pelmora test"))
            return false;
        Director* director = Director::getInstance();
        frameAtLaunch = director->getFrameSize();
        Scene* scene = Scene::create();
        LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255));
        scene->addChild(layer);
        // A screenshot at 0.25 s therefore shows red and one at 0.9 s shows green.
        layer->scheduleOnce([layer](float) { layer->setColor(Color3B(0, 255, 0)); }, 0.5f, "turn-green");
        director->runWithScene(scene);
        if (recordInput)
            addRecordingListeners(*director);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // Every touch (design points) and key heard, with the frame it came in.
    void addRecordingListeners(Director& director)
    {
        auto* touches = EventListenerTouchOneByOne::create();
        // Holds the delegate by pointer and the director by reference, so both must outlive the
        // listeners. Coordinates are cut to whole points: a touch at 160.4,240.2 in frame 15 is
        // noted as "15 began 160,240".
        auto record = [this, &director](const char* what, Touch* touch) {
            const Vec2 p = touch->getLocation();
            input.push_back(std::to_string(director.getTotalFrames()) + " " + what + " " + std::to_string(int(p.x))
                            + "," + std::to_string(int(p.y)));
        };
        touches->onTouchBegan = [record](Touch* t) {
            record("began", t);
            return true;
        };
        touches->onTouchMoved = [record](Touch* t) { record("moved", t); };
        touches->onTouchEnded = [record](Touch* t) { record("ended", t); };
        auto* keys = EventListenerKeyboard::create();
        // Presses are not recorded, so one key in a script leaves a single entry.
        keys->onKeyReleased = [this, &director](KeyCode k) {
            input.push_back(std::to_string(director.getTotalFrames()) + " released " + std::to_string(int(k)));
        };
        director.getEventDispatcher().addEventListenerWithFixedPriority(touches, 1);
        director.getEventDispatcher().addEventListenerWithFixedPriority(keys, 2);
    }

    // Has to be set before run(), because the listeners are added during the launch or not at all.
    bool recordInput = false;
    std::vector<std::string> input;
    // False ends the launch before the delegate makes a view or a scene.
    bool launchSucceeds = true;
    // False leaves opening the view to the application.
    bool openOwnView = true;
    // Failed launches count too, so 0 means the run ended before it reached the delegate.
    int launches = 0;
    Size frameAtLaunch;
};

// The delegate is a member of the fixture, so it outlives the Application objects that the test
// bodies build around it as locals.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Director::setInstance(new FreshDirector()); }
    void TearDown() override
    {
        // The director is replaced before the pool is drained, so whatever the change leaves in
        // the pool is released here and not during the next test.
        Director::setInstance(new FreshDirector());
        AutoreleasePool::instance().drain();
    }

    // The default 64x96 has the 2:3 shape of the 320x480 design, at one fifth of its size both
    // ways. The sizes are passed on unchecked, which the test of refused sizes relies on, and no
    // end time is set.
    RunOptions headless(int width = 64, int height = 96)
    {
        RunOptions options;
        options.headless = true;
        options.frameWidth = width;
        options.frameHeight = height;
        options.frameSizeGiven = true;
        return options;
    }

    test::TempDirectory dir;
    SceneDelegate delegate;
};

// The clock is counted, not measured: 60 frames of 1/60 s reach the end time of 1.0 s, however
// fast they were drawn.
TEST_F(ApplicationTest, HeadlessClockStepsOneFrameIntervalPerFrame)
{
    RunOptions options = headless();
    options.quitAfterSeconds = 1.0;
    Application app(delegate, options);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(delegate.launches, 1);
    EXPECT_EQ(app.getFrameCount(), 60u) << "one second at 1/60 s per frame";
    EXPECT_DOUBLE_EQ(app.getElapsedSeconds(), 1.0);
    EXPECT_TRUE(app.isHeadless());
    EXPECT_EQ(delegate.frameAtLaunch, Size(64, 96)) << "the frame is the off-screen surface's size";
}

// Steps are played one a frame, even when they share a time. The drag due at 0.5 s takes frames 30
// to 33, so the key of the same time is pressed in frame 34, which the delegate does not record,
// and released in frame 35.
TEST_F(ApplicationTest, AnInputScriptIsPlayedThroughThePlatformPathAtItsTimes)
{
    // 64x96 pixels over the 320x480 design: a point is a fifth of a pixel, so
    // the points come back as they were written only if they made the round
    // trip through frame pixels and the router.
    delegate.recordInput = true;
    InputScript::ParseResult script =
        InputScript::parse("{\"t\": 0.25, \"tap\": [160, 240]}\n"
                           "{\"t\": 0.5, \"drag\": [[100, 400], [150, 350], [200, 300]]}\n"
                           "{\"t\": 0.5, \"key\": \"back\"}\n",
                           "script");
    ASSERT_TRUE(script.ok()) << script.error;
    RunOptions options = headless();
    options.quitAfterSeconds = 1.0;
    Application app(delegate, options);
    app.setInputScript(std::move(*script.script));
    ASSERT_EQ(app.run(), 0);
    // Frame 15 is the first to start at 0.25 s (the director counts frames from 0).
    EXPECT_EQ(delegate.input,
              (std::vector<std::string>{"15 began 160,240", "16 ended 160,240", "30 began 100,400", "31 moved 150,350",
                                        "32 moved 200,300", "33 ended 200,300", "35 released 6"}));
}

// The later screenshot is listed first, so the result also shows that the list need not be in time
// order.
TEST_F(ApplicationTest, ScreenshotsAreTakenAtTheirTimes)
{
    RunOptions options = headless();
    options.screenshots = {{dir.file("late.png"), 0.9}, {dir.file("early.png"), 0.25}};
    options.quitAfterSeconds = 1.0;
    Application app(delegate, options);
    ASSERT_EQ(app.run(), 0);
    const Image early = Image::load(dir.file("early.png"));
    const Image late = Image::load(dir.file("late.png"));
    ASSERT_EQ(early.width(), 64);
    ASSERT_EQ(early.height(), 96);
    EXPECT_EQ(early.pixel(32, 48), Color4B(255, 0, 0, 255)) << "before the colour change at 0.5 s";
    ASSERT_FALSE(late.empty());
    EXPECT_EQ(late.pixel(32, 48), Color4B(0, 255, 0, 255));
}

// Two runs with the same options must give the same pixels. The screenshot is due at the very
// moment the run ends and still has to be taken.
TEST_F(ApplicationTest, RunsAreReproducible)
{
    RunOptions options = headless();
    options.screenshots = {{dir.file("a.png"), 0.5}};
    options.quitAfterSeconds = 0.5;
    {
        // The block ends the first Application before the second one is built.
        Application app(delegate, options);
        ASSERT_EQ(app.run(), 0);
    }
    // The second run needs a director that starts from nothing, or it would carry on from the
    // first run's scene and frame count.
    Director::setInstance(new FreshDirector());
    options.screenshots = {{dir.file("b.png"), 0.5}};
    Application again(delegate, options);
    ASSERT_EQ(again.run(), 0);
    const Image a = Image::load(dir.file("a.png"));
    const Image b = Image::load(dir.file("b.png"));
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.width(), b.width());
    EXPECT_TRUE(std::equal(a.data(), a.data() + a.pitch() * a.height(), b.data()));
}

// The delegate opens no view here, so the one found afterwards was opened by the application. The
// screenshot is asked for before run() and has to wait until there is a picture to take.
TEST_F(ApplicationTest, ScreenshotOnRequestAndViewOpenedForTheDelegate)
{
    delegate.openOwnView = false;
    RunOptions options = headless(40, 60);
    options.quitAfterSeconds = 0.1;
    Application app(delegate, options);
    app.requestScreenshot(dir.file("asked.png"));
    ASSERT_EQ(app.run(), 0);
    EXPECT_TRUE(app.hasView());
    const Image asked = Image::load(dir.file("asked.png"));
    ASSERT_EQ(asked.width(), 40);
    EXPECT_EQ(asked.pixel(0, 0), Color4B(255, 0, 0, 255));
}

// A screenshot due at 5.0 s cannot be taken in a run of 0.2 s. That makes the exit status 1 and is
// told both in the log and as a notice.
TEST_F(ApplicationTest, ScreenshotAfterTheEndIsReported)
{
    RunOptions options = headless();
    options.screenshots = {{dir.file("never.png"), 5.0}};
    options.quitAfterSeconds = 0.2;
    test::LogCapture log;
    std::vector<std::string> notices;
    // The sink writes to a local vector, so the previous one is put back straight after the run,
    // ahead of the ASSERT that could leave the test early.
    const LogSink previous = setNoticeSink([&](const std::string& line) { notices.push_back(line); });
    Application app(delegate, options);
    EXPECT_EQ(app.run(), 1);
    setNoticeSink(previous);
    EXPECT_EQ(log.count("never.png at 5.000 s not taken"), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("never.png at 5.000 s not taken: the run ended at 0.200 s"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.png")));
}

// Missing folders are not created, so two of the three screenshots fail. One failure does not stop
// the others: the callbacks report false and then true, in the order of the requests, while the
// run as a whole returns 1.
TEST_F(ApplicationTest, AScreenshotThatCannotBeWrittenIsReportedAndFailsTheRun)
{
    RunOptions options = headless();
    options.screenshots = {{dir.file("missing/folder/shot.png"), 0.0}};
    options.quitAfterSeconds = 0.1;
    test::LogCapture log;
    Application app(delegate, options);
    std::vector<bool> told;
    app.requestScreenshot(dir.file("asked/missing.png"), [&](bool written) { told.push_back(written); });
    app.requestScreenshot(dir.file("asked.png"), [&](bool written) { told.push_back(written); });
    EXPECT_EQ(app.run(), 1);
    EXPECT_TRUE(log.contains({"missing/folder/shot.png", "could not be written"}));
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationTest, AHeadlessRunWithoutAnEndTimeStopsAfterTenSeconds)
{
    Application app(delegate, headless());
    EXPECT_EQ(app.run(), 0);
    EXPECT_DOUBLE_EQ(app.getElapsedSeconds(), RunOptions::kDefaultHeadlessSeconds);
}

// Each pair breaks one dimension, by zero or by a negative number. The log is captured anew for
// each pair, while the delegate is shared, so the launch count at the end covers all four.
TEST_F(ApplicationTest, ZeroOrNegativeFrameSizesAreRefused)
{
    for (const auto& [w, h] : {std::pair{0, 960}, std::pair{640, 0}, std::pair{-640, 960}, std::pair{640, -1}}) {
        test::LogCapture log;
        RunOptions options = headless(w, h);
        Application app(delegate, options);
        EXPECT_EQ(app.run(), RunOptions::kUsageExitStatus) << w << "x" << h;
        EXPECT_EQ(log.count("refused: width and height must be positive"), 1u) << w << "x" << h;
        EXPECT_FALSE(app.hasView());
    }
    EXPECT_EQ(delegate.launches, 0) << "refused before launching";
}

// Headless is not asked for in these options; the application has to fall back to it by itself and
// say so in the log.
TEST_F(ApplicationTest, WithoutADisplayTheRunGoesHeadless)
{
    // The test main selects SDL's dummy video driver: windows nobody could see.
    RunOptions options;
    options.quitAfterSeconds = 0.05;
    test::LogCapture log;
    Application app(delegate, options);
    ASSERT_EQ(app.run(), 0);
    EXPECT_TRUE(app.isHeadless());
    EXPECT_EQ(log.count("running headless at 640x960"), 1u);
    EXPECT_EQ(delegate.frameAtLaunch, Size(640, 960)) << "the default frame";
}

TEST_F(ApplicationTest, FailedLaunchEndsWithStatusOne)
{
    delegate.launchSucceeds = false;
    test::LogCapture log;
    Application app(delegate, headless());
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(log.count("launching failed"), 1u);
}

} // namespace
} // namespace pe
