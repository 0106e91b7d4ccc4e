/*
 * Plays modal dialogs on a test stage by stepping time and sending touches and back keys, then
 * checks what was answered and when. The steps matter: input is ignored while a dialog slides in,
 * and the answer arrives only after the closing animation. Answers come in through the dialog's
 * call-back, openings and closings through a counting delegate, and the two are checked
 * separately. Other tests never open the dialog and check the sizes and positions computed for its
 * text, buttons and frame.
 */
#include "game/ui/BasicDialogBox.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/Asking.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ModalLayerDelegate.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace pe::test {
namespace {

using DialogBox::BasicDialogBox;

// Counts openings and closings apart from the answers, so that a dialog which answers without
// closing, or closes twice, is noticed.
class CountingDelegate : public ModalLayerDelegate {
public:
    void onModalEntering(ModalLayer*) override { ++entered; }
    void onModalDidClosed(ModalLayer*) override { ++closed; }
    int entered = 0;
    int closed = 0;
};

class BasicDialogBoxTest : public UiTest {
protected:
    // Asks the fixture theme's yes/no question; answers land in `answers`.
    BasicDialogBox* ask(int tag = 514)
    {
        return DialogBox::Asking(
            tag, &delegate, layer,
            [this](pe::Node* sender) {
                // The sender is the dialog itself, so the chosen index can still be read in the
                // call-back: 0 for yes and 1 for no.
                answers.push_back(static_cast<BasicDialogBox*>(sender)->getSelectedItemIndex());
            },
            "Reset?", "Start the level again", {0.5f, 0.5f}, {0.0f, 0.0f}, pe::Color4B(255, 220, 0, 255),
            pe::Color4B(0, 0, 0, 255));
    }
    // Finds a button by its tag, the base plus its index, among the direct children of the
    // dialog's content.
    static pe::Node* item(BasicDialogBox* dialog, int index)
    {
        return dialog->getDialogContent()->getChildByTag(BasicDialogBox::kMenuItemTagBase + index);
    }

    CountingDelegate delegate;
    std::vector<int> answers;
};

TEST_F(BasicDialogBoxTest, AYesNoQuestionIsAnsweredByTouchThroughTheDispatcher)
{
    int below = 0;
    ButtonControl* under = ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_button.png"),
                                                 pe::Sprite::createWithSpriteFrameName("ui_test_button_on.png"),
                                                 nullptr, [&below](pe::Node*) { ++below; });
    under->setPosition(160.0f, 240.0f);
    layer->addChild(under);

    for (int answer : {0, 1}) {
        BasicDialogBox* dialog = ask();
        ASSERT_NE(dialog, nullptr);
        // Together with the 0.15 seconds below this brackets the moment the buttons come on: still
        // off after 0.45 seconds, on after 0.6.
        step(0.45f);
        tap(centreOf(item(dialog, answer)));
        EXPECT_TRUE(answers.empty()) << "the buttons are off while the dialog slides in";
        step(0.15f);
        tap(centreOf(item(dialog, answer)));
        EXPECT_TRUE(answers.empty()) << "the answer is reported after the closing animation";
        step(0.6f);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers.front(), answer);
        // The layer must be free of the tag again, or the second round's question would be refused
        // as already open.
        EXPECT_EQ(layer->getChildByTag(514), nullptr) << "the dialog has removed itself";
        answers.clear();
    }
    EXPECT_EQ(below, 0) << "no tap reached the button under the dialog";
    EXPECT_EQ(delegate.entered, 2);
    EXPECT_EQ(delegate.closed, 2);
}

TEST_F(BasicDialogBoxTest, TheBackKeyAnswersNoOnceOpenAndIsIgnoredWhileSliding)
{
    ask();
    // One frame puts the dialog on its way in, so the back key arrives during the slide and not
    // before it.
    step(kFrame);
    backKey();
    step(1.2f);
    EXPECT_TRUE(answers.empty()) << "the back key while the dialog slides in does nothing";
    backKey();
    // Only 0.1 seconds into the closing animation, so the next back key reaches a dialog that is
    // already answered and must not add a second answer.
    step(0.1f);
    backKey();
    step(0.6f);
    EXPECT_EQ(answers, std::vector<int>{1}) << "answered once, with no";
}

// The tag is what makes two questions the same. While a child with that tag is on the layer,
// asking again gives null and the delegate hears of no second opening.
TEST_F(BasicDialogBoxTest, TheSameQuestionAskedTwiceOpensOnce)
{
    EXPECT_NE(ask(), nullptr);
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(delegate.entered, 1);
    std::size_t dialogs = 0;
    for (const pe::Node* child : layer->getChildren())
        dialogs += child->getTag() == 514;
    EXPECT_EQ(dialogs, 1u);
    EXPECT_NE(ask(515), nullptr) << "another kind of question has its own tag";
}

TEST_F(BasicDialogBoxTest, TheQuestionsFrameAndButtonsComeFromTheTheme)
{
    BasicDialogBox* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    auto* frame = dynamic_cast<pe::Scale9Sprite*>(dialog->getDialog());
    ASSERT_NE(frame, nullptr) << "DialogBox:Frame General names a loaded frame";
    EXPECT_EQ(dialog->getSpriteCapInsets(), pe::Rect(10.0f, 10.0f, 10.0f, 10.0f)) << "the middle third of 30 x 30";
    // Index 1 is the no button, so the default choice is the one that changes nothing.
    EXPECT_EQ(dialog->getDefaultSelectedItemIndex(), 1);
    auto* yes = dynamic_cast<ButtonControl*>(item(dialog, 0));
    auto* no = dynamic_cast<ButtonControl*>(item(dialog, 1));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(static_cast<pe::Label*>(yes->getChildByTag(ButtonControl::kTitleTag))->getString(), "Yes");
    EXPECT_EQ(no->getDisabledNode() != nullptr, true) << "NoButton has flat faces";
}

TEST_F(BasicDialogBoxTest, TextBoxAndMenuBoxFollowTheirLayout)
{
    StageUtils::LabelAttribute attribute;
    attribute.setSize({100.0f, 20.0f});
    pe::Node* box = BasicDialogBox::nodeTextBox("", "message", attribute, attribute, {280.0f, 0.0f});
    // The height is 20 + 24 = 44. The width of 100 + 10 = 110 is less than the 280 asked for, so
    // 280 is used.
    EXPECT_EQ(box->getContentSize(), pe::Size(280.0f, 44.0f)) << "a 100 x 20 message with the (10, 24) margin";

    std::vector<ButtonControl*> buttons;
    for (int i = 0; i < 2; ++i)
        buttons.push_back(ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_button.png"),
                                                pe::Sprite::createWithSpriteFrameName("ui_test_button_on.png"),
                                                nullptr));
    BasicDialogBox* dialog = BasicDialogBox::create(-1, nullptr);
    dialog->setMenuBoxContent(buttons, {30.0f, 0.0f}, box);
    pe::Node* content = dialog->getDialogContent();
    EXPECT_EQ(content->getContentSize(), pe::Size(280.0f, 89.0f));
    // Two buttons 80 wide with a gap of 30 take 190, which leaves (280 - 190) / 2 = 45 on each
    // side. The second one starts at 45 + 80 + 30 = 155; both are left edges.
    EXPECT_EQ(buttons[0]->getPosition(), pe::Vec2(45.0f, 10.0f));
    EXPECT_EQ(buttons[1]->getPosition(), pe::Vec2(155.0f, 10.0f));
    EXPECT_EQ(buttons[1]->getTag(), 257);
    EXPECT_EQ(box->getPosition(), pe::Vec2(140.0f, 89.0f)) << "the text sits at the top centre";
    EXPECT_EQ(content->getTag(), BasicDialogBox::kContentTag);
    EXPECT_EQ(dialog->getDialog()->getContentSize(), pe::Size(300.0f, 109.0f)) << "content + the (20, 20) pitch";
    EXPECT_NE(dynamic_cast<ShapeNode*>(dialog->getDialog()), nullptr) << "no sprite frame: a gradient frame";
}

// The resting point is the anchor's share of the 320 x 480 screen plus the offset, and it places
// the same anchor point of the frame.
TEST_F(BasicDialogBoxTest, FramesAreLimitedToTheScreenAndPlacedByAnchor)
{
    struct Case {
        pe::Size content;
        pe::Vec2 anchor;
        pe::Vec2 offset;
        pe::Size frame;
        pe::Vec2 rest;
        pe::Vec2 begin;
    };
    // In the first case the frame is the content plus 20 each way, 320 x 120. It rests at y = 480
    // - 50 = 430 and starts at 480 + 120 = 600. In the third, 920 x 920 is cut to 320 x 480, and
    // the start lies one frame width to the right, 320 + 320 = 640.
    const Case cases[] = {
        // Anchored at the top: starts with its bottom edge on the top of the screen.
        {{300.0f, 100.0f}, {0.5f, 1.0f}, {0.0f, -50.0f}, {320.0f, 120.0f}, {160.0f, 430.0f}, {160.0f, 600.0f}},
        // Anchored at the bottom: starts at the bottom edge and rises by the offset.
        {{300.0f, 100.0f}, {0.5f, 0.0f}, {0.0f, 150.0f}, {320.0f, 120.0f}, {160.0f, 150.0f}, {160.0f, 0.0f}},
        // Larger than the screen: the frame is the visible size; from the right side.
        {{900.0f, 900.0f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {320.0f, 480.0f}, {320.0f, 240.0f}, {640.0f, 240.0f}},
        {{100.0f, 100.0f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {120.0f, 120.0f}, {10.0f, 240.0f}, {0.0f, 240.0f}},
    };
    for (const Case& c : cases) {
        BasicDialogBox* dialog = BasicDialogBox::create();
        pe::Node* content = pe::Node::create();
        content->setContentSize(c.content);
        dialog->setDialogContent(content);
        dialog->setDialogPositionWithAnchor(c.anchor, c.offset);
        EXPECT_EQ(dialog->getDialog()->getContentSize(), c.frame);
        EXPECT_EQ(dialog->getDialogPosition(), c.rest);
        EXPECT_EQ(dialog->getDialogBeginPosition(), c.begin);
        EXPECT_EQ(dialog->getDialog()->getAnchorPoint(), c.anchor);
    }
}

TEST_F(BasicDialogBoxTest, ATapToContinueDialogClosesOnAnyTapOnceItBlinks)
{
    BasicDialogBox* dialog = BasicDialogBox::create(-1, &delegate);
    pe::Node* content = pe::Node::create();
    content->setContentSize({200.0f, 100.0f});
    dialog->setDialogContent(content);
    dialog->setTabContinue("Tap to continue");
    int closedWith = 0;
    dialog->setCallback([&closedWith](pe::Node*) { ++closedWith; });
    dialog->doModal(layer);
    step(kFrame);
    // The point is near the screen's corner, well away from the 200 x 100 content, to show that
    // the tap need not hit the dialog.
    tap({5.0f, 5.0f});
    step(0.3f);
    EXPECT_EQ(closedWith, 0) << "still opening";
    step(0.4f);
    tap({5.0f, 5.0f});
    step(0.6f);
    EXPECT_EQ(closedWith, 1);
    EXPECT_EQ(delegate.closed, 1);
}

TEST_F(BasicDialogBoxTest, AQuestionWithoutItsThemeButtonsIsNotAskedAndSaysWhy)
{
    // Taking away the pressed face is enough to make the yes button impossible. The question then
    // fails as a whole: null is returned and nothing stays on the layer.
    pe::SpriteFrameCache::getInstance().removeSpriteFrameByName("ui_test_button_on.png");
    EXPECT_EQ(ask(), nullptr);
    EXPECT_TRUE(logged("\"DialogBox\" \"YesButton\""));
    EXPECT_EQ(layer->getChildByTag(514), nullptr);
}

} // namespace
} // namespace pe::test
