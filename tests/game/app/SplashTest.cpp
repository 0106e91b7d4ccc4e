/*
 * Runs the splash frame by frame and checks that it makes the application manager, waits until
 * that is initialised, and then moves to the main menu through a single transition. startSplash
 * puts the scene on the director and steps one frame, so the tests begin with the layer on stage
 * and its timer scheduled. The last two tests leave the splash aside and check how the director
 * pops scenes, with and without another scene below.
 */
#include "game/app/AppTestFixture.h"

#include "engine/base/Ref.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "game/app/Splash.h"
#include "game/app/Splash_impl.h"
#include "game/menus/MainMenu.h"

using pe::test::AppTest;

namespace {

class SplashTest : public AppTest {
protected:
    // Runs the splash and returns its layer once it has entered the stage.
    Splash_impl* startSplash()
    {
        pe::Scene* scene = Splash::createScene();
        EXPECT_NE(scene, nullptr);
        director->runWithScene(scene);
        // Set by hand because the manager is made by the splash and not through the fixture's
        // manager().
        m_madeManager = true; // the splash makes it as it enters
        step(1.0f / kFramesPerSecond);
        EXPECT_EQ(director->getRunningScene(), scene);
        EXPECT_EQ(scene->getChildrenCount(), 1u);
        // The cast gives null if the only child is not the splash layer, so callers that use the
        // pointer assert it first.
        return dynamic_cast<Splash_impl*>(scene->getChildren().front());
    }

    // The main menu layer of the running scene, or null.
    MainMenu* runningMenu() const
    {
        pe::Scene* scene = director->getRunningScene();
        if (!scene || scene->getChildrenCount() != 1)
            return nullptr;
        return dynamic_cast<MainMenu*>(scene->getChildren().front());
    }
};

TEST_F(SplashTest, EnteringMakesTheManagerAndTheFirstTickHandsOverOnce)
{
    // The reference keeps the layer alive after its scene is replaced, so its timer and running
    // state can still be asked at the end.
    pe::RefPtr<Splash_impl> splash = startSplash();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(manager()->isInitailzed()) << "made and initialised while the splash entered";
    EXPECT_TRUE(splash->isScheduled(Splash_impl::kCheckKey));

    // Count the transitions that start over three seconds.
    int transitions = 0;
    const pe::Scene* lastTransition = nullptr;
    step(3.0f, [&] {
        auto* transition = dynamic_cast<pe::TransitionScene*>(director->getRunningScene());
        // A transition is the running scene for many frames; remembering the last one counts it
        // once.
        if (transition && transition != lastTransition) {
            ++transitions;
            lastTransition = transition;
        }
    });
    EXPECT_EQ(transitions, 1);
    EXPECT_FALSE(splash->isScheduled(Splash_impl::kCheckKey)) << "the timer stops at its first tick";
    EXPECT_FALSE(splash->isRunning()) << "the splash has left the stage";
    MainMenu* menu = runningMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->getIsFromSplash());
}

TEST_F(SplashTest, TheHandOverStartsAtTheFirstTickAndLastsHalfASecond)
{
    // The splash enters on frame 1 and its timer counts from frame 2: the
    // tick of 0.2 s (12 frames) comes on frame 13, which draws the transition.
    startSplash();
    step(11.0f / kFramesPerSecond);
    EXPECT_EQ(dynamic_cast<pe::TransitionScene*>(director->getRunningScene()), nullptr) << "before 0.2 s";
    step(1.0f / kFramesPerSecond);
    auto* transition = dynamic_cast<pe::TransitionScene*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), Splash_impl::kTransitionTime);
    // The 0.6 s outlast the half-second transition, so the menu's own scene is running by then.
    step(0.6f);
    EXPECT_NE(runningMenu(), nullptr);
}

TEST_F(SplashTest, TheTimerWaitsWhileTheManagerIsNotInitialised)
{
    pe::RefPtr<Splash_impl> splash = startSplash();
    ASSERT_TRUE(splash);
    manager()->setInitailzed(false);
    // Called directly, the check must not queue a scene. The second that follows lets the real
    // timer fire several times at its 0.2 s interval, with the same result.
    splash->checkCompleteActoin(Splash_impl::kCheckInterval);
    EXPECT_EQ(director->getNextScene(), nullptr);
    step(1.0f);
    EXPECT_EQ(director->getRunningScene(), splash->getParent());
    EXPECT_TRUE(splash->isScheduled(Splash_impl::kCheckKey));

    manager()->setInitailzed(true);
    // One second covers a tick after at most 0.2 s and the 0.5 s transition.
    step(1.0f);
    EXPECT_NE(runningMenu(), nullptr);
}

TEST_F(SplashTest, PoppingTheOnlySceneEndsTheLoop)
{
    director->runWithScene(pe::Scene::create());
    step(1.0f / kFramesPerSecond);
    director->popSceneWithTransition(0.5f);
    // The scene count drops at the pop itself, while the end of the loop is checked a frame later.
    EXPECT_EQ(director->getSceneCount(), 0u);
    step(1.0f / kFramesPerSecond);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(SplashTest, PoppingSlidesTheSceneBelowBackIn)
{
    // The references keep both scenes valid for the comparisons after the pop, when the director
    // has let go of the top one.
    pe::RefPtr<pe::Scene> below = pe::Scene::create();
    pe::RefPtr<pe::Scene> top = pe::Scene::create();
    director->runWithScene(below.get());
    step(1.0f / kFramesPerSecond);
    director->pushScene(top.get());
    step(1.0f / kFramesPerSecond);
    ASSERT_EQ(director->getRunningScene(), top.get());

    director->popSceneWithTransition(0.5f);
    EXPECT_EQ(director->getSceneCount(), 1u);
    step(1.0f / kFramesPerSecond);
    auto* transition = dynamic_cast<pe::TransitionScene*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    // The scene below comes in through a transition, yet the count stays at 1 during and after it.
    EXPECT_EQ(transition->getInScene(), below.get());
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);

    step(0.6f);
    EXPECT_EQ(director->getRunningScene(), below.get());
    EXPECT_FALSE(top->isRunning());
    EXPECT_FALSE(director->isEnded());
    EXPECT_EQ(director->getSceneCount(), 1u);
}

} // namespace
