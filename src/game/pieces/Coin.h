#pragma once

#include "game/pieces/CoinBasic.h"

#include <string>

namespace pe {
class Touch;
}
class CellBase;

// A disc-shaped piece standing on a cell: its face sprite or drawn discs, its
// grid position as floats (mirrored into the grid record), the cell it stands
// on, its enable and preview flags and its touch test. Concrete coins are
// RealCoin and PowerCoin.
//
// The coin classes, one level each, from the root (open the level that holds
// what you look for):
//   pe::Ref, pe::Node        counting, the scene graph (engine)
//   ExtensionNode (ui/)      onInit/beginning/endding, pausing and hiding that reach the children
//   GridBasic, CoinBase      the grid record: position, kind, directions (model/, no drawing)
//   CoinBasic                node and record together, the two colours
//   Coin                     face, position in floats, the cell it stands on, preview, touch test
//   RealCoin                 what the level places; its board (CoinBoard), powering, arrows, guide line
//   RealCoin_impl            how a real coin does all that: looks, arrow, guide line, the chain reaction
//   GoldenCoin, ForceTurnCoin  the movable coin; the fixed coin that turns power when a line reaches it
//   PowerCoin, PowerCoin_impl  beside RealCoin: a coin a real coin's line puts on a free cell
class Coin : public CoinBasic {
public:
    // Child tags.
    static constexpr int kFaceTag = 256;
    static constexpr int kOverlayTag = 257;
    static constexpr int kGuideLineTag = 512;
    static constexpr int kArrowTag = 513;
    // Points.
    static constexpr float kDefaultSide = 49.0f;
    static constexpr float kRimInset = 5.0f;
    // Alphas of a powered coin's drawn discs.
    static constexpr float kPoweringFillAlpha = 0.7f;
    static constexpr float kPoweringEdgeAlpha = 0.5f;

    // Type 1 a PowerCoin, any other a GoldenCoin; null when creation fails.
    static Coin* create(const _Coin_Data_& data);

    bool init() override;
    void pause() override;
    void resume() override;

    // A face overlay tinted with the colour over a sprite face, or two discs
    // drawn in the edge and this colour; the colour is stored either way.
    void setCoinColor(const pe::Color4F& color) override;

    virtual std::string getCoinSprite() const { return m_spriteFrameName; }
    virtual pe::Vec2 getGridPos() const { return m_gridPos; }
    virtual CellBase* getAttachedCell() const { return m_attachedCell; }
    virtual void setAttachedCell(CellBase* cell) { m_attachedCell = cell; }
    virtual bool isEnable() const { return m_enable; }
    virtual void setEnable(bool enable) { m_enable = enable; }
    virtual bool toggleEnable();
    virtual bool isPreview() const { return m_preview; }
    virtual void setPreview(bool preview) { m_preview = preview; }
    virtual bool togglePreview();
    virtual int getGroundStand() const { return 0; }
    // Adds a face sprite of the frame (when the name is not empty) and
    // remembers the name. Coins call it once.
    virtual void setCoinSprite(const std::string& name);
    virtual void pauseAnimation(bool) {}
    virtual void removeArrow() {}
    // Both the float pair and the grid record's column and row.
    void setGridPos(int column, int row) override;
    virtual bool isContainsTouch(const pe::Touch* touch) const;
    // Powered coins are not movable; every other coin is unless it says so.
    virtual bool isMovable() const;
    // After the coin has been put on a cell; nothing happens here.
    virtual void onPlaced() {}

protected:
    Coin() = default;

    std::string m_spriteFrameName;
    pe::Vec2 m_gridPos;
    CellBase* m_attachedCell = nullptr;
    bool m_enable = false;
    bool m_preview = false;
};
