/*
 * Checks a button that steps through a list of items, one step per tap, and shows only the
 * selected one. Items are children tagged from 4096 in list order, and the title is a label tagged
 * 256. One test builds the toggle in code and taps it through the fixture's dispatcher; the other
 * builds it from a property list.
 */
#include "game/ui/ToggleButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace pe::test {
namespace {

class ToggleButtonTest : public UiTest {
protected:
    static ButtonControl* item()
    {
        return ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_small.png"),
                                     pe::Sprite::createWithSpriteFrameName("ui_test_small.png"), nullptr);
    }
};

TEST_F(ToggleButtonTest, TapsWalkThroughTheItemsAndWrap)
{
    std::vector<int> seen;
    // The index is read inside the call-back, so the recorded values also prove that the selection
    // moves before the call-back runs.
    ToggleButton* toggle = ToggleButton::create(
        [&seen](pe::Node* sender) { seen.push_back(static_cast<ToggleButton*>(sender)->getSelectedIndex()); },
        {item(), item(), item()}, "Hint");
    toggle->setSelectedIndex(0);
    toggle->setPosition(100.0f, 100.0f);
    layer->addChild(toggle);
    step(kFrame);
    EXPECT_EQ(toggle->getContentSize(), pe::Size(40.0f, 40.0f)) << "the first item's size";
    for (int k = 0; k < 3; ++k) {
        const pe::Node* child = toggle->getChildByTag(4096 + k);
        ASSERT_NE(child, nullptr);
        // Earlier items lie above later ones: 15, 14, 13, all above the title at 3.
        EXPECT_EQ(child->getLocalZOrder(), 15 - k);
        EXPECT_EQ(child->getPosition(), pe::Vec2(20.0f, 20.0f));
    }
    ASSERT_NE(dynamic_cast<pe::Label*>(toggle->getChildByTag(256)), nullptr);
    EXPECT_EQ(toggle->getChildByTag(256)->getLocalZOrder(), 3);

    for (int i = 0; i < 4; ++i)
        tap({100.0f, 100.0f});
    // Starting at 0, four taps over three items give 1, 2, 0, 1. No leading 0 appears, so
    // setSelectedIndex did not run the call-back.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_TRUE(toggle->getChildByTag(4097)->isVisible());
    EXPECT_FALSE(toggle->getChildByTag(4096)->isVisible());
    auto* shown = static_cast<ButtonControl*>(toggle->getChildByTag(4097));
    EXPECT_TRUE(shown->getNormalNode()->isVisible());
    EXPECT_FALSE(shown->getSelectedNode()->isVisible()) << "a shown item shows only the face of its state";

    toggle->setSelectedIndex(5);
    EXPECT_EQ(toggle->getSelectedIndex(), 0) << "out of range selects the first";
    // Index 0 is selected by now, so disabling reaches item 4096 and leaves 4097 alone.
    toggle->setEnabled(false);
    EXPECT_TRUE(static_cast<ButtonControl*>(toggle->getChildByTag(4096))->isDisabled());
    EXPECT_FALSE(static_cast<ButtonControl*>(toggle->getChildByTag(4097))->isDisabled()) << "only the selected one";

    // With no items there is no valid index, and asking for 2 still reports 0.
    ToggleButton* empty = ToggleButton::create();
    empty->setSelectedIndex(2);
    EXPECT_EQ(empty->getSelectedIndex(), 0);
}

TEST_F(ToggleButtonTest, ADescriptionBuildsItsItemsAndShowsTheFirst)
{
    const pe::Value description = plist(R"(<dict><key>Title</key><string>GREETING</string>
        <key>Position</key><string>50,60</string>
        <key>items</key><array>
          <dict><key>Normal</key><string>ui_test_small.png</string><key>Selected</key><string>ui_test_small.png</string></dict>
          <dict><key>Normal</key><string>ui_test_button.png</string><key>Selected</key><string>ui_test_button_on.png</string></dict>
        </array></dict>)");
    ToggleButton* toggle = StageUtils::createToggleButtonFromDict(description);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0);
    EXPECT_EQ(toggle->getItems().size(), 2u);
    EXPECT_EQ(toggle->getPosition(), pe::Vec2(50.0f, 60.0f));
    // The title in the description is a text key, GREETING, shown in the fixture's language.
    EXPECT_EQ(static_cast<pe::Label*>(toggle->getChildByTag(256))->getString(), "Hello");
    EXPECT_TRUE(toggle->getChildByTag(4096)->isVisible());

    // A description without items yields no toggle at all, and the log gives the reason.
    EXPECT_EQ(StageUtils::createToggleButtonFromDict(dict({{"Title", "x"}})), nullptr);
    EXPECT_TRUE(logged("no \"items\""));
}

} // namespace
} // namespace pe::test
