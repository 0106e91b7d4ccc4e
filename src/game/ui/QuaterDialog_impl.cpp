/*
 * Lays buttons out on a quarter circle and closes the menu as a chain of animations. init makes
 * the gradient and the radius; addButtons picks the angles, buttonSetupTopRight the centre, and
 * buttonSetup places, tags and rewires the buttons. A tap stores the call-back to run in
 * m_callback and calls dismiss, which, once ready, wobbles the corner button. foldBack then folds
 * the fan while the gradient fades, and the end of that fade closes the dialog and runs
 * m_callback. foldBack finds its nodes by tag, so the tags must match those given here.
 */
#include "game/ui/QuaterDialog_impl.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Factory.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/scene/Director.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/VisibleRect.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.017453292222222222;
constexpr float kQuarterCircle = 90.0f; // degrees
constexpr float kHalfTurn = 180.0f;     // degrees
constexpr float kFullTurn = 360.0f;     // degrees

} // namespace

QuaterDialog_impl* QuaterDialog_impl::create()
{
    return pe::makeAutoreleased(new QuaterDialog_impl(), &QuaterDialog_impl::init);
}

bool QuaterDialog_impl::init()
{
    if (!QuaterDialog::init())
        return false;
    // dismiss returns at once while this is false, so the menu cannot fold before it is set ready.
    setReady(false);
    setDistanceRatio(m_distanceRatio);
    if (pe::LayerGradient* background =
            pe::LayerGradient::create(m_backgroundColorStart, m_backgroundColorEnd, m_gradientDirection)) {
        // Of the visible area's size, on it.
        background->setPosition(pe::Director::getInstance()->getVisibleOrigin());
        addChild(background, 0, kBackgroundTag);
    }
    return true;
}

void QuaterDialog_impl::setDistanceRatio(float ratio)
{
    QuaterDialog::setDistanceRatio(ratio);
    // buttonSetup reads the radius while placing buttons, so a ratio set later moves none already
    // placed. A right edge at x = 1000 and a ratio of 0.8 give 800.
    m_distance = VisibleRect::screen().getMaxX() * ratio;
}

void QuaterDialog_impl::onKeyBackClicked()
{
    // m_callback is left as it is, so unlike the corner button this runs whatever call-back is
    // stored.
    dismiss();
}

void QuaterDialog_impl::addButtons(const std::vector<ButtonControl*>& buttons)
{
    const std::size_t n = buttons.size();
    if (n == 0 || getQuaterType() != 0)
        return;
    // The corner button takes no angle, so n - 1 buttons span n - 2 gaps. Five buttons give a step
    // of 30 and the angles 180, 150, 120 and 90; two give the single further button 180 - 45 =
    // 135, the middle of the quarter.
    const float step = n <= 2 ? kQuarterCircle : kQuarterCircle / static_cast<float>(n - 2);
    const float start = n <= 2 ? kQuarterCircle * 0.5f : 0.0f;
    buttonSetupTopRight(buttons, start, step);
}

void QuaterDialog_impl::buttonSetupTopRight(const std::vector<ButtonControl*>& buttons, float start, float step)
{
    if (buttons.empty() || !buttons.front())
        return;
    if (m_closeMenuPosition.x == kUnsetPosition || m_closeMenuPosition.y == kUnsetPosition) {
        const VisibleRect screen = VisibleRect::screen();
        const pe::Size first = buttons.front()->getContentSize();
        // Half the button is taken off because its anchor is its centre: a screen ending at (1000,
        // 600), an inset of 5 and an 80 by 80 button give (955, 555). The result is stored, so
        // later calls reuse it.
        m_closeMenuPosition = pe::Vec2(screen.getMaxX() - m_offset.x - first.width * 0.5f,
                                       screen.getMaxY() - m_offset.y - first.height * 0.5f);
    }
    buttonSetup(buttons, kHalfTurn - start, -step);
}

void QuaterDialog_impl::buttonSetup(const std::vector<ButtonControl*>& buttons, float angle, float step)
{
    if (buttons.empty() || !buttons.front())
        return;
    // Buttons live inside the dialog, so their call-backs may point back to it.
    ButtonControl* corner = buttons.front();
    corner->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
    corner->setPosition(m_closeMenuPosition);
    corner->setCallback([this](pe::Node*) {
        setCallback({});
        dismiss();
    });
    addChild(corner, kCornerButtonZOrder, kCornerButtonTag);
    int further = 0;
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        ButtonControl* button = buttons[i];
        if (!button)
            continue;
        const double theta = (angle + static_cast<float>(further) * step) * kRadiansPerDegree;
        button->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
        button->setPosition(static_cast<float>(m_closeMenuPosition.x + m_distance * std::cos(theta)),
                            static_cast<float>(m_closeMenuPosition.y - m_distance * std::sin(theta)));
        // Read before setCallback below replaces it. It runs after the menu has closed and gets
        // the dialog, not the button, as its sender.
        SenderCallback own = button->getCallback();
        button->setCallback([this, own](pe::Node*) {
            setCallback(own);
            dismiss();
        });
        addChild(button, kFanButtonZOrder, kCornerButtonTag + 1 + further);
        // Null entries are not counted, which keeps the tags free of gaps; foldBack stops at the
        // first missing tag.
        ++further;
    }
}

void QuaterDialog_impl::dismiss()
{
    if (!isReady())
        return;
    // Cleared before the animation starts, so a second dismiss during the wobble or the fold
    // starts nothing.
    setReady(false);
    auto* corner = dynamic_cast<ButtonControl*>(getChildByTag(kCornerButtonTag));
    if (!corner) {
        foldBack();
        return;
    }
    corner->setDisabled(true);
    const float third = getFadeInDuration() / 3.0f;
    corner->runAction(pe::Sequence::create({
        pe::ScaleTo::create(third, 0.95f, 0.97f),
        pe::ScaleTo::create(third, 1.05f, 1.03f),
        pe::ScaleTo::create(third, 1.0f, 1.0f),
        pe::CallFunc::createWithNode([](pe::Node* button) {
            if (auto* dialog = dynamic_cast<QuaterDialog_impl*>(button->getParent()))
                dialog->foldBack();
        }),
    }));
}

void QuaterDialog_impl::foldBack()
{
    const float moving = getMovingDuration();
    for (int tag = kCornerButtonTag + 1;; ++tag) {
        pe::Node* button = getChildByTag(tag);
        if (!button)
            break;
        button->runAction(pe::Spawn::create({
            pe::ActionEase::createBounceIn(pe::MoveTo::create(moving, m_closeMenuPosition)),
            pe::FadeTo::create(moving, 0),
            pe::RotateBy::create(moving, -kFullTurn),
        }));
    }
    if (pe::Node* corner = getChildByTag(kCornerButtonTag))
        corner->runAction(pe::RotateBy::create(moving, kHalfTurn));
    auto close = [](pe::Node* background) {
        auto* dialog = dynamic_cast<QuaterDialog_impl*>(background->getParent());
        if (!dialog)
            return;
        // Closing may drop the last other reference, and the dialog is still needed as the
        // call-back's argument.
        pe::RefPtr<QuaterDialog_impl> keepAlive(dialog);
        const SenderCallback callback = dialog->getCallback();
        dialog->menuCloseCallback(dialog);
        if (callback)
            callback(dialog);
    };
    if (pe::Node* background = getChildByTag(kBackgroundTag)) {
        // The fade lasts as long as the fold, so the dialog closes when the buttons have arrived.
        // Without a background there is nothing to time it by, and the code below closes at once.
        background->runAction(pe::Sequence::create({pe::FadeOut::create(moving), pe::CallFunc::createWithNode(close)}));
        return;
    }
    pe::RefPtr<QuaterDialog_impl> keepAlive(this);
    const SenderCallback callback = getCallback();
    menuCloseCallback(this);
    if (callback)
        callback(this);
}
