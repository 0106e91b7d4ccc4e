#pragma once

#include "game/pieces/RealCoin.h"

#include "engine/base/Ref.h"
#include "game/control/MoveGameModel.h"

class BoardBase;
class Cell;

// The behaviour of a real coin: its look from the theme's coin looks, its
// arrow, its guide line, and the chain reaction that puts powered coins on
// free cells along its directions.
class RealCoin_impl : public RealCoin {
public:
    bool setCoinData(const _Coin_Data_& data) override;
    // The look for a direction mask (ArrowSet::presentIndex) from the game's model.
    static _COIN_PRESENT_ getCoinPresent(std::uint32_t mask);

    void addGuideLine() override;
    void removeGuideLine() override;
    void addPoweringCoins() override;
    void addedPoweringCoin(Coin* coin) override;
    bool isPoweringCompeleted() const override;
    std::vector<Coin*> getPoweringCoins() const override;
    void setPoweringCoins(const std::vector<Coin*>& coins) override;
    void setVisibleArrows(bool visible) override;
    // The table's arrow for the mask; for a mask the table lacks, one ray per
    // direction bit when the theme describes "Ray"; otherwise none.
    void setupArrows() override;
    void removePoweringCoin(Coin* coin) override;
    std::string getPoweredCoinSprite() const override;

    // Non-null: leaves the guide line. Null: frees the cell and takes this
    // coin's powered coins off the board.
    void setAttachedCell(CellBase* cell) override;
    void setPreview(bool preview) override;
    void pauseAnimation(bool pause) override;
    void removeArrow() override;

    void removePoweringCoins();

    // Rays and diagonal guide lines follow the board they stand on: hexagonal
    // boards turn the diagonal bits by the layout's up-right angle. Rebuilds
    // the rays when the coin has them.
    void setBoardDirections(bool hexBoard, float upRightDegrees);

    std::uint8_t getPreviewOpacity() const { return m_previewOpacity; }

    static constexpr std::uint8_t kPreviewOpacity = 143;
    // Guide line: a band kGuideBand of the coin's size wide along each of
    // its directions, to the far edge of the line's last cell, white at
    // kGuideAlpha.
    static constexpr float kGuideBand = 0.7f;
    static constexpr float kGuideAlpha = 0.35f;
    static constexpr float kGuideShrinkSeconds = 0.1f;
    // Arrow pulse, each step in seconds.
    static constexpr float kArrowPulseStep = 1.0f / 6.0f;

protected:
    RealCoin_impl() = default;

    // One powered step along a line; recursive, one level per cell.
    void addPoweringCoin(CoinBoard& board, const _Powering_Direction_Data_& step);
    // Starts the powering of this coin's lines from its cell.
    void powerLines(CoinBoard& board);
    pe::Node* createRays() const;
    // The cell the guide line starts from: the coin's own, or for a held
    // coin the cell under it; null off the board.
    Cell* guideStartCell(const BoardBase& grid) const;
    // Board points from the coin's centre, along `along`, to the far edge of
    // the last cell of the run of cells from `start` in the direction bit;
    // 0 when no cell follows `start`.
    float guideReach(const BoardBase& grid, const Cell& start, std::uint32_t bit, pe::Vec2 along) const;

    std::vector<pe::RefPtr<Coin>> m_poweringCoins;
    std::uint8_t m_previewOpacity = kPreviewOpacity;
    // The look's powered frame; empty when the theme gives none.
    std::string m_poweredSprite;
    bool m_hexDirections = false;
    float m_upRightDegrees = 45.0f;
};
