/*
 * Drives the pack menu with dispatched touches and keys and checks that the carousel, the banner
 * and the level select agree on which pack is in front. Every test opens the scene through
 * openPacks, sends its input, lets frames run so that animations can finish, and then looks at the
 * node tree. A dialog is found by its tag on the menu, so one opened earlier has to be gone before
 * a test can show that a locked pack opens none.
 */
#include "game/menus/MenuTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "game/control/Progress.h"
#include "game/drive/SceneRegistry.h"
#include "game/menus/Carousel_impl.h"
#include "game/menus/GridNode.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PackMenu_Impl.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"

#include <gtest/gtest.h>

using pe::test::MenuTest;

namespace {

class PackMenuTest : public MenuTest {
protected:
    PackMenu_Impl* openPacks()
    {
        const SceneRegistry::Entry* entry = SceneRegistry::find("packs");
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value. Callers get null and assert on that themselves.
        EXPECT_NE(entry, nullptr) << "--scene packs opens the pack menu";
        if (!entry)
            return nullptr;
        run(entry->create(), 1.0f);
        return runningLayer<PackMenu_Impl>();
    }

    // The banner's texts, top to bottom.
    static std::vector<std::string> bannerTexts(PackMenu_Impl* menu)
    {
        std::vector<std::string> texts;
        // Only direct Label children are taken, in child order; other nodes are passed over.
        for (pe::Node* child : menu->getChildByTag(PackMenu_Impl::kBannerTag)->getChildren())
            if (auto* label = dynamic_cast<pe::Label*>(child))
                texts.push_back(label->getString());
        return texts;
    }

    // Ask again for each gesture: the front index changes when the carousel turns, so an earlier
    // point may belong to another pack.
    static pe::Vec2 frontItem(PackMenu_Impl* menu)
    {
        auto* carousel = dynamic_cast<Carousel_impl*>(menu->getCarousel());
        return middleOf(carousel->getItems()[carousel->getCurrentIndex()].get());
    }

    void drag(pe::Vec2 from, float dx)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchTouchBegan(kTouchId, from);
        // Ten even moves instead of one jump: a dx of -90 gives offsets of -9, -18 and so on to
        // -90, where the touch then ends. The two seconds of frames afterwards let the carousel
        // come to rest before anything is read.
        for (int i = 1; i <= 10; ++i)
            events.dispatchTouchMoved(kTouchId, from + pe::Vec2{dx * static_cast<float>(i) / 10.0f, 0.0f});
        events.dispatchTouchEnded(kTouchId, from + pe::Vec2{dx, 0.0f});
        step(2.0f);
    }
};

TEST_F(PackMenuTest, TheBannerNamesTheFrontPackAndItsLevels)
{
    PackMenu_Impl* menu = openPacks();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getPacks().size(), 4u);
    EXPECT_EQ(bannerTexts(menu), (std::vector<std::string>{"Sunrise", "LEVEL 1-20\n0 of 20 solved   0 of 60 stars"}));
    const pe::Node* banner = menu->getChildByTag(PackMenu_Impl::kBannerTag);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 480.0f - PackMenu_Impl::kBannerInset) << "the banner has slid home";

    drag(frontItem(menu), -90.0f);
    // Without a carousel the value is 9, which cannot equal 1, so the check fails instead of
    // calling through null.
    EXPECT_EQ(menu->getCarousel() ? dynamic_cast<Carousel_impl*>(menu->getCarousel())->getCurrentIndex() : 9u, 1u);
    EXPECT_EQ(bannerTexts(menu),
              (std::vector<std::string>{"PACK_NAME_2", "LEVEL 21-40\n0 of 20 solved   0 of 60 stars"}))
        << "the second pack is open from the start";
}

TEST_F(PackMenuTest, TheBannerCountsSolvedLevelsAndStarsAndALockedPackSaysWhatOpensIt)
{
    // Levels 21 and 22 belong to the second pack, so its banner shows 2 solved and 3 + 2 = 5 stars
    // out of 20 × 3 = 60. Both are stored before the menu opens.
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(21), 3);
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(22), 2);
    PackMenu_Impl* menu = openPacks();
    ASSERT_NE(menu, nullptr);
    drag(frontItem(menu), -90.0f);
    EXPECT_EQ(bannerTexts(menu),
              (std::vector<std::string>{"PACK_NAME_2", "LEVEL 21-40\n2 of 20 solved   5 of 60 stars"}));
    drag(frontItem(menu), -90.0f);
    // A locked pack keeps its level range, but the hint takes the place of both counts.
    EXPECT_EQ(bannerTexts(menu), (std::vector<std::string>{"PACK_NAME_3", "LEVEL 41-60\nSolve more first"}));
    auto* carousel = dynamic_cast<Carousel_impl*>(menu->getCarousel());
    ASSERT_NE(carousel, nullptr);
    EXPECT_NE(carousel->getItems()[2]->getChildByTag(PackMenu_Impl::kLockTag), nullptr) << "a locked pack's padlock";
    EXPECT_EQ(carousel->getItems()[1]->getChildByTag(PackMenu_Impl::kLockTag), nullptr);
}

TEST_F(PackMenuTest, TappingAnOpenPackOpensItsLevelsAndALockedOneDoesNot)
{
    PackMenu_Impl* menu = openPacks();
    ASSERT_NE(menu, nullptr);
    drag(frontItem(menu), -90.0f);
    tapAt(frontItem(menu));
    auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag));
    ASSERT_NE(dialog, nullptr) << "the second pack is open from the start";
    // Pages count from zero, so 1 is the second page, the one for levels 21 to 40.
    EXPECT_EQ(DialogBox::LevelSelectGrid(dialog)->getPageIndex(), 1);
    pressBack(2.0f);
    // Fatal, because a dialog still present here would make the check on the locked pack below
    // meaningless.
    ASSERT_EQ(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag), nullptr);

    // Closing the dialog left the second pack in front, so one more drag brings up the third.
    drag(frontItem(menu), -90.0f);
    tapAt(frontItem(menu));
    EXPECT_EQ(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag), nullptr) << "the third pack is locked";
}

// Keys: the front pack has the focus, an arrow turns the carousel (the
// focus follows the new front, the banner its pack), Enter opens an open pack
// and does nothing on a locked one.
TEST_F(PackMenuTest, ArrowsTurnTheCarouselAndEnterOpensTheFrontPack)
{
    PackMenu_Impl* menu = openPacks();
    ASSERT_NE(menu, nullptr);
    auto* carousel = dynamic_cast<Carousel_impl*>(menu->getCarousel());
    ASSERT_NE(carousel, nullptr);
    pe::EventDispatcher& events = director->getEventDispatcher();
    // Each press is paired with its release and followed by 0.2 seconds of frames, far less than
    // the one second that tapAt and pressBack run by default.
    auto key = [&](pe::KeyCode code) {
        events.dispatchKeyPressed(code);
        events.dispatchKeyReleased(code);
        step(0.2f);
    };
    key(pe::KeyCode::Right); // the first arrow shows the focus
    EXPECT_EQ(menu->getKeyFocus().getFocused(), carousel->getItems()[0].get());
    // The first arrow left the carousel on pack 0, so two presses of Right move it by only one
    // pack.
    key(pe::KeyCode::Right);
    EXPECT_EQ(carousel->getCurrentIndex(), 1u);
    EXPECT_EQ(menu->getKeyFocus().getFocused(), carousel->getItems()[1].get());
    key(pe::KeyCode::Enter);
    auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag));
    ASSERT_NE(dialog, nullptr) << "Enter opens the second pack";
    EXPECT_EQ(DialogBox::LevelSelectGrid(dialog)->getPageIndex(), 1);
    // Adds to the short wait in key() so that the dialog has time to open before the back key is
    // sent.
    step(1.0f);
    pressBack(2.0f);
    ASSERT_EQ(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag), nullptr);

    // The focus is already in use after the dialog closes, so this single press turns the carousel
    // from 1 to 2, unlike the very first arrow.
    key(pe::KeyCode::Right);
    EXPECT_EQ(carousel->getCurrentIndex(), 2u);
    key(pe::KeyCode::Enter);
    EXPECT_EQ(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag), nullptr) << "the third pack is locked";
    // Two steps back from the locked pack, 2 to 1 to 0, show that a refused Enter does not block
    // the arrows.
    key(pe::KeyCode::Left);
    key(pe::KeyCode::Left);
    EXPECT_EQ(carousel->getCurrentIndex(), 0u);
}

TEST_F(PackMenuTest, BackLeadsToTheMainMenu)
{
    PackMenu_Impl* menu = openPacks();
    ASSERT_NE(menu, nullptr);
    tap(menu->getChildByTag(PackMenu_Impl::kBackMenuTag)->getChildByTag(PackMenu_Impl::kBackItemTag), 1.0f);
    // Asks the director for the running layer instead of using menu, whose scene has been replaced
    // by now.
    EXPECT_NE(runningLayer<MainMenu_Impl>(), nullptr);
}

} // namespace
