/*
 * Keeps fixed end scales and per-run start scales for a linear blend.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace pe {

// Scales the node to given x and y scales.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // A copy towards the same scales, as the start is known only once it runs.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float x, float y) : ActionInterval(duration), m_endX(x), m_endY(y) {}

    float m_endX;
    float m_endY;
    // Placeholder until startWithTarget reads the node's scale.
    float m_startX = 1.0f;
    float m_startY = 1.0f;
};

} // namespace pe
