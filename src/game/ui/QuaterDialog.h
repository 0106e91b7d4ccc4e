#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/SenderCallback.h"

#include <cstdint>
#include <vector>

class ButtonControl;

// A corner menu: a button in the top-right corner of the screen with further
// buttons fanned out on a quarter circle around it, over a full-screen
// gradient. Choosing a further button closes the menu with an animation and
// runs that button's call-back; the corner button closes it without one.
// The factory makes QuaterDialog_impl; these setters only store.
class QuaterDialog : public ModalLayer {
public:
    // The background gradient: tag 256, z-order 0. The corner button: tag
    // 512, z-order 3; further buttons 513, 514, ..., z-order 1.
    static constexpr int kBackgroundTag = 256;
    static constexpr int kCornerButtonTag = 512;
    static constexpr int kCornerButtonZOrder = 3;
    static constexpr int kFanButtonZOrder = 1;
    // Either coordinate of the close menu position at this value: not chosen yet.
    static constexpr float kUnsetPosition = -112.0f;

    static QuaterDialog* create();

    // Only 0 (the top-right corner) lays buttons out.
    virtual int getQuaterType() const { return m_quaterType; }
    virtual void setQuaterType(int type) { m_quaterType = type; }
    // Inset of the corner button from the screen's corner.
    virtual pe::Vec2 getOffset() const { return m_offset; }
    virtual void setOffset(const pe::Vec2& offset) { m_offset = offset; }
    // The fan's radius as a share of the visible right edge's x.
    virtual float getDistanceRatio() const { return m_distanceRatio; }
    virtual void setDistanceRatio(float ratio) { m_distanceRatio = ratio; }
    // Stored only.
    virtual std::uint8_t getDim() const { return m_dim; }
    virtual void setDim(std::uint8_t dim) { m_dim = dim; }
    // Seconds of the corner button's wobble when closing.
    virtual float getFadeInDuration() const { return m_fadeInDuration; }
    virtual void setFadeInDuration(float seconds) { m_fadeInDuration = seconds; }
    // Seconds the fan takes to fold back.
    virtual float getMovingDuration() const { return m_movingDuration; }
    virtual void setMovingDuration(float seconds) { m_movingDuration = seconds; }
    virtual pe::Color4B getDialogBackgroundColorStart() const { return m_backgroundColorStart; }
    virtual void setDialogBackgroundColorStart(const pe::Color4B& color) { m_backgroundColorStart = color; }
    virtual pe::Color4B getDialogBackgroundColorEnd() const { return m_backgroundColorEnd; }
    virtual void setDialogBackgroundColorEnd(const pe::Color4B& color) { m_backgroundColorEnd = color; }
    virtual pe::Vec2 getGradientDirection() const { return m_gradientDirection; }
    virtual void setGradientDirection(const pe::Vec2& direction) { m_gradientDirection = direction; }
    // Where the corner button sits and the fan folds to.
    virtual pe::Vec2 getCloseMenuPosition() const { return m_closeMenuPosition; }
    virtual void setCloseMenuPosition(const pe::Vec2& position) { m_closeMenuPosition = position; }
    // The first button is the corner button, the others fan out around it.
    virtual void addButtons(const std::vector<ButtonControl*>& buttons) = 0;

    // Runs once the menu has closed (a further button's own call-back).
    SenderCallback getCallback() const { return m_callback; }
    void setCallback(SenderCallback callback) { m_callback = std::move(callback); }

protected:
    QuaterDialog() = default;

    int m_quaterType = 0;
    pe::Vec2 m_offset{5.0f, 5.0f};
    float m_distanceRatio = 0.8f;
    std::uint8_t m_dim = 255;
    float m_fadeInDuration = 0.3f;
    float m_movingDuration = 1.1f;
    pe::Color4B m_backgroundColorStart{0, 0, 0, 200};
    pe::Color4B m_backgroundColorEnd{95, 95, 95, 200};
    pe::Vec2 m_gradientDirection{0.0f, -1.0f};
    pe::Vec2 m_closeMenuPosition{kUnsetPosition, kUnsetPosition};
    // The fan's radius in points.
    float m_distance = 0.0f;
    SenderCallback m_callback;
};
