/*
 * Builds a fan menu that opens out of one corner and folds back into it when an item is chosen.
 * setupOptionItems has to run first, as it makes the curve, hangs the items on it and keeps the
 * call-back; beginning then grows the curve. Item taps and the back key both go through
 * onKeyBackClicked, which folds the curve and hands over to finishClosing. The chosen tag travels
 * in m_selectedItemIndex.
 */
#include "game/game/OptionDialog.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"

#include <cmath>

namespace {

constexpr int kCurveZ = 1;
constexpr int kBackItemZ = 3;
constexpr int kItemZ = 1;

// Behind the fan the scene is washed out rather than darkened.
const pe::Color4B kDimColor{255, 255, 255, 143};

// Angles in degrees: two items leave one on the diagonal, more share the
// quarter from the left (180) to the top (270).
constexpr double kFewItemsStart = 225.0;
constexpr double kFewItemsStep = 90.0;
constexpr double kManyItemsStart = 180.0;
constexpr double kQuarter = 90.0;
constexpr double kRadiansPerDegree = 0.017453292222222222;

// Both fades take four fifths of the scaling time, so the curve is opaque before it reaches full
// size and invisible before it has shrunk to nothing.
constexpr float kGrowTime = 0.1f;
constexpr float kGrowFadeTime = 0.08f;
constexpr float kFoldTime = 0.3f;
constexpr float kFoldFadeTime = 0.24f;

} // namespace

OptionDialog* OptionDialog::create()
{
    return pe::makeAutoreleased(new OptionDialog(), &OptionDialog::init);
}

OptionDialog* OptionDialog::create(int tag, ModalLayerDelegate* delegate)
{
    OptionDialog* dialog = create();
    if (!dialog)
        return nullptr;
    if (tag != pe::Node::kInvalidTag)
        dialog->setTag(tag);
    dialog->setDelegate(delegate);
    return dialog;
}

// n counts the back item, so n - 2 is the number of gaps between the others; the first case keeps
// that divisor from being zero. Four items give a step of 45 and the angles 180, 225 and 270. Six
// give 22.5, truncated each time to 180, 202, 224, 246 and 268.
int OptionDialog::itemAngle(std::size_t n, std::size_t i)
{
    const double start = n <= 2 ? kFewItemsStart : kManyItemsStart;
    const double step = n <= 2 ? kFewItemsStep : kQuarter / static_cast<double>(n - 2);
    // Whole degrees after every step, as the items are laid out one by one.
    double angle = start;
    for (std::size_t k = 1; k < i; ++k)
        angle = std::trunc(angle + step);
    return static_cast<int>(angle);
}

// The circle is centred near the curve's lower right corner, and d keeps the items inside its
// width. Width 200 and a 40 by 40 item give d = 160, so 180 degrees lands at (20, 20) and 270 at
// (180, 180).
pe::Vec2 OptionDialog::itemPosition(float curveWidth, const pe::Size& item, int degrees)
{
    const double theta = degrees * kRadiansPerDegree;
    const double d = curveWidth - item.width;
    return {static_cast<float>(item.width / 2 + d + d * std::cos(theta)),
            static_cast<float>(item.height / 2 - d * std::sin(theta))};
}

void OptionDialog::setupOptionItems(const std::vector<ButtonControl*>& items, const pe::Vec2& centre, Callback callback)
{
    if (items.empty())
        return;
    const std::string frame = ThemeManager::getInstance()->getString("Game:Option", "Curve");
    pe::Sprite* curve = pe::Sprite::createWithSpriteFrameName(frame);
    if (!curve) {
        pe::log("OptionDialog: no sprite frame \"%s\" for the curve (Game:Option Curve)", frame.c_str());
        curve = pe::Sprite::create();
    }
    // This corner is later put on the back item's lower right corner, so scaling opens the curve
    // from there.
    curve->setAnchorPoint({1.0f, 0.0f});
    curve->setCascadeOpacityEnabled(true);
    addChild(curve, kCurveZ, kCurveTag);
    setDimOpacity(kDimColor);
    m_selectedItemIndex = kBackItemTag;
    m_callback = std::move(callback);

    const auto choose = [this](pe::Node* sender) {
        // A tap during the fold must not change the index the call-back is about to read.
        if (m_closing)
            return;
        m_selectedItemIndex = sender->getTag();
        onKeyBackClicked();
    };

    ButtonControl* back = items.front();
    back->setAnchorPoint({0.5f, 0.5f});
    back->setPosition(centre);
    back->setCallback(choose);
    // As a child of the dialog and not of the curve, the back item does not scale or fade with the
    // fan.
    addChild(back, kBackItemZ, kBackItemTag);
    const pe::Size backSize = back->getContentSize();
    curve->setPosition({centre.x + backSize.width / 2, centre.y - backSize.height / 2});
    curve->setScale(0.0f);
    curve->setOpacity(0);

    const float radius = curve->getContentSize().width;
    for (std::size_t i = 1; i < items.size(); ++i) {
        ButtonControl* item = items[i];
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(itemPosition(radius, item->getContentSize(), itemAngle(items.size(), i)));
        item->setCallback(choose);
        curve->addChild(item, kItemZ, static_cast<int>(i));
    }
}

void OptionDialog::beginning()
{
    ModalLayer::beginning();
    if (pe::Node* curve = getChildByTag(kCurveTag))
        curve->runAction(
            pe::Spawn::create({pe::ScaleTo::create(kGrowTime, 1.0f), pe::FadeTo::create(kGrowFadeTime, 255)}));
}

void OptionDialog::onKeyBackClicked()
{
    if (m_closing)
        return;
    m_closing = true;
    pe::Node* curve = getChildByTag(kCurveTag);
    // Without items no curve was made, so there is nothing to fold.
    if (!curve) {
        finishClosing();
        return;
    }
    curve->runAction(pe::Sequence::create({
        pe::Spawn::create({pe::ScaleTo::create(kFoldTime, 0.0f), pe::FadeTo::create(kFoldFadeTime, 0)}),
        pe::CallFunc::create([this] { finishClosing(); }),
    }));
}

void OptionDialog::finishClosing()
{
    // Closing removes the dialog from its parent, which may hold its last reference.
    const pe::RefPtr<OptionDialog> self(this);
    if (m_callback)
        m_callback(this);
    menuCloseCallback(this);
}
