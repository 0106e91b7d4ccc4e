#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace pe {

// Adds signed amounts to the node's colour channels (clamped to 0..255),
// from its colour when the action starts.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintBy(float duration, short r, short g, short b) : ActionInterval(duration), m_deltaR(r), m_deltaG(g), m_deltaB(b)
    {
    }

    short m_deltaR;
    short m_deltaG;
    short m_deltaB;
    Color3B m_start;
};

} // namespace pe
