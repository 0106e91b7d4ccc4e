/*
 * Implements what coins share: creation by type, the face, the flags and the touch test. The face
 * is built in two steps that depend on order: setCoinSprite adds the sprite and adopts its size,
 * then setCoinColor tints it or, without a sprite, draws discs. The edge colour has to be set
 * before that, because the discs are drawn with it at once.
 */
#include "game/pieces/Coin.h"

#include "engine/input/Touch.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "game/pieces/GoldenCoin.h"
#include "game/pieces/PowerCoin.h"

#include <algorithm>

namespace {

std::uint8_t channel(float value)
{
    // Clamping keeps the cast in range: 1.5 becomes 255, while 0.5 gives 127.5 and is cut to 127.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

} // namespace

Coin* Coin::create(const _Coin_Data_& data)
{
    if (data.type == COIN_POWERED)
        return PowerCoin::create(data);
    GoldenCoin* coin = GoldenCoin::create();
    if (coin)
        coin->setCoinData(data);
    return coin;
}

bool Coin::init()
{
    if (!ExtensionNode::init())
        return false;
    setContentSize({kDefaultSide, kDefaultSide});
    // Lets a fade or tint applied to the coin reach its face, overlay and discs.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_enable = true;
    return true;
}

void Coin::pause()
{
    ExtensionNode::pause();
    pauseAnimation(true);
}

void Coin::resume()
{
    ExtensionNode::resume();
    pauseAnimation(false);
}

void Coin::setCoinColor(const pe::Color4F& color)
{
    const pe::Size size = getContentSize();
    const pe::Vec2 centre{size.width / 2.0f, size.height / 2.0f};
    // At the default side of 49 the inner size is 44, so the edge disc has radius 22 and the fill
    // (44 - 5) / 2 = 19.5, leaving a ring of 2.5 points.
    const pe::Size inner{size.width - kRimInset, size.height - kRimInset};
    if (auto* face = dynamic_cast<pe::Sprite*>(getChildByTag(kFaceTag))) {
        if (pe::Sprite* overlay = pe::Sprite::createWithSpriteFrameName(m_spriteFrameName)) {
            overlay->setAnchorPoint({0.5f, 0.5f});
            overlay->setPosition(centre);
            overlay->setColor({channel(color.r), channel(color.g), channel(color.b)});
            const pe::Size overlaySize = overlay->getContentSize();
            // Skips scaling for an empty frame, which would divide by zero.
            if (overlaySize.width > 0.0f && overlaySize.height > 0.0f)
                overlay->setScale(inner.width / overlaySize.width, inner.height / overlaySize.height);
            // The overlay is a child of the face but placed by the coin's centre; this works
            // because setCoinSprite gives both the same size and origin.
            face->addChild(overlay, 1, kOverlayTag);
        }
    } else {
        pe::Color4F fill = color;
        pe::Color4F edge = m_edgeColor;
        if (isPoweringCoin()) {
            fill.a = kPoweringFillAlpha;
            edge.a = kPoweringEdgeAlpha;
        }
        pe::DrawNode* discs = pe::DrawNode::create(2.0f);
        discs->drawDot(centre, inner.width / 2.0f, edge);
        discs->drawDot(centre, (inner.width - kRimInset) / 2.0f, fill);
        addChild(discs, 1, kFaceTag);
    }
    // Stores the colour as passed in; the powering alphas went only into the local copies.
    CoinBasic::setCoinColor(color);
}

bool Coin::toggleEnable()
{
    m_enable = !m_enable;
    return m_enable;
}

bool Coin::togglePreview()
{
    m_preview = !m_preview;
    return m_preview;
}

void Coin::setCoinSprite(const std::string& name)
{
    if (!name.empty()) {
        if (pe::Sprite* face = pe::Sprite::createWithSpriteFrameName(name)) {
            addChild(face, 0, kFaceTag);
            face->setAnchorPoint({0.5f, 0.5f});
            const pe::Size size = face->getContentSize();
            face->setPosition(size.width / 2.0f, size.height / 2.0f);
            setContentSize(size);
        }
    }
    // The name is kept even if no sprite could be made; setCoinColor then finds no face and draws
    // discs.
    m_spriteFrameName = name;
}

void Coin::setGridPos(int column, int row)
{
    m_gridPos = {static_cast<float>(column), static_cast<float>(row)};
    CoinBasic::setGridPos(column, row);
}

bool Coin::isContainsTouch(const pe::Touch* touch) const
{
    const pe::Vec2 local = convertTouchToNodeSpace(touch);
    const pe::Size& size = getContentSize();
    return pe::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool Coin::isMovable() const
{
    // The qualified call asks the base class directly, bypassing any override of isPoweringCoin.
    return !CoinBase::isPoweringCoin();
}
