#pragma once

#include "game/board/BoardMove_INTERFACE.h"
#include "game/model/BoardBase.h"
#include "game/pieces/CoinBoard.h"
#include "game/ui/ExtensionNode.h"

#include <vector>

class GameController;
class RealCoin;

// The node that shows one level: a grid model whose cells and coins are
// nodes, so the powering rule runs on what is drawn. Board::create makes a
// BoardMove, the only concrete board.
//
// The board classes, one level each (open the level that holds what you look
// for):
//   ExtensionNode (ui/)    the game's node lifecycle
//   BoardBase (model/)     cells, the neighbour table, the powering rule (no drawing)
//   BoardMove_INTERFACE    what the play scene needs of undo
//   CoinBoard (pieces/)    what the coins standing on it ask of it
//   Board                  this class: size and type from the record, ready flag, the solved
//                          check, the powering chain; the factories
//   Board_prototype        layout (square or hexagonal), touches, the drag primitives, the hint guide
//   BoardMove              the move game: counted drops, undo, hints, restart, completion, exit
// Beside them: BoardTrace (the --trace lines).
class Board : public ExtensionNode, public BoardBase, public BoardMove_INTERFACE, public CoinBoard {
public:
    // The board node's name, by which tools outside the scene find it (the
    // browser test's page probe looks for "Board/#<tag>").
    static constexpr const char* kNodeName = "Board";

    static Board* create();
    // A board set up from the record; null when the record cannot be set up.
    static Board* create(const _Level_Data_& level);
    // The board node of the controller's current level (the controller keeps
    // its type and stores the level as the last played); null when it cannot
    // be built.
    static Board* createBoard(GameController& controller);

    virtual bool isReadyToPlay() const { return m_readyToPlay; }
    virtual void setReadyToPlay(bool ready) { m_readyToPlay = ready; }
    virtual void toggleReadyToPlay() { setReadyToPlay(!isReadyToPlay()); }
    virtual pe::Rect getGridRect() const { return m_gridRect; }
    virtual std::int32_t getType() const { return m_type; }
    virtual pe::Rect getplayRect() const { return m_playRect; }
    virtual void setplayRect(const pe::Rect& rect) { m_playRect = rect; }
    // False for a record larger than 10 x 12.
    virtual bool setup(const _Level_Data_& level);
    virtual bool isHintAvailable() const { return false; }
    // Every cell holds a real or powered coin.
    virtual void completed() = 0;
    virtual bool isReadyToCheckLevelSolved() const { return m_readyToPlay; }
    // The exit animation.
    virtual void destroy() = 0;
    virtual void restart() = 0;
    virtual bool isReady() const { return m_readyToPlay; }

    // When the board may check: every cell completed means completed(), and
    // the board stops being ready.
    void checkLevelSolved() override;

    // What the coins standing on it see of the board.
    BoardBase& getCoinGrid() override { return *this; }
    pe::Node* getCoinLayer() override { return this; }
    bool isInPoweringChain(const RealCoin* coin) const override;

    // Every real coin that becomes a child learns that this is its board.
    using ExtensionNode::addChild;
    void addChild(pe::Node* child, int localZOrder) override;

protected:
    Board() = default;

    bool m_readyToPlay = false;
    pe::Rect m_gridRect;
    std::int32_t m_type = 0;
    pe::Rect m_playRect;

    void enterPoweringChain(const RealCoin* coin) override { m_poweringChain.push_back(coin); }
    void leavePoweringChain() override { m_poweringChain.pop_back(); }

private:
    std::vector<const RealCoin*> m_poweringChain;
};
