/*
 * Builds the play board from a level record and detects when it is solved. The controller's record
 * passes through setup, which fixes size and type, and a refused record yields null. Later the
 * solved check reads the cells and hands over to the subclass's completed().
 */
#include "game/board/Board.h"

#include "game/board/BoardMove.h"
#include "game/board/BoardTrace.h"
#include "game/control/GameController.h"
#include "game/data/BoardLimits.h"
#include "game/model/CellBase.h"
#include "game/pieces/RealCoin.h"

#include <algorithm>

Board* Board::create()
{
    return BoardMove::create();
}

Board* Board::create(const _Level_Data_& level)
{
    Board* board = create();
    if (board && !board->setup(level))
        return nullptr;
    if (auto* drawn = dynamic_cast<Board_prototype*>(board))
        BoardTrace::record(*drawn, "level");
    return board;
}

Board* Board::createBoard(GameController& controller)
{
    Board* board = create(controller.beginBoard());
    // Runs even when the board came back null.
    controller.boardBuilt();
    return board;
}

bool Board::setup(const _Level_Data_& level)
{
    // Largest level the board holds: the limits the level reader keeps too.
    const pe::Rect limits(0.0f, 0.0f, static_cast<float>(BoardLimits::kMaxColumns),
                          static_cast<float>(BoardLimits::kMaxRows));
    if (!limits.containsPoint({level.size.width, level.size.height}))
        return false;
    const auto columns = static_cast<std::int32_t>(level.size.width);
    const auto rows = static_cast<std::int32_t>(level.size.height);
    // An empty record, say 0 x 5, succeeds but leaves size and type untouched.
    if (columns == 0 || rows == 0)
        return true;
    setBoardSize(columns, rows);
    setBoardType(static_cast<std::int32_t>(level.type));
    return true;
}

void Board::checkLevelSolved()
{
    if (!isReadyToCheckLevelSolved())
        return;
    // One incomplete cell ends the check; a board without cells passes it.
    for (const CellBase* cell : getCells()) {
        if (!cell->isCompleted())
            return;
    }
    completed();
    // Set directly, because BoardMove's setReadyToPlay(false) would also stop the music.
    m_readyToPlay = false;
}

void Board::addChild(pe::Node* child, int localZOrder)
{
    ExtensionNode::addChild(child, localZOrder);
    // The parent is known only after the base call, so this test must follow it.
    if (auto* coin = dynamic_cast<RealCoin*>(child); coin && coin->getParent() == this)
        coin->setCoinBoard(this, this);
}

bool Board::isInPoweringChain(const RealCoin* coin) const
{
    return std::find(m_poweringChain.begin(), m_poweringChain.end(), coin) != m_poweringChain.end();
}
