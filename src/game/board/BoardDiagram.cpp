#include "game/board/BoardDiagram.h"

#include "engine/base/Factory.h"
#include "game/control/GameController.h"
#include "game/pieces/Cell.h"
#include "game/pieces/RealCoin.h"

BoardDiagram* BoardDiagram::create(const _Level_Data_& level)
{
    // The coins take their looks from the controller's model, which reads
    // them when a level is chosen: the theme may have changed since.
    GameController::getInstance()->getModel().readCoinPresents();
    BoardDiagram* diagram = pe::makeAutoreleased(new BoardDiagram(), [&level](BoardDiagram& made) {
        if (!made.init() || !made.setup(level))
            return false;
        made.setName(kNodeName);
        made.placeCoins();
        return true;
    });
    return diagram;
}

void BoardDiagram::placeCoins()
{
    for (const _Coin_Data_& data : m_levelCoins) {
        Cell* cell = getCellFromGrid({static_cast<float>(data.gridX), static_cast<float>(data.gridY)});
        RealCoin* coin = cell ? RealCoin::create(data) : nullptr;
        if (!coin)
            continue;
        fitDirections(coin);
        cell->setPlacedCoin(coin);
        coin->setAttachedCell(cell);
        addChild(coin, kCoinZOrder, m_coinTagBase + static_cast<int>(m_coins.size()));
        m_coins.emplace_back(coin);
    }
    // Every coin stands before any line is powered, so a line stops at a
    // coin placed after its own, as on the play board once it is ready.
    repowerCoins();
}

bool BoardDiagram::showDrag(std::size_t coin, const pe::Vec2& target)
{
    Cell* to = getCellFromGrid(target);
    if (coin >= m_coins.size() || !to || !to->isCanBePlace() || m_draggedCoin)
        return false;
    const pe::RefPtr<RealCoin> lifted = m_coins[coin];
    const pe::Vec2 from = lifted->getPosition();
    // Lifted as a finger lifts it: its cell and its lines are free again,
    // and the lines of the other coins may run on through them.
    lifted->setAttachedCell(nullptr);
    m_draggedCoin = lifted;
    m_coins.erase(m_coins.begin() + static_cast<std::ptrdiff_t>(coin));
    reorderChild(lifted.get(), kDraggedZOrder);
    const std::vector<pe::RefPtr<RealCoin>> others = m_coins;
    for (const pe::RefPtr<RealCoin>& other : others)
        other->relative(lifted.get());
    repowerCoins();
    showPreview(lifted.get(), to);
    addChild(createHintLink(from, to->getPosition()), kHintZOrder, m_hintLinkTag);
    // Two thirds of the way: near enough to the preview to read as its coin.
    lifted->setPosition(from + (to->getPosition() - from) * (2.0f / 3.0f));
    return true;
}
