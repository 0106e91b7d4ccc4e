/*
 * Checks how a quarter-circle menu lays its buttons out around a corner button, and when a tap on
 * one of them takes effect. The first button passed to addButtons gets tag 512 and sits in the
 * corner; the rest get 513 onwards and fan out from it. The fixture's 320 x 480 screen and 40 x 40
 * sprite fix every expected coordinate.
 */
#include "game/ui/QuaterDialog.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/UiTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace pe::test {
namespace {

class QuaterDialogTest : public UiTest {
protected:
    ButtonControl* button(SenderCallback callback = {})
    {
        return ButtonControl::create(pe::Sprite::createWithSpriteFrameName("ui_test_small.png"),
                                     pe::Sprite::createWithSpriteFrameName("ui_test_small.png"), nullptr,
                                     std::move(callback));
    }
};

TEST_F(QuaterDialogTest, FourButtonsFanOutAt180135And90DegreesAroundTheCornerButton)
{
    QuaterDialog* dialog = QuaterDialog::create();
    dialog->addButtons({button(), button(), button(), button()});
    const pe::Vec2 corner = dialog->getCloseMenuPosition();
    EXPECT_EQ(corner, pe::Vec2(320.0f - 5.0f - 20.0f, 480.0f - 5.0f - 20.0f));
    ASSERT_NE(dialog->getChildByTag(512), nullptr);
    EXPECT_EQ(dialog->getChildByTag(512)->getLocalZOrder(), 3);
    // The radius is 320 * 0.8 = 256 around the corner (295, 455), so the fan buttons land at about
    // (39, 455), (114, 274) and (295, 199).
    const float distance = 320.0f * 0.8f;
    const float angles[] = {180.0f, 135.0f, 90.0f};
    for (int k = 0; k < 3; ++k) {
        const pe::Node* fan = dialog->getChildByTag(513 + k);
        ASSERT_NE(fan, nullptr);
        const double theta = angles[k] * 0.017453292222222222;
        EXPECT_NEAR(fan->getPositionX(), corner.x + distance * std::cos(theta), 1e-3);
        EXPECT_NEAR(fan->getPositionY(), corner.y - distance * std::sin(theta), 1e-3);
    }
    ASSERT_NE(dialog->getChildByTag(256), nullptr) << "the background gradient";
}

TEST_F(QuaterDialogTest, ChoosingAFanButtonClosesWithAnimationAndRunsItsCallBack)
{
    int chosen = 0;
    QuaterDialog* dialog = QuaterDialog::create();
    dialog->addButtons({button(), button([&chosen](pe::Node*) { ++chosen; })});
    dialog->doModal(layer);
    step(kFrame);
    // Taken once and used for both taps, so the ignored first tap must leave the button where it
    // was.
    const pe::Vec2 fan = centreOf(dialog->getChildByTag(513));
    tap(fan);
    step(2.0f);
    EXPECT_EQ(chosen, 0) << "not ready: nothing happens";
    EXPECT_NE(dialog->getParent(), nullptr);
    dialog->setReady(true);
    tap(fan);
    EXPECT_EQ(chosen, 0) << "the call-back waits for the animation";
    step(2.0f);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

} // namespace
} // namespace pe::test
