#include "game/menus/MenuTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "game/control/Progress.h"
#include "game/drive/SceneRegistry.h"
#include "game/menus/Carousel_impl.h"
#include "game/menus/GridNode.h"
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
        for (pe::Node* child : menu->getChildByTag(PackMenu_Impl::kBannerTag)->getChildren())
            if (auto* label = dynamic_cast<pe::Label*>(child))
                texts.push_back(label->getString());
        return texts;
    }

    static pe::Vec2 frontItem(PackMenu_Impl* menu)
    {
        auto* carousel = dynamic_cast<Carousel_impl*>(menu->getCarousel());
        return middleOf(carousel->getItems()[carousel->getCurrentIndex()].get());
    }

    void drag(pe::Vec2 from, float dx)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchTouchBegan(kTouchId, from);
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
    EXPECT_EQ(bannerTexts(menu), (std::vector<std::string>{"Sunrise", "LEVEL : 1-20\nSTATUS: UNLOCKED"}));
    const pe::Node* banner = menu->getChildByTag(PackMenu_Impl::kBannerTag);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 480.0f) << "the banner has slid home";

    drag(frontItem(menu), -90.0f);
    EXPECT_EQ(menu->getCarousel() ? dynamic_cast<Carousel_impl*>(menu->getCarousel())->getCurrentIndex() : 9u, 1u);
    EXPECT_EQ(bannerTexts(menu), (std::vector<std::string>{"PACK_NAME_2", "LEVEL : 21-40\nSTATUS: LOCKED"}));
}

TEST_F(PackMenuTest, TappingAnOpenPackOpensItsLevelsAndALockedOneDoesNot)
{
    for (int level = 1; level <= 20; ++level)
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(level), 1);
    PackMenu_Impl* menu = openPacks();
    ASSERT_NE(menu, nullptr);
    drag(frontItem(menu), -90.0f);
    tapAt(frontItem(menu));
    auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag));
    ASSERT_NE(dialog, nullptr) << "the second pack opens once the first is solved";
    EXPECT_EQ(dynamic_cast<GridNode*>(dialog->getDialogContent())->getPageIndex(), 1);
    pressBack(2.0f);
    ASSERT_EQ(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag), nullptr);

    drag(frontItem(menu), -90.0f);
    tapAt(frontItem(menu));
    EXPECT_EQ(menu->getChildByTag(PackMenu_Impl::kLevelSelectTag), nullptr) << "the third pack is locked";
}

TEST_F(PackMenuTest, BackLeadsToTheMainMenu)
{
    PackMenu_Impl* menu = openPacks();
    ASSERT_NE(menu, nullptr);
    tap(menu->getChildByTag(PackMenu_Impl::kBackMenuTag)->getChildByTag(PackMenu_Impl::kBackItemTag), 1.0f);
    EXPECT_NE(runningLayer<MainMenu_Impl>(), nullptr);
}

} // namespace
