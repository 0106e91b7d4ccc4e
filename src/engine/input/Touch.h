#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace pe {

// One finger (or the mouse) from touch-down to touch-up. Locations are in
// design points, y up.
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    // Moves the touch; the old location becomes the previous one.
    void moveTo(Vec2 location);

private:
    Touch(int id, Vec2 location);

    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

} // namespace pe
