/*
 * Checks the menu whose button folds a bar of items out and in. One group of tests builds a menu
 * in code through menu() and looks at the geometry, the tap handling and the folding types; the
 * other builds it from a description through StageUtils::createFoldingMenu. Taps reach a menu only
 * once it is on the layer, and stepping the clock lets its actions finish. The bar is found by tag
 * 257, and its vertical scale shows whether it is open.
 */
#include "game/ui/FoldingMenu.h"
#include "engine/actions/DelayTime.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace pe::test {
namespace {

class FoldingMenuTest : public UiTest {
protected:
    // A 60 x 60 folding button (the frame is scaled) with three 40 x 40 items.
    FoldingMenu* menu(int type = 0)
    {
        addFrame("ui_test_fold.png", 60, 60, pe::Color4B(200, 80, 80, 255));
        // The call-back only counts. It captures the fixture, so the menu must not call it after
        // the test has ended.
        FoldingMenu* folding = FoldingMenu::create(pe::Sprite::createWithSpriteFrameName("ui_test_fold.png"),
                                                   pe::Sprite::createWithSpriteFrameName("ui_test_fold.png"), nullptr,
                                                   [this](pe::Node*) { ++calls; });
        folding->setFoldingType(type);
        std::vector<ButtonControl*> items;
        for (const char* name : {"first", "second", "third"}) {
            ButtonControl* item =
                ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_small.png"),
                                      pe::Sprite::createWithSpriteFrameName("ui_test_small.png"), nullptr);
            item->setName(name);
            items.push_back(item);
        }
        folding->addItems(items);
        return folding;
    }
    // Counts call-backs, not taps: a refused tap adds nothing, and an accepted one adds 1 when its
    // action has ended.
    int calls = 0;
};

TEST_F(FoldingMenuTest, TheBarRisesFromTheFoldingButtonWithItsItemsThreadedOnIt)
{
    FoldingMenu* folding = menu();
    // Tag 257 is the bar. The child with tag 256 has z-order 2 against the bar's 0 and is
    // therefore drawn over it.
    auto* bar = dynamic_cast<ShapeNode*>(folding->getChildByTag(257));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 0);
    EXPECT_EQ(folding->getChildByTag(256)->getLocalZOrder(), 2);
    // The height fits three items of 40 with two gaps of 20: 3 x 40 + 2 x 20 = 160.
    EXPECT_EQ(bar->getContentSize(), pe::Size(10.0f, 160.0f));
    EXPECT_EQ(bar->getAnchorPoint(), pe::Vec2(0.5f, 0.0f));
    EXPECT_EQ(bar->getPosition(), pe::Vec2(30.0f, 50.0f));
    // The first item is the highest. Each next one sits 60 lower, its height of 40 plus the gap of
    // 20; x 5 is the middle of the 10 wide bar.
    const float heights[] = {170.0f, 110.0f, 50.0f};
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        ButtonControl* item = folding->getMenuItemByName(names[i]);
        ASSERT_NE(item, nullptr) << names[i];
        EXPECT_EQ(item->getPosition(), pe::Vec2(5.0f, heights[i]));
    }
    EXPECT_EQ(folding->getMenuItemByName("nothing"), nullptr);
}

TEST_F(FoldingMenuTest, TapsOpenAndCloseTheBarAndASecondTapWaitsForTheFirstsAction)
{
    FoldingMenu* folding = menu();
    // The folding action belongs to the tap that opens the bar. A plain delay of half a second
    // keeps that action running long enough for a second tap to fall into it.
    folding->setFoldingAction(pe::DelayTime::create(0.5f));
    folding->setPosition(160.0f, 60.0f);
    layer->addChild(folding);
    step(kFrame);
    pe::Node* bar = folding->getChildByTag(257);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.0f) << "starts folded: nothing to see or hit";
    tap({160.0f, 60.0f});
    // The state changes with the tap itself, while the call-back waits for the action: isFolded()
    // is already false here, yet calls is still 0 below.
    EXPECT_FALSE(folding->isFolded());
    tap({160.0f, 60.0f});
    EXPECT_FALSE(folding->isFolded()) << "refused while the first tap's action runs";
    EXPECT_EQ(calls, 0);
    // 0.6 seconds is past the 0.5 of the delay. One call-back proves that the refused tap was
    // dropped and not queued.
    step(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 1.0f);
    tap({160.0f, 60.0f});
    EXPECT_TRUE(folding->isFolded());
    EXPECT_EQ(calls, 2) << "no unfold action: the call-back runs at once";
    // The call-back ran at once, but the bar still needs time to shrink, so its scale is read
    // after another 0.4 seconds.
    step(0.4f);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.0f);
}

TEST_F(FoldingMenuTest, HorizontalTypesBuildNoBarAndTypeOneSaysItIsUnfinished)
{
    EXPECT_EQ(menu(2)->getChildByTag(257), nullptr);
    EXPECT_EQ(menu(3)->getChildByTag(257), nullptr);
    FoldingMenu* hanging = menu(1);
    // Type 1 logs this message, in this spelling, and still builds a bar. The bar's anchor is at
    // its top edge (y 1) instead of its bottom edge (y 0) as with type 0, so it extends downwards.
    EXPECT_TRUE(logged("Not imeplement yet!!!"));
    ASSERT_NE(hanging->getChildByTag(257), nullptr);
    EXPECT_EQ(hanging->getChildByTag(257)->getAnchorPoint(), pe::Vec2(0.5f, 1.0f));
}

TEST_F(FoldingMenuTest, ADescriptionNeedsTwoFaces)
{
    const pe::Value description = plist(R"(<dict>
        <key>Nodes</key><dict><key>Type</key><string>Bubble</string><key>Sprite</key><string>ui_test_small.png</string></dict>
        <key>Title</key><string>GREETING</string><key>Name</key><string>options</string>
        <key>Items</key><array>
          <dict><key>Name</key><string>exit</string><key>Normal</key><string>ui_test_small.png</string>
                <key>Selected</key><string>ui_test_small.png</string></dict>
        </array></dict>)");
    FoldingMenu* folding = StageUtils::createFoldingMenu(description);
    ASSERT_NE(folding, nullptr);
    EXPECT_EQ(folding->getTitle(), "Hello");
    EXPECT_EQ(folding->getName(), "options");
    EXPECT_NE(folding->getMenuItemByName("exit"), nullptr);
    // Without "Nodes" there are no faces for the folding button, and the result is null. Callers
    // have to check for it.
    EXPECT_EQ(StageUtils::createFoldingMenu(dict({{"Name", "broken"}})), nullptr);
}

TEST_F(FoldingMenuTest, ItemGapSpacesTheItemsOfADescription)
{
    // Splices an optional "ItemGap" entry into an otherwise fixed description, so that the two
    // menus differ in nothing else. The first literal is wrapped in std::string because two char
    // pointers cannot be joined with +.
    const auto build = [this](const char* gap) {
        return StageUtils::createFoldingMenu(plist(std::string(R"(<dict>
            <key>Nodes</key><dict><key>Type</key><string>Bubble</string><key>Sprite</key><string>ui_test_small.png</string></dict>
            )") + gap + R"(<key>Items</key><array>
              <dict><key>Name</key><string>a</string><key>Normal</key><string>ui_test_small.png</string>
                    <key>Selected</key><string>ui_test_small.png</string></dict>
              <dict><key>Name</key><string>b</string><key>Normal</key><string>ui_test_small.png</string>
                    <key>Selected</key><string>ui_test_small.png</string></dict>
            </array></dict>)"));
    };
    // The distance between the two item centres. "a" lies above "b", so the result is positive,
    // and the bar's own position cancels out.
    const auto pitch = [](FoldingMenu* menu) {
        return menu->getMenuItemByName("a")->getPosition().y - menu->getMenuItemByName("b")->getPosition().y;
    };
    FoldingMenu* plain = build("");
    FoldingMenu* spaced = build("<key>ItemGap</key><string>32</string>");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(spaced, nullptr);
    // The height is read from an item, so the test depends only on the gap. With items 40 high the
    // pitches would be 60 and 72.
    const float height = plain->getMenuItemByName("a")->getContentSize().height;
    EXPECT_FLOAT_EQ(pitch(plain), height + 20.0f) << "20 points without ItemGap";
    EXPECT_FLOAT_EQ(pitch(spaced), height + 32.0f);
}

} // namespace
} // namespace pe::test
