/*
 * Drives the layer's key focus with key strokes and touches and checks which button is focused,
 * whether the ring shows and what gets pressed. SetUp places four named buttons whose call-backs
 * append their names to one string, so that string tells both which buttons were pressed and in
 * which order. Key events go through the director's dispatcher, followed by a frame. A modal layer
 * has a key focus of its own, separate from that of the layer it covers.
 */
#include "game/ui/KeyFocus.h"

#include <gtest/gtest.h>

#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/UiTestFixture.h"

#include <map>

namespace pe::test {
namespace {

// Buttons laid out as keys see them:
//
//        a   b   c        (y 300)
//            d            (y 200)
//
class KeyFocusTest : public UiTest {
protected:
    // The base SetUp has to run first, as the loop adds its buttons to the fixture's layer.
    void SetUp() override
    {
        UiTest::SetUp();
        for (const auto& [name, at] : std::map<std::string, pe::Vec2>{
                 {"a", {60.0f, 300.0f}}, {"b", {160.0f, 300.0f}}, {"c", {260.0f, 300.0f}}, {"d", {170.0f, 200.0f}}}) {
            // The call-back takes its own copy of the name through "name = name". A structured
            // binding cannot be captured plainly in C++17, and a reference would dangle once the
            // temporary map is gone after the loop.
            ButtonControl* button =
                ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_button.png"),
                                      pe::Sprite::createWithSpriteFrameName("ui_test_button_on.png"), nullptr,
                                      [this, name = name](pe::Node*) { pressed += name; });
            button->setName(name);
            button->setPosition(at);
            layer->addChild(button);
        }
        step(kFrame);
    }

    // A whole key stroke, press and release, then one frame. Without the release a key would still
    // be held when the next one is sent.
    void key(pe::KeyCode code)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchKeyPressed(code);
        events.dispatchKeyReleased(code);
        step(kFrame);
    }
    // getFocused() may return null, before the first key or after the focused button was hidden.
    // The null check lets tests compare names without crashing in those cases.
    std::string focused() const
    {
        pe::Node* node = layer->getKeyFocus().getFocused();
        return node ? node->getName() : "";
    }
    ButtonControl* named(const char* name) const { return dynamic_cast<ButtonControl*>(layer->getChildByName(name)); }

    std::string pressed;
};

TEST_F(KeyFocusTest, ArrowsGoToTheNaturalNeighbourAndTheFirstKeyOnlyShowsTheFocus)
{
    EXPECT_EQ(focused(), "");
    key(pe::KeyCode::Enter);
    EXPECT_EQ(focused(), "a") << "the top-left button first";
    EXPECT_EQ(pressed, "") << "the first key presses nothing";
    key(pe::KeyCode::Right);
    EXPECT_EQ(focused(), "b");
    key(pe::KeyCode::Down);
    EXPECT_EQ(focused(), "d");
    key(pe::KeyCode::Down);
    EXPECT_EQ(focused(), "d") << "nothing lies below: the focus stays";
    // d is at x 170, so going up b is 10 to the side, c 90 and a 110. The closest in line wins.
    key(pe::KeyCode::GamepadUp);
    EXPECT_EQ(focused(), "b") << "the one straight above";
    key(pe::KeyCode::GamepadRight);
    EXPECT_EQ(focused(), "c");
    // Space presses c, Left moves back to b, and the gamepad's A presses b, which gives "cb".
    // Keyboard and gamepad act on the same focus.
    key(pe::KeyCode::Space);
    key(pe::KeyCode::Left);
    key(pe::KeyCode::GamepadA);
    EXPECT_EQ(pressed, "cb");
}

TEST_F(KeyFocusTest, DisabledAndHiddenButtonsAreSkippedAndAGreyedFocusPressesNothing)
{
    named("b")->setDisabled(true);
    // Two strokes are needed: the first only puts the focus on a, the second moves it.
    key(pe::KeyCode::Right);
    key(pe::KeyCode::Right);
    EXPECT_EQ(focused(), "c") << "b is greyed: a goes straight to c";
    named("c")->setDisabled(true);
    key(pe::KeyCode::Enter);
    EXPECT_EQ(pressed, "") << "a greyed button keeps the focus and is not pressed";
    EXPECT_EQ(focused(), "c");
    // d was the only button below c. With it hidden, Down finds no target and the focus stays.
    named("d")->setVisible(false);
    key(pe::KeyCode::Down);
    EXPECT_EQ(focused(), "c");
    // No key and no frame follow, so the focus must be given up by the time getFocused() is asked,
    // not on the next update.
    named("c")->setVisible(false);
    EXPECT_EQ(focused(), "") << "a hidden button gives the focus up";
}

TEST_F(KeyFocusTest, TheRingShowsWhileKeysAreInUseAndATouchHidesIt)
{
    KeyFocus& focus = layer->getKeyFocus();
    key(pe::KeyCode::Right);
    ASSERT_EQ(focused(), "a");
    EXPECT_TRUE(focus.isRingShown());
    pe::EventDispatcher& events = director->getEventDispatcher();
    // The touch lands in a corner away from the buttons, so it can hide the ring without pressing
    // or focusing anything.
    events.dispatchTouchBegan(1, {10.0f, 10.0f});
    events.dispatchTouchEnded(1, {10.0f, 10.0f});
    step(kFrame);
    EXPECT_FALSE(focus.isRingShown()) << "a touch hides the ring";
    EXPECT_EQ(focused(), "a") << "the focus itself stays where it was";
    // This key shows the ring and also moves from a to b. Only a key that finds no focus at all is
    // spent on showing it.
    key(pe::KeyCode::Right);
    EXPECT_TRUE(focus.isRingShown());
    EXPECT_EQ(focused(), "b");
}

TEST_F(KeyFocusTest, AModalLayerOverTheLayerTakesTheKeys)
{
    key(pe::KeyCode::Right);
    ASSERT_EQ(focused(), "a");
    ModalLayer* dialog = ModalLayer::create();
    ASSERT_NE(dialog, nullptr);
    ButtonControl* ok = ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_button.png"),
                                              pe::Sprite::createWithSpriteFrameName("ui_test_button_on.png"), nullptr,
                                              [this](pe::Node*) { pressed += "ok"; });
    ok->setPosition(160.0f, 100.0f);
    dialog->addChild(ok);
    dialog->doModal(layer);
    step(kFrame);
    EXPECT_FALSE(layer->getKeyFocus().isRingShown()) << "the covered layer shows no focus";
    // The dialog starts without a focus of its own, so Right merely selects its button and Enter
    // then presses it. Had the layer below heard the keys too, its focus would have moved to b and
    // "b" would have been added to the string.
    key(pe::KeyCode::Right);
    key(pe::KeyCode::Enter);
    EXPECT_EQ(pressed, "ok") << "only the dialog's button, the layer below hears nothing";
    EXPECT_EQ(focused(), "a");
    EXPECT_EQ(dialog->getKeyFocus().getFocused(), ok);
    EXPECT_TRUE(dialog->getKeyFocus().isRingShown());
}

} // namespace
} // namespace pe::test
