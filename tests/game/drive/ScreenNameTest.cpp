#include "game/drive/ScreenName.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "game/game/Game_Base.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/MenuTestFixture.h"

#include <gtest/gtest.h>

using pelmora::test::MenuTest;

namespace {

pe::Scene* namedScene(const char* name)
{
    pe::Scene* scene = pe::Scene::create();
    scene->setName(name);
    return scene;
}

TEST(ScreenNameTest, ScenesGoByTheirSceneOptionNames)
{
    struct Case {
        const char* sceneName;
        const char* screen;
    };
    const Case cases[] = {
        {"Splash", "splash"}, {"MainMenu", "menu"}, {"PackMenu", "packs"}, {"ThemeSelect", "themes"},
        {"gallery", "gallery"}, {"Game", "game"}, {"", "scene"}, {"Elsewhere", "scene"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenName::ofScene(namedScene(c.sceneName)), c.screen) << "scene \"" << c.sceneName << "\"";
    EXPECT_EQ(ScreenName::ofScene(nullptr), "none");
    pe::AutoreleasePool::instance().drain();
}

TEST(ScreenNameTest, ATransitionIsNamedAfterTheSceneComingIn)
{
    pe::TransitionScene* transition = pe::TransitionScene::create(0.5f, namedScene("ThemeSelect"));
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(ScreenName::ofScene(transition), "themes");
    pe::AutoreleasePool::instance().drain();
}

TEST(ScreenNameTest, DialogsGoByTheirTags)
{
    EXPECT_EQ(ScreenName::ofDialog(MainMenu_Impl::kLevelSelectTag), "level-select");
    EXPECT_EQ(ScreenName::ofDialog(Game_Base::kLevelSelectDialogTag), "level-select");
    EXPECT_EQ(ScreenName::ofDialog(MainMenu_Impl::kTutorialTag), "tutorial");
    EXPECT_EQ(ScreenName::ofDialog(Game_Base::kResultDialogTag), "result");
    EXPECT_EQ(ScreenName::ofDialog(Game_Base::kUseHintQuestionTag), "hint-question");
    EXPECT_EQ(ScreenName::ofDialog(-1), "dialog");
}

class ScreenNameOnStageTest : public MenuTest {};

TEST_F(ScreenNameOnStageTest, TheDialogOnTopNamesTheFrameWhileItIsUp)
{
    run(MainMenu::createScene(false), 3.5f);
    EXPECT_EQ(ScreenName::current(), "menu");
    pressBack();
    step(0.1f);
    EXPECT_EQ(ScreenName::current(), "exit-question");
    pressBack(); // the back key answers no
    step(1.0f);
    EXPECT_EQ(ScreenName::current(), "menu");
}

} // namespace
