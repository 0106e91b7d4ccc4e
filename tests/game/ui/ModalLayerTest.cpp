/*
 * Opens modal layers over the fixture's layer and checks what the delegate hears, where touches go
 * and who gets the back key. A modal layer is set up first, with tag and delegate, and then shown
 * by doModal, which reports the entering and takes input away from what it covers; closing it
 * gives the input back. Counters in buttons and recorded words in delegates hold the results, with
 * step() between actions to run a frame.
 */
#include "game/ui/ModalLayer.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ModalLayerDelegate.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pe::test {
namespace {

// Writes down what a delegate hears, in order.
class RecordingDelegate : public ModalLayerDelegate {
public:
    void onModalEntering(ModalLayer*) override { heard.push_back("entering"); }
    void onModalClosing(ModalLayer*) override { heard.push_back("closing"); }
    void onModalDidClosed(ModalLayer*) override { heard.push_back("closed"); }
    std::vector<std::string> heard;
};

// A keyboard layer that counts its back key.
class CountingLayer : public KeyboardLayer {
public:
    static CountingLayer* create()
    {
        auto* layer = new CountingLayer();
        layer->init();
        // The pool takes over the reference that new created, so a test never deletes the layer.
        // It has to be added to a parent to stay alive.
        layer->autorelease();
        return layer;
    }
    void onKeyBackClicked() override { ++backs; }
    int backs = 0;
};

class ModalLayerTest : public UiTest {
protected:
    // Delegates outlive the stage, which is torn down after each test.
    RecordingDelegate delegate;
    // Separate recorders for the lower and upper layers let the back key test tell which of the
    // two was closed.
    RecordingDelegate first;
    RecordingDelegate second;

    // The click call-back keeps a reference to the counter, so the counter must still exist at the
    // last tap of the test.
    ButtonControl* buttonAt(pe::Node* parent, pe::Vec2 at, int& counter)
    {
        ButtonControl* button = ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_button.png"),
                                                      pe::Sprite::createWithSpriteFrameName("ui_test_button_on.png"),
                                                      nullptr, [&counter](pe::Node*) { ++counter; });
        button->setPosition(at);
        parent->addChild(button);
        return button;
    }
};

TEST_F(ModalLayerTest, TheDelegateHearsEnteringClosingAndClosedInOrder)
{
    ModalLayer* modal = ModalLayer::create();
    modal->setDelegate(&delegate);
    modal->doModal(layer);
    // The delegate has to be set before doModal, since "entering" is sent inside that call, before
    // a frame has run.
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"entering"});
    EXPECT_EQ(modal->getLocalZOrder(), ModalLayer::kModalZOrder);
    EXPECT_TRUE(modal->getIsModel());
    EXPECT_EQ(modal->getModalParent(), layer);
    step(kFrame);
    modal->menuCloseCallback(modal);
    // "closing" and "closed" both arrive during the close call, and the layer has left its parent
    // by the time it returns.
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"entering", "closing", "closed"}));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(ModalLayerTest, ALayerWithATagOpensOnceOverTheSameNode)
{
    for (int i = 0; i < 2; ++i) {
        ModalLayer* modal = ModalLayer::create();
        // The tag must be set before doModal, which finds a child of the node with the same tag
        // and then does nothing. The second layer is not added and its delegate hears no
        // "entering".
        modal->setTag(4100);
        modal->setDelegate(&delegate);
        modal->doModal(layer);
    }
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"entering"});
}

TEST_F(ModalLayerTest, WhileUpItSwallowsTouchesOfTheLayerBelowButItsOwnControlsHearThem)
{
    int below = 0;
    int inside = 0;
    buttonAt(layer, {160.0f, 240.0f}, below);
    step(kFrame);
    ModalLayer* modal = ModalLayer::create();
    modal->doModal(layer);
    buttonAt(modal, {160.0f, 100.0f}, inside);
    step(kFrame);

    tap({160.0f, 240.0f});
    EXPECT_EQ(below, 0) << "the button under the modal layer hears nothing";
    int inFront = 0;
    ButtonControl* front = buttonAt(layer, {160.0f, 400.0f}, inFront);
    // The higher Z order draws this button above the modal layer. Touches are let through by
    // descent from the modal layer, not by drawing order, so the button stays silent all the same.
    front->setLocalZOrder(30);
    step(kFrame);
    tap({160.0f, 400.0f});
    EXPECT_EQ(inFront, 0) << "nor does one drawn in front of it outside it";
    tap({160.0f, 100.0f});
    EXPECT_EQ(inside, 1) << "the modal layer's own button hears its tap";

    modal->menuCloseCallback(modal);
    step(kFrame);
    tap({160.0f, 240.0f});
    // The earlier tap at this spot left the counter at 0, so the 1 comes from this tap.
    EXPECT_EQ(below, 1) << "touches reach the layer again once the modal layer is gone";
}

TEST_F(ModalLayerTest, TheBackKeyReachesOnlyTheTopmostModalLayer)
{
    CountingLayer* base = CountingLayer::create();
    scene->addChild(base);
    step(kFrame);
    backKey();
    EXPECT_EQ(base->backs, 1);

    ModalLayer* lower = ModalLayer::create();
    lower->setDelegate(&first);
    // Both layers are opened over the same base. Its keyboard must stay off until the last of them
    // is closed, not just the first.
    lower->doModal(base);
    ModalLayer* upper = ModalLayer::create();
    upper->setDelegate(&second);
    upper->doModal(base);
    step(kFrame);

    backKey();
    EXPECT_EQ(base->backs, 1) << "the covered layer's back key is off";
    EXPECT_EQ(second.heard.back(), "closed") << "the back key closes the topmost layer";
    EXPECT_EQ(first.heard, std::vector<std::string>{"entering"}) << "the lower layer stays";
    EXPECT_FALSE(base->isKeyboardEnabled()) << "still covered by the lower layer";

    step(kFrame);
    backKey();
    EXPECT_EQ(first.heard.back(), "closed");
    // The keyboard is on again as soon as the close returns, without a frame in between.
    EXPECT_TRUE(base->isKeyboardEnabled());
    step(kFrame);
    backKey();
    EXPECT_EQ(base->backs, 2);
}

TEST_F(ModalLayerTest, ALayerNeverPlacedIsNotModalAndBlocksNothing)
{
    int below = 0;
    buttonAt(layer, {160.0f, 240.0f}, below);
    ModalLayer* plain = ModalLayer::create();
    // Same Z order as a modal layer and touch enabled, but added by addChild: only doModal makes
    // the layer modal and lets it block what lies below.
    layer->addChild(plain, ModalLayer::kModalZOrder);
    plain->setEnableTouch(true);
    step(kFrame);
    tap({160.0f, 240.0f});
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(plain->getIsModel());
}

} // namespace
} // namespace pe::test
