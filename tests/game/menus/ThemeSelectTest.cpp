#include "game/menus/MenuTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "game/menus/FindNode.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/ThemeFrame.h"
#include "game/menus/ThemeSelectScene.h"
#include "game/menus/ThemeSelect_impl.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"

#include <gtest/gtest.h>

using pelmora::test::MenuTest;

namespace {

class ThemeSelectTest : public MenuTest {
protected:
    ThemeSelect_impl* openThemes()
    {
        run(ThemeSelectScene::create(), 1.0f);
        return runningLayer<ThemeSelect_impl>();
    }

    // The frame shown (visible and opaque), or null.
    static ThemeFrame* shownFrame(ThemeSelect_impl* select)
    {
        ThemeFrame* shown = nullptr;
        for (pe::Node* child : select->getChildren()) {
            auto* frame = dynamic_cast<ThemeFrame*>(child);
            if (frame && frame->isVisible() && frame->getOpacity() == 255) {
                EXPECT_EQ(shown, nullptr) << "one frame at a time";
                shown = frame;
            }
        }
        return shown;
    }

    // The check button of a frame.
    static ButtonControl* checkOf(ThemeFrame* frame)
    {
        for (pe::Node* outer : frame->getChildren())
            for (pe::Node* child : outer->getChildren())
                if (auto* button = dynamic_cast<ButtonControl*>(child))
                    return button;
        return nullptr;
    }
};

TEST_F(ThemeSelectTest, ThemeIDsAreTheFramesTagsAndTheCurrentThemeIsShownFirst)
{
    ThemeManager::getInstance()->setCurrentTheme(2);
    ThemeSelect_impl* select = openThemes();
    ASSERT_NE(select, nullptr);
    EXPECT_NE(dynamic_cast<ThemeFrame*>(select->getChildByTag(1)), nullptr);
    EXPECT_NE(dynamic_cast<ThemeFrame*>(select->getChildByTag(2)), nullptr);
    ThemeFrame* shown = shownFrame(select);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getThemeInfo().themeID, 2u);
    EXPECT_EQ(shown->getName(), "Two");

    tap(select->getNextButton());
    EXPECT_EQ(shownFrame(select)->getThemeInfo().themeID, 1u) << "next wraps to the first";
    tap(select->getPreviousButton());
    EXPECT_EQ(shownFrame(select)->getThemeInfo().themeID, 2u) << "previous wraps to the last";
}

TEST_F(ThemeSelectTest, WithAnUnknownStoredThemeNoFrameIsShownAndPreviousShowsTheLast)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(ThemeManager_impl::kCurrentThemeKey, 9);
    ThemeSelect_impl* select = openThemes();
    EXPECT_EQ(shownFrame(select), nullptr);
    tap(select->getPreviousButton());
    ASSERT_NE(shownFrame(select), nullptr);
    EXPECT_EQ(shownFrame(select)->getThemeInfo().themeID, 2u);
}

TEST_F(ThemeSelectTest, ApplyingAThemeFromTheMenuRebuildsTheMenuInItAndRemembersIt)
{
    run(MainMenu::createScene(false), 3.5f);
    auto* menu = runningLayer<MainMenu_Impl>();
    ASSERT_NE(menu, nullptr);
    auto* options = dynamic_cast<FoldingMenu*>(menu->getMenuNode()->getChildByTag(MainMenu_Impl::kOptionMenuTag));
    tap(options->getFoldingButton());
    tap(options->getMenuItemByName("Theme"));
    ThemeSelect_impl* select = runningLayer<ThemeSelect_impl>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(shownFrame(select)->getThemeInfo().themeID, 1u);

    tap(select->getNextButton());
    tap(checkOf(shownFrame(select)), 2.0f);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey, -1), 2);
    auto* rebuilt = runningLayer<MainMenu_Impl>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->getIsFromSplash()) << "the slower entrance follows a theme change";
    EXPECT_NE(MenuNodes::findNamed<pe::Node>(rebuilt->getMenuNode(), "ThemeTwo"), nullptr);
    EXPECT_EQ(MenuNodes::findNamed<pe::Node>(rebuilt->getMenuNode(), "ThemeOne"), nullptr);
}

} // namespace
