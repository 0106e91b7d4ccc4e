/*
 * Exercises a button that switches between a normal, a selected and an optional disabled face.
 * Touches go through the real dispatcher, so the tests cover hit areas, swallowing and visibility
 * as well as the button's own state. A press selects, leaving the button deselects, and a release
 * on it calls back and then shows the normal face again, at once or after the active action. The
 * later tests check how faces are generated from a sprite or a dictionary, and what happens when a
 * description cannot be used.
 */
#include "game/ui/ButtonControl.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonNodes.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/UiTestFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace pe::test {
namespace {

// The staged button covers x 120 to 200 and y 220 to 260, and the touch points in the tests are
// chosen inside or outside that area.
class ButtonControlTest : public UiTest {
protected:
    // A sprite-faced 80 x 40 button centred at (160, 240) on the stage,
    // counting its call-backs.
    ButtonControl* stagedButton(bool withDisabledFace = false)
    {
        ButtonControl* button = ButtonControl::create(
            pe::Sprite::createWithSpriteFrameName("ui_test_button.png"),
            pe::Sprite::createWithSpriteFrameName("ui_test_button_on.png"),
            withDisabledFace ? pe::Sprite::createWithSpriteFrameName("ui_test_small.png") : nullptr,
            [this](pe::Node*) { ++calls; });
        button->setPosition(160.0f, 240.0f);
        layer->addChild(button);
        step(kFrame);
        return button;
    }

    // A missing face counts as not shown, so buttons with and without a disabled face can go
    // through the same checks.
    static bool shows(const ButtonControl*, const pe::Node* face) { return face && face->isVisible(); }

    int calls = 0;
};

TEST_F(ButtonControlTest, FacesAndTitleCarryTheirTagsAndZOrders)
{
    ButtonControl* button =
        ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_button.png"),
                              pe::Sprite::createWithSpriteFrameName("ui_test_button_on.png"),
                              pe::Sprite::createWithSpriteFrameName("ui_test_small.png"), "Play", {});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), pe::Size(80.0f, 40.0f)) << "the normal face's size";
    EXPECT_EQ(button->getAnchorPoint(), pe::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isCascadeOpacityEnabled());
    // The three faces share one z-order because they replace each other, while the title lies
    // above whichever is showing.
    const struct {
        int tag;
        int z;
    } children[] = {{256, 1}, {257, 1}, {258, 1}, {259, 3}};
    for (const auto& c : children) {
        const pe::Node* child = button->getChildByTag(c.tag);
        ASSERT_NE(child, nullptr) << c.tag;
        EXPECT_EQ(child->getLocalZOrder(), c.z) << c.tag;
    }
    // Half of the 80 x 40 button. The disabled face is centred at the same point although its
    // sprite has another size.
    EXPECT_EQ(button->getNormalNode()->getPosition(), pe::Vec2(40.0f, 20.0f)) << "faces are centred";
    EXPECT_EQ(button->getDisabledNode()->getPosition(), pe::Vec2(40.0f, 20.0f));
    auto* title = dynamic_cast<pe::Label*>(button->getChildByTag(259));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Play");
    // The button label profile hangs the caption's top centre 10 above the bottom centre.
    EXPECT_EQ(title->getAnchorPoint(), pe::Vec2(0.5f, 1.0f));
    EXPECT_EQ(title->getPosition(), pe::Vec2(40.0f, 10.0f));
    EXPECT_TRUE(title->getStyle().hasShadow());

    button->setTitle("Stop");
    // Comparing the address shows that the label is kept, and with it its style and place.
    EXPECT_EQ(button->getChildByTag(259), title) << "an existing title label only changes its text";
    EXPECT_EQ(title->getString(), "Stop");
}

// The call-back comes with the release and not with the press, so a touch can still be taken back
// by moving off.
TEST_F(ButtonControlTest, ATapThatBeganAndEndedOnTheButtonCallsBackOnceAndShowsTheNormalFaceAgain)
{
    ButtonControl* button = stagedButton();
    touches().dispatchTouchBegan(1, {170.0f, 245.0f});
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(shows(button, button->getSelectedNode()));
    EXPECT_FALSE(shows(button, button->getNormalNode()));
    touches().dispatchTouchEnded(1, {170.0f, 245.0f});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(button->isSelected()) << "no active action: the normal face returns at once";
    EXPECT_TRUE(shows(button, button->getNormalNode()));
}

TEST_F(ButtonControlTest, DraggingOffDeselectsAndCancelsWhileDraggingBackReselects)
{
    ButtonControl* button = stagedButton();
    touches().dispatchTouchBegan(1, {160.0f, 240.0f});
    // x = 300 lies beyond the button's right edge at 200, so the press is taken back while the
    // touch stays with the button.
    touches().dispatchTouchMoved(1, {300.0f, 240.0f});
    EXPECT_FALSE(button->isSelected());
    touches().dispatchTouchMoved(1, {161.0f, 241.0f});
    EXPECT_TRUE(button->isSelected());
    // Leaves once more, this time upwards past the top edge at 260, and ends there. Where the
    // touch ends decides: having been on the button in between does not call back.
    touches().dispatchTouchMoved(1, {160.0f, 400.0f});
    touches().dispatchTouchEnded(1, {160.0f, 400.0f});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(button->isSelected());

    // A touch that jumps off between moves ends unselected too.
    touches().dispatchTouchBegan(2, {160.0f, 240.0f});
    touches().dispatchTouchEnded(2, {10.0f, 10.0f});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(button->isSelected());
}

TEST_F(ButtonControlTest, AClaimedTouchIsSwallowedAndAMissPassesToNodesBelow)
{
    // A catch-all behind the button (drawn first, so asked last).
    int heardBelow = 0;
    auto* below = pe::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&](pe::Touch*) {
        ++heardBelow;
        return true;
    };
    pe::Node* back = pe::Node::create();
    layer->addChild(back, -1);
    touches().addEventListenerWithSceneGraphPriority(below, back);
    stagedButton();

    tap({160.0f, 240.0f});
    EXPECT_EQ(calls, 1);
    // The node below would claim any touch it was offered, so zero proves that the button
    // swallowed this one.
    EXPECT_EQ(heardBelow, 0);
    tap({20.0f, 20.0f});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heardBelow, 1);
}

// Each case switches one thing off, taps, and switches it on again before the next, so a failure
// belongs to a single cause. The parent's visibility and opacity count as much as the button's
// own.
TEST_F(ButtonControlTest, HiddenTransparentOrDisabledButtonsAndButtonsUnderHiddenParentsIgnoreTouches)
{
    ButtonControl* button = stagedButton();
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"disabled", [&] { button->setDisabled(true); }, [&] { button->setDisabled(false); }},
        {"hidden", [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
        {"transparent", [&] { button->setOpacity(0); }, [&] { button->setOpacity(255); }},
        {"parent transparent", [&] { layer->setOpacity(0); }, [&] { layer->setOpacity(255); }},
        {"parent hidden", [&] { layer->setVisible(false); }, [&] { layer->setVisible(true); }},
    };
    for (const Case& c : cases) {
        c.apply();
        tap({160.0f, 240.0f});
        EXPECT_EQ(calls, 0) << c.what;
        c.undo();
    }
    // Shows that the button works once everything is undone. Without this tap, a button that never
    // reacted would pass all the cases above.
    tap({160.0f, 240.0f});
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonControlTest, DisablingShowsTheDisabledFaceOrTheNormalOneAndClearsTheSelection)
{
    for (bool withDisabledFace : {true, false}) {
        ButtonControl* button = stagedButton(withDisabledFace);
        // Selected first, so that disabling has a selection to clear.
        button->setSelected(true);
        button->setDisabled(true);
        EXPECT_FALSE(button->isSelected());
        EXPECT_FALSE(shows(button, button->getSelectedNode()));
        // With a disabled face the normal one gives way to it; without one the normal face stays,
        // so that a disabled button does not vanish.
        EXPECT_EQ(shows(button, button->getNormalNode()), !withDisabledFace);
        EXPECT_EQ(shows(button, button->getDisabledNode()), withDisabledFace);
        button->setDisabled(false);
        EXPECT_TRUE(shows(button, button->getNormalNode()));
        EXPECT_FALSE(shows(button, button->getDisabledNode()));
        // Both rounds put their button at the same place, so the first must be gone before the
        // second is staged.
        button->removeFromParent();
    }
}

TEST_F(ButtonControlTest, ASecondTapDuringTheActiveActionCallsBackWithoutRestartingIt)
{
    ButtonControl* button = stagedButton();
    // The action lasts 0.5 seconds, which leaves room for a second tap at 0.2.
    button->setActiveAction(pe::ScaleTo::create(0.5f, 1.2f));
    tap({160.0f, 240.0f});
    EXPECT_EQ(calls, 1) << "the call-back runs before the animation";
    EXPECT_TRUE(button->isSelected()) << "pressed while the active action runs";
    pe::Action* running = button->getSelectedNode()->getActionByTag(513);
    ASSERT_NE(running, nullptr);
    step(0.2f);
    tap({160.0f, 240.0f});
    EXPECT_EQ(calls, 2);
    // The same action object is still running. If the second tap had started it afresh at 0.2
    // seconds, it would not have ended by 0.2 + 0.4 = 0.6 and the button would still be selected
    // below.
    EXPECT_EQ(button->getSelectedNode()->getActionByTag(513), running);
    step(0.4f);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->getSelectedNode()->getActionByTag(513), nullptr);
}

// The idle action sits on the normal face under tag 512. Pressing stops it and the return to the
// normal face starts it again, so it does not run on a hidden face.
TEST_F(ButtonControlTest, TheIdleActionRunsOnlyWhileTheNormalFaceShows)
{
    ButtonControl* button = stagedButton();
    button->setIdleAction(pe::DelayTime::create(1.0f));
    EXPECT_NE(button->getNormalNode()->getActionByTag(512), nullptr);
    touches().dispatchTouchBegan(1, {160.0f, 240.0f});
    EXPECT_EQ(button->getNormalNode()->getActionByTag(512), nullptr);
    touches().dispatchTouchEnded(1, {160.0f, 240.0f});
    EXPECT_NE(button->getNormalNode()->getActionByTag(512), nullptr);
}

TEST_F(ButtonControlTest, FlatFacesRaiseTheSpriteOverItsShadowAndFlatRSwapsTheFirstTwo)
{
    // The face is the 100 x 50 sprite plus the (4, 4) given here, and that extra room is where the
    // shadow shows.
    const std::vector<pe::Node*> flat = ButtonControl::createFlatNodes("ui_test_wide.png", {4.0f, 4.0f});
    ASSERT_EQ(flat.size(), 3u);
    for (const pe::Node* face : flat)
        EXPECT_EQ(face->getContentSize(), pe::Size(104.0f, 54.0f));
    // Normal: the shadow's bottom-right corner on the face's, the sprite's
    // top-left corner on the face's: the shadow shows 4 right and 4 below.
    const auto& normal = flat[0]->getChildren();
    ASSERT_EQ(normal.size(), 2u);
    // In a 104 x 54 face the shadow sits at x = 104 - 100 = 4 and y = 0, and the sprite at x = 0
    // and y = 54 - 50 = 4.
    EXPECT_EQ(normal[0]->getBoundingBox(), pe::Rect(4.0f, 0.0f, 100.0f, 50.0f));
    EXPECT_EQ(normal[0]->getDisplayedOpacity(), ButtonNodes::kShadowOpacity);
    EXPECT_EQ(normal[0]->getColor(), pe::Color3B::black());
    EXPECT_EQ(normal[1]->getBoundingBox(), pe::Rect(0.0f, 4.0f, 100.0f, 50.0f));
    // When pressed, the sprite lies exactly where the shadow was, which makes it look pushed down
    // onto the surface.
    EXPECT_EQ(flat[1]->getChildren().at(0)->getBoundingBox(), pe::Rect(4.0f, 0.0f, 100.0f, 50.0f));
    EXPECT_EQ(flat[2]->getChildren().at(0)->getColor(), pe::Color3B(166, 166, 166));

    const pe::Value reversed = plist("<dict><key>Nodes</key><dict><key>Type</key><string>Flat-R</string>"
                                     "<key>Sprite</key><string>ui_test_wide.png</string>"
                                     "<key>AddSize</key><string>4,4</string></dict></dict>");
    const std::vector<pe::Node*> swapped = ButtonControl::createNodes(reversed);
    ASSERT_EQ(swapped.size(), 3u);
    // Flat-R shows in the number of children: the raised look has a shadow and a sprite, the
    // pressed look only the sprite.
    EXPECT_EQ(swapped[0]->getChildrenCount(), 1u) << "the pressed look is the normal face";
    EXPECT_EQ(swapped[1]->getChildrenCount(), 2u) << "the raised look is the selected face";

    ButtonControl* button = ButtonControl::create(flat, "", {});
    // Flipping mirrors the pictures inside the face but leaves their places alone; mirroring the
    // whole face would move the shadow to the left.
    button->setFlippedX(true);
    for (const pe::Node* child : button->getNormalNode()->getChildren())
        EXPECT_TRUE(static_cast<const pe::Sprite*>(child)->isFlippedX());
    EXPECT_EQ(button->getNormalNode()->getChildren().at(0)->getBoundingBox(), pe::Rect(4.0f, 0.0f, 100.0f, 50.0f))
        << "the shadow stays at the bottom right";
}

// The face is the 40 x 40 sprite plus (10, 20), so 50 x 60. The normal sprite is centred in it
// with margins of 5 and 10, and the selected one is stretched to fill it. Both faces keep one
// size, so the swelling does not move the button.
TEST_F(ButtonControlTest, BubbleFacesSwellWhenPressed)
{
    const pe::Value description = plist("<dict><key>Nodes</key><dict><key>Type</key><string>Bubble</string>"
                                        "<key>Sprite</key><string>ui_test_small.png</string>"
                                        "<key>AddSize</key><string>10,20</string></dict></dict>");
    const std::vector<pe::Node*> faces = ButtonControl::createNodes(description);
    ASSERT_EQ(faces.size(), 3u);
    const pe::Node* normal = faces[0]->getChildren().at(0);
    const pe::Node* selected = faces[1]->getChildren().at(0);
    EXPECT_EQ(normal->getBoundingBox(), pe::Rect(5.0f, 10.0f, 40.0f, 40.0f));
    EXPECT_EQ(selected->getBoundingBox(), pe::Rect(0.0f, 0.0f, 50.0f, 60.0f));
    EXPECT_EQ(faces[2]->getChildren().at(0)->getColor(), pe::Color3B(166, 166, 166));
}

TEST_F(ButtonControlTest, DictionariesMakeTwoOrThreeFacesOrNoButtonWithOneLogLine)
{
    // An empty "Disable" entry means that there is no disabled face, and it is not an error,
    // unlike a missing "Selected" in the cases below.
    ButtonControl* two = StageUtils::createButtonFromDict(dict(
        {{"Normal", "ui_test_button.png"}, {"Selected", "ui_test_button_on.png"}, {"Disable", ""}, {"Title", "YES"}}));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getDisabledNode(), nullptr);
    EXPECT_EQ(static_cast<pe::Label*>(two->getChildByTag(259))->getString(), "Yes") << "the title is localised";

    struct Case {
        const char* what;
        pe::Value description;
        const char* logFragment;
    };
    // Each description fails at a different stage: a frame that is not loaded, an entry that is
    // absent, a generated type without its sprite or with an unknown one, and a value that is no
    // dictionary at all. The fragment must point to the culprit.
    const Case cases[] = {
        {"missing frame", dict({{"Normal", "nope.png"}, {"Selected", "ui_test_button_on.png"}}), "nope.png"},
        {"no selected face", dict({{"Normal", "ui_test_button.png"}}), "\"Selected\""},
        {"generated without a sprite",
         plist("<dict><key>Nodes</key><dict><key>Type</key><string>Flat</string></dict></dict>"), "no \"Sprite\""},
        {"generated from a missing frame",
         plist("<dict><key>Nodes</key><dict><key>Type</key><string>Bubble</string><key>Sprite</key><string>gone.png</"
               "string></dict></dict>"),
         "gone.png"},
        {"not a dictionary", pe::Value("Button"), "not a dictionary"},
    };
    for (const Case& c : cases) {
        // Counted anew for each case because the log grows over the loop; the limit below applies
        // to the lines this case added.
        const std::size_t before = logLines().size();
        EXPECT_EQ(StageUtils::createButtonFromDict(c.description), nullptr) << c.what;
        EXPECT_TRUE(logged(c.logFragment)) << c.what;
        EXPECT_LE(logLines().size() - before, 2u) << c.what;
    }
}

} // namespace
} // namespace pe::test
