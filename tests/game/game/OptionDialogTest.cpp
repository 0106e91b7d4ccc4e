// The option fan: its quarter-circle layout and its choices.
#include "PlaySceneTestFixture.h"

#include "game/game/OptionDialog.h"

#include <cmath>

using pe::test::PlaySceneTest;

namespace {

// Checks where the option fan places its items and what becomes of the paused game when the fan
// closes. The layout tests call the static angle and position functions with plain numbers, so
// they need no scene. The fixture's tests start a level, open the fan by a tap on its button and
// then leave it by touch or key. The last test builds a dialog by hand, because one without items
// cannot be reached through the button.
TEST(OptionDialogLayout, AnglesAreWholeDegreesOnAQuarterCircle)
{
    // Item 0 is the back item, which has no angle, so item i is looked up at angles[i - 1].
    struct Case {
        std::size_t items;
        std::vector<int> angles; // of items 1 .. n-1
    };
    // From three items up the step is 90 / (items - 2) degrees, and a lone item sits in the middle
    // at 225. With six items the cut adds up: 180, 202.5 to 202, 224.5 to 224, 246.5 to 246, 268.5
    // to 268, so the last item stops short of 270.
    for (const Case& c : {Case{2, {225}}, Case{3, {180, 270}}, Case{4, {180, 225, 270}},
                          // 90 / 5 = 18 exactly; 90 / 4 = 22.5 is cut to whole degrees after each step
                          Case{6, {180, 202, 224, 246, 268}}, Case{7, {180, 198, 216, 234, 252, 270}}}) {
        for (std::size_t i = 1; i < c.items; ++i)
            EXPECT_EQ(OptionDialog::itemAngle(c.items, i), c.angles[i - 1]) << c.items << " items, item " << i;
    }
}

TEST(OptionDialogLayout, ItemsSitInsideTheCurveFromItsLowerLeftToItsTop)
{
    const float radius = 150.0f;
    const pe::Size item{44.0f, 46.0f};
    // The item's width shortens the radius on both axes: 150 - 44 = 106. The circle's centre is
    // then at (22 + 106, 23), the lower right.
    const float d = radius - item.width;
    const pe::Vec2 left = OptionDialog::itemPosition(radius, item, 180);
    EXPECT_NEAR(left.x, item.width / 2, 1e-3);
    EXPECT_NEAR(left.y, item.height / 2, 1e-3);
    const pe::Vec2 top = OptionDialog::itemPosition(radius, item, 270);
    EXPECT_NEAR(top.x, item.width / 2 + d, 1e-3);
    EXPECT_NEAR(top.y, item.height / 2 + d, 1e-3);
    // Half way round, both offsets are 106 * 0.7071 = 74.95, which puts the item at about (53.05,
    // 97.95).
    const pe::Vec2 diagonal = OptionDialog::itemPosition(radius, item, 225);
    EXPECT_NEAR(diagonal.x, item.width / 2 + d - d * std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(diagonal.y, item.height / 2 + d * std::sqrt(0.5f), 1e-3);
}

class OptionDialogTest : public PlaySceneTest {
protected:
    // Gives null when no fan came up, so callers assert on it first. The 0.2 s outlast the fan's
    // growth.
    OptionDialog* openFan()
    {
        tap(button(Game_Base::kOptionButtonTag));
        step(0.2f);
        return dynamic_cast<OptionDialog*>(child(Game_Base::kOptionDialogTag));
    }
};

TEST_F(OptionDialogTest, TheFanGrowsFromTheOptionButtonWithTheBackItemOnIt)
{
    startLevel(1);
    // Measured in the layer's space but compared with a position in the fan's, so the two spaces
    // have to coincide.
    const pe::Rect option = button(Game_Base::kOptionButtonTag)->getBoundingBox();
    OptionDialog* fan = openFan();
    ASSERT_NE(fan, nullptr);
    EXPECT_TRUE(fan->getIsModel());

    pe::Node* back = fan->getChildByTag(OptionDialog::kBackItemTag);
    ASSERT_NE(dynamic_cast<ButtonControl*>(back), nullptr);
    EXPECT_EQ(back->getLocalZOrder(), 3);
    EXPECT_EQ(back->getPosition(),
              (pe::Vec2{option.origin.x + option.size.width / 2, option.origin.y + option.size.height / 2}));
    EXPECT_NE(findText(back, text("BACK")), nullptr);

    pe::Node* curve = fan->getChildByTag(OptionDialog::kCurveTag);
    ASSERT_NE(curve, nullptr);
    EXPECT_FLOAT_EQ(curve->getScale(), 1.0f) << "grown in";
    EXPECT_EQ(curve->getOpacity(), 255);
    // Its bottom-right corner meets the back item's.
    const pe::Size backSize = back->getContentSize();
    EXPECT_EQ(curve->getPosition(),
              (pe::Vec2{back->getPositionX() + backSize.width / 2, back->getPositionY() - backSize.height / 2}));
    // Three items: the main menu on the left (180 degrees), the level select on top (270).
    pe::Node* menu = curve->getChildByTag(Game_Base::kOptionMainMenuItem);
    pe::Node* levels = curve->getChildByTag(Game_Base::kOptionLevelSelectItem);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(levels, nullptr);
    // The curve's width serves as the radius, and each item passes its own size since its centre
    // depends on it.
    const float radius = curve->getContentSize().width;
    EXPECT_EQ(menu->getPosition(), OptionDialog::itemPosition(radius, menu->getContentSize(), 180));
    EXPECT_EQ(levels->getPosition(), OptionDialog::itemPosition(radius, levels->getContentSize(), 270));
    EXPECT_EQ(menu->getLocalZOrder(), 1);
}

TEST_F(OptionDialogTest, TheBackItemAndTheBackKeyCloseItAndTheGameGoesOn)
{
    Game_Base* layer = startLevel(1);
    OptionDialog* fan = openFan();
    ASSERT_NE(fan, nullptr);
    EXPECT_TRUE(layer->isPaused());
    tap(fan->getChildByTag(OptionDialog::kBackItemTag));
    EXPECT_TRUE(waitFor([this] { return child(Game_Base::kOptionDialogTag) == nullptr; }, 1.0f));
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(board()->isPaused());
    EXPECT_NE(game(), nullptr);

    // Opening it a second time also shows that the button takes touches again after the first
    // close.
    ASSERT_NE(openFan(), nullptr);
    backKey();
    EXPECT_TRUE(waitFor([this] { return child(Game_Base::kOptionDialogTag) == nullptr; }, 1.0f));
    EXPECT_FALSE(layer->isPaused());
    EXPECT_TRUE(board()->isReady());
}

TEST_F(OptionDialogTest, TheLevelSelectItemOpensTheLevelSelectOverTheGame)
{
    Game_Base* layer = startLevel(1);
    OptionDialog* fan = openFan();
    ASSERT_NE(fan, nullptr);
    // The items are children of the curve, not of the fan, so a search through all levels is
    // needed.
    tap(findButton(fan, Game_Base::kOptionLevelSelectItem));
    EXPECT_TRUE(waitFor([this] { return child(Game_Base::kLevelSelectDialogTag) != nullptr; }, 1.0f));
    EXPECT_EQ(child(Game_Base::kOptionDialogTag), nullptr);
    EXPECT_TRUE(layer->isPaused()) << "paused while the level select is up";
}

TEST_F(OptionDialogTest, WithoutItemsClosingOnlyRunsTheCallback)
{
    startLevel(1);
    // The reference held here keeps the dialog alive once it has left its parent, so the last
    // check can still read it.
    pe::RefPtr<OptionDialog> fan = OptionDialog::create(-1, nullptr);
    int calls = 0;
    fan->setupOptionItems({}, {100, 100}, [&calls](OptionDialog*) { ++calls; });
    fan->doModal(game());
    ASSERT_EQ(fan->getParent(), game());
    step(0.1f);
    EXPECT_EQ(fan->getChildByTag(OptionDialog::kCurveTag), nullptr);
    // No frame runs between the two calls, so the second one comes before the clock has moved on
    // from the first.
    fan->onKeyBackClicked();
    fan->onKeyBackClicked(); // a second close is ignored
    step(0.1f);
    EXPECT_EQ(calls, 0) << "no call-back was given to a dialog without items";
    EXPECT_EQ(fan->getParent(), nullptr) << "closed";
}

} // namespace
