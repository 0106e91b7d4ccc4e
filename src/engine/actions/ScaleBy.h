#pragma once

#include "engine/actions/ActionInterval.h"

namespace pe {

// Multiplies the node's scale by factors, from its scale when the action starts.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleBy(float duration, float fx, float fy) : ActionInterval(duration), m_factorX(fx), m_factorY(fy) {}

    float m_factorX;
    float m_factorY;
    float m_startX = 1.0f;
    float m_startY = 1.0f;
};

} // namespace pe
