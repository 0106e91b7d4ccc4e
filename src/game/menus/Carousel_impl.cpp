/*
 * Derives the place, scale, opacity and z-order of the items from a single angle, m_angle. Drags
 * change the angle directly; on release the item with the highest z-order is picked and moveToHome
 * eases the angle until that item is in front, while turnBy gets there in one step. During a drag
 * m_currentIndex still names the last settled item, and m_moving holds off new touches, turnBy and
 * selectFront until the turn has settled.
 */
#include "game/menus/Carousel_impl.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "game/menus/CarouselDelegate.h"

#include <cmath>

namespace {

constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
// Where item 0 sits at angle 0: the bottom of the ellipse, nearest the viewer.
constexpr float kFrontAngle = 270.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
// The ellipse's height over its width.
constexpr float kFlattening = 0.2f;
// Item y runs from -20 (front) to 20 (back); scale, opacity and z-order
// follow it.
constexpr float kDepthRange = 40.0f;
constexpr float kBackOpacityLoss = 20.0f;

} // namespace

Carousel_impl* Carousel_impl::create(const std::vector<pe::Node*>& items, CarouselDelegate* delegate)
{
    return pe::makeAutoreleased(new Carousel_impl(), [&items, delegate](Carousel_impl& carousel) {
        return carousel.init() && carousel.setup(items, delegate);
    });
}

bool Carousel_impl::setup(const std::vector<pe::Node*>& items, CarouselDelegate* delegate)
{
    for (pe::Node* item : items) {
        // Null entries are dropped, so the indices reported to the delegate count only the items
        // kept.
        if (!item)
            continue;
        addChild(item);
        m_items.emplace_back(item);
    }
    // The angle step divides by the item count: a carousel needs one item.
    if (m_items.empty()) {
        pe::log("Error: %s from %s", "a carousel without items", "Carousel::create");
        return false;
    }
    setDelegate(delegate);
    m_angle = 0.0f;
    m_angleStep = kFullTurn / static_cast<float>(m_items.size());
    arrange();
    m_moving = false;

    auto* listener = pe::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](pe::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](pe::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](pe::Touch* touch) { onTouchEnded(touch); };
    // A cancelled touch settles the carousel like a release.
    listener->onTouchCancelled = [this](pe::Touch* touch) { onTouchEnded(touch); };
    pe::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    m_currentIndex = 0;
    // An index equal to the item count means that no item was touched.
    m_touchedIndex = static_cast<unsigned>(m_items.size());
    if (m_delegate)
        m_delegate->carouselIndexChanged(this, 0);
    return true;
}

// An item with y at -20 gets scale 1.5, opacity 255 and z-order 60; with y at 20 it gets 0.5, 215
// and 20. This has to run after a change of m_angle, because frontIndex reads the z-orders set
// here and not the angle.
void Carousel_impl::arrange()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const float theta = (m_angle + kFrontAngle + m_angleStep * static_cast<float>(i)) * kDegreesToRadians;
        const float x = std::cos(theta) * kRadiusX;
        const float y = std::sin(theta) * kRadiusX * kFlattening;
        pe::Node* item = m_items[i].get();
        item->setPosition(x, y);
        item->setScale((kDepthRange - y) / kDepthRange);
        item->setOpacity(static_cast<std::uint8_t>(255.0f - (y + kBackOpacityLoss)));
        item->setLocalZOrder(static_cast<int>(kDepthRange - y));
    }
}

void Carousel_impl::setAngle(float angle)
{
    m_angle = angle;
    arrange();
}

// Z-orders are whole numbers, so near neighbours can tie; the strict comparison then keeps the
// lower index.
unsigned Carousel_impl::frontIndex() const
{
    unsigned front = 0;
    int highest = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->getLocalZOrder() > highest) {
            highest = m_items[i]->getLocalZOrder();
            front = static_cast<unsigned>(i);
        }
    }
    return front;
}

// Adds or takes off one turn at most: 200 becomes -160. The result lies within -180 to 180 for
// inputs up to 540 either way.
float Carousel_impl::normalisedAngle(float angle)
{
    if (angle > kHalfTurn)
        angle -= kFullTurn;
    if (angle < -kHalfTurn)
        angle += kFullTurn;
    return angle;
}

// Of the angles that bring item `front` forward, this picks the one reached by the shorter way
// round. With four items (step 90), front 1 and angle -80, the first target 270 is 350 away, so it
// becomes -90 and the carousel turns by only 10. One correction is enough for an angle within -180
// to 180.
float Carousel_impl::homeAngle(unsigned front, float step, float angle)
{
    float target = kFullTurn - static_cast<float>(front) * step;
    if (target - angle > kHalfTurn)
        target -= kFullTurn;
    if (target - angle < -kHalfTurn)
        target += kFullTurn;
    return target;
}

bool Carousel_impl::onTouchBegan(pe::Touch* touch)
{
    m_touchedIndex = static_cast<unsigned>(m_items.size());
    m_turnDuringTouch = 0.0f;
    if (m_currentIndex < m_items.size()) {
        const pe::Node* current = m_items[m_currentIndex].get();
        const pe::Vec2 local = current->convertTouchToNodeSpace(touch);
        const pe::Size& size = current->getContentSize();
        if (local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height)
            m_touchedIndex = m_currentIndex;
    }
    return !m_moving;
}

void Carousel_impl::onTouchMoved(pe::Touch* touch)
{
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    m_angle += dx;
    // Distances add up without their sign, so a long drag out and back does not pass for a tap.
    m_turnDuringTouch += std::fabs(dx);
    arrange();
    // Each move event is tested alone, so a slow drag can turn the items without
    // carouselMoveBegan, though carouselMoveEnded still follows.
    if (std::fabs(dx) > kMoveThreshold && !m_moving) {
        m_moving = true;
        if (m_delegate)
            m_delegate->carouselMoveBegan(this);
    }
}

void Carousel_impl::onTouchEnded(pe::Touch*)
{
    const unsigned front = frontIndex();
    // A tap is a touch that began on the front item and hardly turned the
    // carousel; where the carousel stands does not matter.
    const bool tap = m_touchedIndex < m_items.size() && m_turnDuringTouch < kTapTolerance;
    m_angle = normalisedAngle(m_angle);
    const float target = homeAngle(front, m_angleStep, m_angle);
    unschedule(kHomingKey);
    // The touched index is taken now: a new touch may begin while homing.
    const bool tappedFront = tap && front == m_touchedIndex;
    schedule([this, target, front, tappedFront](float) { moveToHome(target, front, tappedFront); }, 0.0f, kHomingKey);
}

bool Carousel_impl::turnBy(int steps)
{
    if (m_moving || m_items.size() < 2)
        return false;
    const auto count = static_cast<int>(m_items.size());
    // The second remainder handles negative steps: with five items, -1 from item 0 gives -1, then
    // 4.
    const auto front = static_cast<unsigned>(((static_cast<int>(m_currentIndex) + steps) % count + count) % count);
    m_angle = homeAngle(front, m_angleStep, m_angle);
    m_currentIndex = front;
    arrange();
    if (m_delegate)
        m_delegate->carouselIndexChanged(this, front);
    return true;
}

bool Carousel_impl::selectFront()
{
    if (m_moving || m_currentIndex >= m_items.size())
        return false;
    if (m_delegate)
        m_delegate->carouselSelected(this, m_currentIndex);
    return true;
}

void Carousel_impl::moveToHome(float target, unsigned front, bool tap)
{
    const float remaining = target - m_angle;
    // Each call covers the share kHomingRate of what remains; once within kHomingStop, the angle
    // is set to the target outright.
    if (std::fabs(remaining) > kHomingStop) {
        m_angle += remaining * kHomingRate;
        arrange();
        return;
    }
    // Cleared before the delegate hears anything, so that turnBy and selectFront work from inside
    // its calls. During carouselMoveEnded m_currentIndex still names the previous item; it is
    // updated before the two calls that follow.
    m_moving = false;
    unschedule(kHomingKey);
    if (m_delegate)
        m_delegate->carouselMoveEnded(this);
    m_angle = target;
    m_currentIndex = front;
    if (m_delegate)
        m_delegate->carouselIndexChanged(this, front);
    if (tap && m_delegate)
        m_delegate->carouselSelected(this, front);
    arrange();
}
