#pragma once

#include "game/board/Board.h"

#include "engine/base/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"

#include <vector>

namespace pe {
class Touch;
}
class Cell;
class Coin;
class RealCoin;

// The board's geometry (square or hexagonal layout), its touch plumbing, the
// drag primitives (lift, preview, put down) and the hint guide. What a drag
// means is BoardMove's.
class Board_prototype : public Board {
public:
    // Tags and z-orders of the board's children.
    static constexpr int kCellZOrder = 1;
    static constexpr int kPreviewZOrder = 2;
    static constexpr int kCoinZOrder = 3;
    static constexpr int kHintZOrder = 4;
    static constexpr int kDraggedZOrder = 5;
    // Hexagonal rows overlap by this many points.
    static constexpr float kHexRowOverlap = 6.0f;
    static constexpr float kHexRowShrink = 6.5f;
    // The cells' entry: one cell every kCellPopInStep seconds, each growing
    // for kCellPopInSeconds; on a board too large for that step to end by
    // kCellsInPlaceBy the step shrinks so that the last cell is in place
    // then. The play scene makes the board ready later than that, so a
    // touch never aims at a cell that is not shown yet. Seconds.
    static constexpr float kCellPopInStep = 0.1f;
    static constexpr float kCellPopInSeconds = 0.3f;
    static constexpr float kCellsInPlaceBy = 2.5f;
    // The delay between two cells' entries on a board of that many cells
    // (none with reduced motion).
    static float cellPopInStep(std::size_t cells);
    // Seconds from the start of the entry until the last cell is in place.
    static float cellsInPlaceAfter(std::size_t cells);

    void beginning() override;
    void setReadyToPlay(bool ready) override;
    bool setup(const _Level_Data_& level) override;
    bool isHintAvailable() const override { return !m_hints.empty(); }
    bool isReady() const override { return isReadyToPlay() && !m_touching; }
    CellBase* createCell(const GridData_& data) override;
    // Stores the level's coins; BoardMove puts them on the board.
    virtual void setCoins(const std::vector<_Coin_Data_>& coins) { m_levelCoins = coins; }
    virtual bool onTouchBegan(pe::Touch*) { return false; }
    virtual void onTouchMoved(pe::Touch*) {}
    virtual void onTouchEnded(pe::Touch*) {}
    // A touch the system took away; claimed touches only.
    virtual void onTouchCancelled(pe::Touch*) {}

    void setType(std::int32_t type);
    // Sets the node's content size to the board's size and returns it.
    pe::Size getBoardSize();
    // A slot's top-left corner in board coordinates (origin bottom-left).
    pe::Vec2 getCellPositionWith(const pe::Vec2& grid) const;
    pe::Vec2 getCellHexPos(const pe::Vec2& grid) const;
    void setCells(const std::vector<GridData_>& cells);
    Cell* getCellFromGrid(const pe::Vec2& grid) const;
    // Registers the board's one touch listener (replacing any earlier one),
    // or removes it.
    void setEnableTouch(bool enable);

    RealCoin* getTouchedCoin(const pe::Touch* touch) const;
    Cell* getTouchedCell(const pe::Touch* touch) const;
    void detachedCoin(RealCoin* coin);
    void showPreview(RealCoin* coin, Cell* cell);
    // The cell can take the dragged coin's preview: it can take a coin, or
    // all it holds is a powered coin of the preview shown now (moving the
    // preview along its own line frees that cell).
    bool isFreeForPreview(const Cell* cell) const;
    RealCoin* createPreviewCoin(RealCoin* coin, Cell* cell);
    void setPreviewCoin(RealCoin* coin);
    void attachDragCoin(Cell* cell);

    void processHint();
    void nextHint(bool forward);
    void showHintGuide(Cell* cell, Coin* coin);

    // Every real coin standing on a cell, in the order they were put there.
    const std::vector<pe::RefPtr<RealCoin>>& getCoins() const { return m_coins; }
    std::vector<pe::RefPtr<RealCoin>> getCoinsOnBoard() const override;
    RealCoin* getPreviewCoin() const { return m_previewCoin.get(); }
    RealCoin* getDraggedCoin() const { return m_draggedCoin.get(); }
    bool isTouching() const { return m_touching; }
    int getHintIndex() const { return m_hintIndex; }
    const std::vector<GridData_>& getHints() const { return m_hints; }
    const std::vector<_Coin_Data_>& getLevelCoins() const { return m_levelCoins; }
    RealCoin* getHintCoin() const { return m_hintCoin; }
    Cell* getHintCell() const { return m_hintCell; }
    pe::Size getCellSize() const { return m_cellSize; }
    std::uint32_t getLevelId() const { return m_levelId; }
    float getAnimationTimeBase() const { return m_animationTimeBase; }
    int getCoinTagBase() const { return m_coinTagBase; }
    int getHintGuideTag() const { return m_hintGuideTag; }
    int getHintTargetTag() const { return m_hintTargetTag; }
    int getHintLinkTag() const { return m_hintLinkTag; }
    // The layout's up-right direction, in degrees counter-clockwise.
    float getUpRightDegrees() const;

protected:
    Board_prototype() = default;

    // The cells' entry: a random order, each popping in a little later.
    void cellOnBegin();
    // Lets every coin on a cell extend its lines into cells that became free.
    void repowerCoins();
    // The touch's location in board coordinates.
    pe::Vec2 touchPosition(const pe::Touch* touch) const;
    // The hint's dotted path from `from` to `to` (board points), a wave of
    // light running along it towards the target, forever.
    pe::Node* createHintLink(pe::Vec2 from, pe::Vec2 to) const;
    // Takes the hint guide, its target and the link off the board.
    void removeHintGuide();
    // Turns a new coin's rays to this board's directions.
    void fitDirections(RealCoin* coin) const;

    float m_animationTimeBase = 1.5f;
    int m_cellTagBase = 0;
    int m_coinTagBase = 256;
    int m_hintGuideTag = 8192;
    int m_hintTargetTag = 8193;
    // The dotted path from the hinted coin to its target cell.
    int m_hintLinkTag = 8194;
    std::vector<pe::RefPtr<RealCoin>> m_coins;
    pe::RefPtr<RealCoin> m_previewCoin;
    pe::RefPtr<RealCoin> m_draggedCoin;
    bool m_touching = false;
    int m_hintIndex = 0;
    pe::Rect m_boardRect;
    pe::Size m_cellSize;
    std::vector<_Coin_Data_> m_levelCoins;
    std::vector<GridData_> m_hints;
    RealCoin* m_hintCoin = nullptr;
    Cell* m_hintCell = nullptr;
    bool m_returning = false;
    std::uint32_t m_levelId = 0;

private:
    pe::RefPtr<pe::EventListenerTouchOneByOne> m_touchListener;
};
