/*
 * Keeps a fixed end colour and a per-run start colour for a channel-by-channel blend.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace pe {

// Changes the node's colour to a value.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    TintTo* clone() const override;
    // A copy towards the same colour, not back to the earlier one.
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& end) : ActionInterval(duration), m_end(end) {}

    Color3B m_end;
    // Read from the node on each start.
    Color3B m_start;
};

} // namespace pe
