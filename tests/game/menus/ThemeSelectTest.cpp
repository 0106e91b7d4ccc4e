/*
 * Drives the theme selection screen through its buttons: which frame shows first, how next and
 * previous wrap round, and how a chosen theme is applied, stored and carried into a rebuilt main
 * menu. The tests open the screen, find the frame on show and press the check button inside it.
 * Results are read from the key-value store, the texture and sprite frame caches and the running
 * scene. The time given with a tap matters, because fades and texture reading go on over several
 * frames.
 */
#include "game/menus/MenuTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoad.h"
#include "game/menus/FindNode.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/ThemeFrame.h"
#include "game/menus/ThemeSelectScene.h"
#include "game/menus/ThemeSelect_impl.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"

#include <gtest/gtest.h>

using pe::test::MenuTest;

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
            // A frame part way through a fade does not count, since even 254 is too little. Null
            // can therefore mean that no frame has finished appearing.
            if (frame && frame->isVisible() && frame->getOpacity() == 255) {
                // EXPECT is used because ASSERT needs a function returning void. A second opaque
                // frame is reported, and the loop then goes on with the later one.
                EXPECT_EQ(shown, nullptr) << "one frame at a time";
                shown = frame;
            }
        }
        return shown;
    }

    // The check button of a frame.
    static ButtonControl* checkOf(ThemeFrame* frame)
    {
        // The button is a grandchild of the frame, so the search goes exactly two levels down. A
        // button placed directly on the frame, or deeper, would not be found.
        for (pe::Node* outer : frame->getChildren())
            for (pe::Node* child : outer->getChildren())
                if (auto* button = dynamic_cast<ButtonControl*>(child))
                    return button;
        return nullptr;
    }
};

TEST_F(ThemeSelectTest, ThemeIDsAreTheFramesTagsAndTheCurrentThemeIsShownFirst)
{
    // The theme is set before the scene is created, as the first frame follows the current theme.
    // Theme 2 is also the last, so next must wrap to 1 and previous back to 2.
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
    // No frame answers to 9, so there is no current frame to step back from, and previous must
    // land on the last theme.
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
    // The running layer is looked up afresh after this tap, because the select pointer belongs to
    // a scene that is no longer running.
    tap(checkOf(shownFrame(select)), 2.0f);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey, -1), 2);
    auto* rebuilt = runningLayer<MainMenu_Impl>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->getIsFromSplash()) << "the slower entrance follows a theme change";
    // Finding the new theme's node and missing the old one's shows that the menu was built in
    // theme two, not merely added to.
    EXPECT_NE(MenuNodes::findNamed<pe::Node>(rebuilt->getMenuNode(), "ThemeTwo"), nullptr);
    EXPECT_EQ(MenuNodes::findNamed<pe::Node>(rebuilt->getMenuNode(), "ThemeOne"), nullptr);
}

TEST_F(ThemeSelectTest, AChosenThemeIsAppliedUnderTheWhiteCoverOnceReadAndTheMenuIsBuiltAFrameLater)
{
    ThemeSelect_impl* select = openThemes();
    ASSERT_NE(select, nullptr);
    // Theme two's sheet is 2048 x 4096: read a slice a frame from the moment
    // it is shown, it takes longer than the old frame's fade and the white
    // cover together.
    constexpr float kFrame = 1.0f / 60.0f;
    // The division is cut to a whole number, and the extra frame makes sure the fade is over.
    const int fadeFrames = static_cast<int>(ThemeSelect_impl::kFadeTime / kFrame) + 1;
    const int coverFrames = static_cast<int>(ThemeSelect_impl::kWhiteFadeTime / kFrame);
    // That is 8388608 pixels, and dividing by the pixels in a slice gives the frames needed at one
    // slice a frame.
    const int readingFrames = static_cast<int>(2048L * 4096L / pe::TextureLoad::kDecodePixelsPerSlice);
    // If reading ended before the two fades, the wait under the cover would not be exercised, so
    // the test stops here.
    ASSERT_GT(readingFrames, fadeFrames + coverFrames);

    tap(select->getNextButton(), fadeFrames * kFrame);
    ASSERT_NE(shownFrame(select), nullptr);
    ASSERT_EQ(shownFrame(select)->getThemeInfo().themeID, 2u);
    // No time passes in this tap, so the loop counts each frame itself. It starts at fadeFrames +
    // 1 because the earlier tap used up fadeFrames, which makes the number count from when theme
    // two was asked for.
    tap(checkOf(shownFrame(select)), 0.0f);
    int applied = -1, menuShown = -1;
    for (int frame = fadeFrames + 1; frame <= 5 * 60 && menuShown < 0; ++frame) {
        step(kFrame);
        // Both events keep the first frame on which they are seen. If they fell in the same frame
        // they would get equal numbers, and the check for applied + 1 would fail.
        if (applied < 0 && pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey) == 2)
            applied = frame;
        if (menuShown < 0 && director->getRunningScene()->getName() != "ThemeSelect")
            menuShown = frame;
    }
    ASSERT_GT(applied, 0) << "applied at last";
    EXPECT_GE(applied, readingFrames) << "not before its sheet is read";
    EXPECT_EQ(menuShown, applied + 1) << "applying and building the menu take a frame each";
    EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("two_marker.png"));
}

TEST_F(ThemeSelectTest, LeavingWithoutChoosingLetsTheLookedAtThemeGo)
{
    ThemeSelect_impl* select = openThemes();
    tap(select->getNextButton(), 2.0f);
    EXPECT_NE(pe::TextureCache::getInstance().getTextureForKey("themes/two_sheet.png"), nullptr)
        << "the theme shown is read while the player looks";
    // Nothing was chosen, so leaving must drop the sheet from the cache and the stored theme must
    // read as 1.
    run(MainMenu::createScene(false), 1.0f);
    EXPECT_EQ(pe::TextureCache::getInstance().getTextureForKey("themes/two_sheet.png"), nullptr);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey), 1);
}

} // namespace
