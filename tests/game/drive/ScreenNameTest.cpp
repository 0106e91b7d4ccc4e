/*
 * Checks the short name given to a scene, to a transition and to the frame as it stands. The first
 * two need only scene objects; the last runs the main menu on a stage, because an open dialog
 * takes precedence over the scene's own name.
 */
#include "game/drive/ScreenName.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuTestFixture.h"

#include <gtest/gtest.h>

using pe::test::MenuTest;

namespace {

pe::Scene* namedScene(const char* name)
{
    pe::Scene* scene = pe::Scene::create();
    scene->setName(name);
    return scene;
}

// The names are the trace's (SessionTraceTest holds their table).
TEST(ScreenNameTest, AScenesNameIsTheTracesAndNoSceneIsNone)
{
    EXPECT_EQ(ScreenName::ofScene(namedScene("MainMenu")), "menu");
    EXPECT_EQ(ScreenName::ofScene(nullptr), "none");
    // No stage is run in this test, so the autoreleased scene is let go by hand.
    pe::AutoreleasePool::instance().drain();
}

TEST(ScreenNameTest, ATransitionIsNamedAfterTheSceneComingIn)
{
    // The transition is given no name of its own; "themes" can only come from the scene it brings
    // in.
    pe::TransitionScene* transition = pe::TransitionScene::create(0.5f, namedScene("ThemeSelect"));
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(ScreenName::ofScene(transition), "themes");
    pe::AutoreleasePool::instance().drain();
}

class ScreenNameOnStageTest : public MenuTest {};

TEST_F(ScreenNameOnStageTest, TheDialogOnTopNamesTheFrameWhileItIsUp)
{
    run(MainMenu::createScene(false), 3.5f);
    EXPECT_EQ(ScreenName::current(), "menu");
    // Here the back key opens the exit question, which names the frame until the second press
    // closes it.
    pressBack();
    step(0.1f);
    EXPECT_EQ(ScreenName::current(), "exit-question");
    pressBack(); // the back key answers no
    step(1.0f);
    EXPECT_EQ(ScreenName::current(), "menu");
}

} // namespace
