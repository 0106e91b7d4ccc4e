#pragma once

#include "engine/base/Ref.h"
#include "game/menus/Carousel.h"

#include <vector>

namespace pe {
class Touch;
}

// The carousel's behaviour. Angles are in degrees; one point of horizontal
// drag turns the carousel by one degree. Item i sits at (angle + 270 + step
// × i) on an ellipse of radius 100 × 20 points around the node's origin, so
// item 0 is at the front bottom when the angle is 0.
class Carousel_impl : public Carousel {
public:
    static Carousel_impl* create(const std::vector<pe::Node*>& items, CarouselDelegate* delegate);

    // Places every item for the current angle: position, scale, opacity and
    // z-order (nearer items larger, more opaque and on top).
    void arrange();

    float getAngle() const { return m_angle; }
    // Turns to `angle` and arranges; homing is not started.
    void setAngle(float angle);
    float getAngleStep() const { return m_angleStep; }
    bool isMoving() const { return m_moving; }
    unsigned getCurrentIndex() const { return m_currentIndex; }
    const std::vector<pe::RefPtr<pe::Node>>& getItems() const { return m_items; }

    // Keys: brings the next item (steps 1) or the one before (-1) to the
    // front at once and tells the delegate; false while a touch turn homes.
    bool turnBy(int steps);
    // Keys: selects the front item as a tap on it does; false while moving.
    bool selectFront();

    // The index of the item with the greatest local z-order (the first on
    // ties); 0 when none is above 0.
    unsigned frontIndex() const;

    // An angle brought into (-180, 180] the way a release does: above 180
    // loses 360, then below -180 gains 360.
    static float normalisedAngle(float angle);
    // The angle that puts item `front` in front, brought within 180 degrees
    // of `angle`.
    static float homeAngle(unsigned front, float step, float angle);

    // A turn of less than this many degrees during a touch still counts as a tap.
    static constexpr float kTapTolerance = 0.5f;
    // Drag steps larger than this (points) start a move.
    static constexpr float kMoveThreshold = 0.5f;
    // Each homing frame closes this part of the remaining angle ...
    static constexpr float kHomingRate = 0.2f;
    // ... until less than this many degrees remain.
    static constexpr float kHomingStop = 0.2f;
    static constexpr float kRadiusX = 100.0f; // points
    static constexpr const char* kHomingKey = "moveToHome";

private:
    Carousel_impl() = default;

    bool setup(const std::vector<pe::Node*>& items, CarouselDelegate* delegate);
    bool onTouchBegan(pe::Touch* touch);
    void onTouchMoved(pe::Touch* touch);
    void onTouchEnded(pe::Touch* touch);
    // tap: the touch was a tap on the item that is now front.
    void moveToHome(float target, unsigned front, bool tap);

    std::vector<pe::RefPtr<pe::Node>> m_items;
    float m_angle = 0.0f;
    bool m_moving = false;
    unsigned m_currentIndex = 0;
    // Items count when the touch did not begin on the front item.
    unsigned m_touchedIndex = 0;
    float m_angleStep = 0.0f;
    // How far the carousel turned during the touch, in either direction.
    float m_turnDuringTouch = 0.0f;
};
