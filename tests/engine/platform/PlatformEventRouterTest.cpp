/*
 * Feeds hand-made platform events to a PlatformEventRouter and checks what comes out at its two
 * ends: touches and keys through listeners on the Director's dispatcher, background and foreground
 * changes through a delegate. Both sides turn their callbacks into short strings, so a test
 * compares the exact sequence. The Director and its dispatcher outlive a test, which is why SetUp
 * sets the sizes again and TearDown takes the listeners off. The router is new for each test and
 * starts in the foreground with no touch.
 */
#include "engine/platform/PlatformEventRouter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/io/SaveWriter.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pe {
namespace {

using Type = PlatformEvent::Type;

class RecordingDelegate : public ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

// A 640x960 frame over the 320x480 design: 2 pixels per point.
class PlatformEventRouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set for each test because the Director is shared: the resize test leaves a 1280x1920
        // frame behind, and at that scale the pixel positions used here would give other points.
        director->setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
        director->setFrameSize(Size(640, 960));
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t) {
            record("began", t);
            return true;
        };
        touches->onTouchMoved = [this](Touch* t) { record("moved", t); };
        touches->onTouchEnded = [this](Touch* t) { record("ended", t); };
        touches->onTouchCancelled = [this](Touch* t) { record("cancelled", t); };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k) { events.push_back("pressed " + std::to_string(int(k))); };
        keys->onKeyReleased = [this](KeyCode k) { events.push_back("released " + std::to_string(int(k))); };
        director->getEventDispatcher().addEventListenerWithFixedPriority(touches, 1);
        director->getEventDispatcher().addEventListenerWithFixedPriority(keys, 2);
        listeners = {touches, keys};
    }
    void TearDown() override
    {
        // The callbacks capture this fixture, which is destroyed after the test, so a listener
        // left on the dispatcher would write into a dead events vector later.
        for (EventListener* l : listeners)
            director->getEventDispatcher().removeEventListener(l);
        AutoreleasePool::instance().drain();
    }
    void record(const char* what, Touch* touch)
    {
        // The casts cut off fractions, so the tests use even pixel positions, which are whole
        // points at 2 pixels per point.
        const Vec2 p = touch->getLocation();
        events.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    static PlatformEvent touch(Type type, std::int64_t id, float x, float y)
    {
        return PlatformEvent::touch(type, id, x, y);
    }

    Director* director = Director::getInstance();
    RecordingDelegate delegate;
    // Must stay below director and delegate: members are initialised in the order they are
    // declared, and the router is built from both.
    PlatformEventRouter router{*director, delegate};
    std::vector<std::string> events;
    std::vector<EventListener*> listeners;
};

TEST_F(PlatformEventRouterTest, TouchesReachTheDispatcherInDesignPoints)
{
    router.route(touch(Type::TouchBegan, PlatformEvent::kMouseTouchId, 100, 60));
    router.route(touch(Type::TouchMoved, PlatformEvent::kMouseTouchId, 200, 160));
    router.route(touch(Type::TouchEnded, PlatformEvent::kMouseTouchId, 640, 960));
    // Pixels count down from the top, design points up from the bottom: pixel (100, 60) is 100 / 2
    // = 50 across and 480 - 60 / 2 = 450 up, and the corner (640, 960) becomes (320, 0).
    EXPECT_EQ(events, (std::vector<std::string>{"began 50,450", "moved 100,400", "ended 320,0"}));
    EXPECT_FALSE(router.hasActiveTouch());
}

TEST_F(PlatformEventRouterTest, OnlyOneTouchAtATime)
{
    router.route(touch(Type::TouchBegan, 1, 100, 100));
    router.route(touch(Type::TouchBegan, 2, 300, 300)); // second finger: ignored
    router.route(touch(Type::TouchMoved, 2, 310, 310));
    router.route(touch(Type::TouchEnded, 2, 310, 310));
    router.route(touch(Type::TouchBegan, PlatformEvent::kMouseTouchId, 0, 0)); // the mouse too
    router.route(touch(Type::TouchEnded, 1, 120, 100));
    router.route(touch(Type::TouchBegan, 2, 300, 300)); // free again
    router.route(touch(Type::TouchCancelled, 2, 300, 300));
    // Finger 2 and the mouse leave no trace while finger 1 is down, and the end of finger 2 does
    // not release finger 1. Once finger 1 has ended, finger 2 needs a new began to be followed.
    EXPECT_EQ(events, (std::vector<std::string>{"began 50,430", "ended 60,430", "began 150,330", "cancelled 150,330"}));
}

TEST_F(PlatformEventRouterTest, MovesAndEndsWithoutABeganAreDropped)
{
    router.route(touch(Type::TouchMoved, 1, 100, 100));
    router.route(touch(Type::TouchEnded, 1, 100, 100));
    EXPECT_TRUE(events.empty());
}

TEST_F(PlatformEventRouterTest, BackgroundAndForegroundHooksRunOncePerChange)
{
    // Minimising reports both a minimise and a focus loss; restoring both a restore and a focus gain.
    for (Type t : {Type::EnteredForeground, Type::EnteredBackground, Type::EnteredBackground, Type::EnteredForeground,
                   Type::EnteredForeground, Type::EnteredBackground})
        router.route(PlatformEvent::of(t));
    // Six events make three calls: the first foreground changes nothing because the router starts
    // there, and the second of each pair repeats the state already reached.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"background", "foreground", "background"}));
    EXPECT_TRUE(router.isInBackground());
}

// A program in the background may be ended without a word: the saves
// handed to the writer are on disk before the delegate hears of it.
TEST_F(PlatformEventRouterTest, GoingToTheBackgroundWaitsForTheSavesOnTheirWay)
{
    test::TempDirectory dir;
    constexpr int kFiles = 50;
    for (int i = 0; i < kFiles; ++i)
        SaveWriter::getInstance().submit(dir.file("save" + std::to_string(i)), "saved " + std::to_string(i));
    router.route(PlatformEvent::of(Type::EnteredBackground));
    // Checked straight after route returns, with no waiting here, so the wait for the writer has
    // to happen inside route.
    EXPECT_FALSE(SaveWriter::getInstance().isBusy());
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(test::TempDirectory::read(dir.file("save" + std::to_string(i))), "saved " + std::to_string(i)) << i;
}

TEST_F(PlatformEventRouterTest, GoingToTheBackgroundCancelsTheTouchInProgress)
{
    router.route(touch(Type::TouchBegan, 5, 100, 100));
    router.route(touch(Type::TouchMoved, 5, 140, 100));
    router.route(PlatformEvent::of(Type::EnteredBackground));
    router.route(touch(Type::TouchEnded, 5, 140, 100)); // too late: already cancelled
    // The background event has no position, so the cancel reports the last one seen: pixel (140,
    // 100), which is point (70, 430).
    EXPECT_EQ(events, (std::vector<std::string>{"began 50,430", "moved 70,430", "cancelled 70,430"}));
}

TEST_F(PlatformEventRouterTest, BackKeyIsKeyCodeSix)
{
    router.route(PlatformEvent::key(Type::KeyPressed, pe::KeyCode::Back));
    router.route(PlatformEvent::key(Type::KeyReleased, pe::KeyCode::Back));
    EXPECT_EQ(events, (std::vector<std::string>{"pressed 6", "released 6"}));
}

TEST_F(PlatformEventRouterTest, ResizeGivesTheDirectorTheNewFrameAndQuitStopsTheLoop)
{
    EXPECT_TRUE(router.route(PlatformEvent::resized(1280, 1920)));
    EXPECT_EQ(director->getFrameSize(), Size(1280, 1920));
    // The width decides the scale under FixedWidth: 1280 / 320 = 4 pixels per point.
    EXPECT_FLOAT_EQ(director->getViewScale(), 4.0f);
    router.route(PlatformEvent::resized(0, 100)); // a minimised window may report nothing
    EXPECT_EQ(director->getFrameSize(), Size(1280, 1920));
    EXPECT_FALSE(router.route(PlatformEvent::of(Type::Quit)));
}

} // namespace
} // namespace pe
