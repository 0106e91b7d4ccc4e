/*
 * Gives a placed coin its look, arrow, guide line and power. A record passed to setCoinData picks
 * the sprites and colours from the direction mask, and the arrow is built from the same mask.
 * Powering walks outward from the coin's cell one step at a time, filling free cells with powered
 * coins that this coin keeps in m_poweringCoins. Detaching from the cell undoes this: the cell is
 * freed and the powered coins are detached in turn. Arrow and guide line are children found by
 * tag, so a missing one simply means there is nothing to change.
 */
#include "game/pieces/RealCoin_impl.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "game/control/GameController.h"
#include "game/model/BoardBase.h"
#include "game/pieces/ArrowSet.h"
#include "game/pieces/Cell.h"
#include "game/pieces/ForceTurnCoin.h"
#include "game/pieces/PowerCoin.h"
#include "game/pieces/PowerCoin_impl.h"
#include "game/services/ThemeManager.h"
#include "game/ui/NodeDescriptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t kAllBits = 0xff;

pe::Color4F colorFrom(const pe::Color4B& color)
{
    return pe::Color4F(color);
}

// Angles run counter-clockwise from the right: 0 gives (1, 0) and 90 gives (0, 1).
pe::Vec2 unitVector(float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(radians), std::sin(radians)};
}

// A pulse repeated forever: squeezed, stretched, back.
pe::Action* arrowPulse()
{
    // Three steps of 1/6 second make one pulse last half a second.
    const float step = RealCoin_impl::kArrowPulseStep;
    return pe::RepeatForever::create(
        pe::Sequence::create({pe::ScaleTo::create(step, 0.95f, 0.97f), pe::ScaleTo::create(step, 1.05f, 1.03f),
                              pe::ScaleTo::create(step, 1.0f, 1.0f)}));
}

} // namespace

_COIN_PRESENT_ RealCoin_impl::getCoinPresent(std::uint32_t mask)
{
    return GameController::getInstance()->getModel().getCoinPresent(ArrowSet::presentIndex(mask));
}

bool RealCoin_impl::setCoinData(const _Coin_Data_& data)
{
    // A record the base refuses returns before the look or the arrow is touched.
    if (!CoinBase::setCoinData(data))
        return false;
    const _COIN_PRESENT_ look = getCoinPresent(direction);
    setCoinSprite(look.sprite);
    m_poweredSprite = look.poweredSprite;
    setEdgeColor(colorFrom(look.edge));
    setCoinColor(colorFrom(look.color));
    // The face is tinted with the edge colour, not with look.color, and only for looks that ask
    // for it.
    if (look.isSetColor) {
        if (auto* face = dynamic_cast<pe::Sprite*>(getChildByTag(kFaceTag)))
            face->setColor({look.edge.r, look.edge.g, look.edge.b});
    }
    setupArrows();
    return true;
}

std::string RealCoin_impl::getPoweredCoinSprite() const
{
    return m_poweredSprite.empty() ? getCoinSprite() : m_poweredSprite;
}

void RealCoin_impl::setupArrows()
{
    // The old arrow goes first, so that a repeated call never leaves two children under kArrowTag.
    // When no new arrow can be made, the coin is left without one.
    removeArrow();
    pe::Node* arrow = nullptr;
    if (const ArrowSet* entry = ArrowSet::find(direction))
        arrow = StageUtils::createNodeFromDict(ThemeManager::getInstance()->getDict("Game:Arrow", entry->name));
    else
        arrow = createRays();
    if (!arrow)
        return;
    const pe::Size size = getContentSize();
    arrow->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(arrow, 0, kArrowTag);
    arrow->runAction(arrowPulse());
}

pe::Node* RealCoin_impl::createRays() const
{
    const pe::Value description = ThemeManager::getInstance()->getDict("Game:Arrow", ArrowSet::kRayName);
    if (!description.isDictionary())
        return nullptr;
    pe::Node* rays = pe::Node::create();
    // Visits the eight bits 1, 2, 4 up to 128; the next shift gives 256, which exceeds kAllBits
    // and ends the loop.
    for (std::uint32_t bit = 1; bit <= kAllBits; bit <<= 1) {
        if ((direction & bit) == 0)
            continue;
        const float angle = ArrowSet::directionAngle(bit, m_hexDirections, m_upRightDegrees);
        // A bit without an angle is skipped, while a ray that cannot be built gives up the whole
        // set.
        if (std::isnan(angle))
            continue;
        pe::Node* ray = StageUtils::createNodeFromDict(description);
        if (!ray)
            return nullptr;
        // Like the table's arrows, a ray is drawn around the coin's centre;
        // the description points right and each copy turns to its bit.
        ray->setAnchorPoint({0.5f, 0.5f});
        ray->setPosition(0.0f, 0.0f);
        // Node rotation turns clockwise on screen; angles count counter-clockwise.
        ray->setRotation(-angle);
        rays->addChild(ray);
    }
    return rays;
}

void RealCoin_impl::setBoardDirections(bool hexBoard, float upRightDegrees)
{
    const bool changed = hexBoard != m_hexDirections || upRightDegrees != m_upRightDegrees;
    m_hexDirections = hexBoard;
    m_upRightDegrees = upRightDegrees;
    // Only rays depend on these angles. An arrow from the table is kept, and a coin that has no
    // arrow yet picks up the new values when setupArrows next runs.
    if (changed && !ArrowSet::find(direction) && getChildByTag(kArrowTag))
        setupArrows();
}

void RealCoin_impl::setVisibleArrows(bool visible)
{
    if (pe::Node* arrow = getChildByTag(kArrowTag))
        arrow->setVisible(visible);
}

void RealCoin_impl::removeArrow()
{
    removeChildByTag(kArrowTag, true);
}

void RealCoin_impl::pauseAnimation(bool pause)
{
    pe::Node* arrow = getChildByTag(kArrowTag);
    if (!arrow)
        return;
    if (pause)
        arrow->pause();
    else
        arrow->resume();
}

Cell* RealCoin_impl::guideStartCell(const BoardBase& grid) const
{
    // The attached cell counts only while it still holds this coin; otherwise the search goes by
    // position.
    if (auto* own = dynamic_cast<Cell*>(m_attachedCell); own && own->getPlacedCoin() == this)
        return own;
    // Held by a finger: the lines run from the cell under the coin, if any.
    const pe::Vec2 at = getPosition();
    for (CellBase* base : grid.getCells()) {
        auto* cell = dynamic_cast<Cell*>(base);
        if (!cell)
            continue;
        const pe::Size size = cell->getContentSize();
        const pe::Vec2 centre = cell->getPosition();
        // Edges count as inside, so a cell 80 wide centred at x 100 covers 60 to 140. On an edge
        // shared by two cells, the first in the grid's order wins.
        if (std::fabs(at.x - centre.x) <= size.width / 2.0f && std::fabs(at.y - centre.y) <= size.height / 2.0f)
            return cell;
    }
    return nullptr;
}

float RealCoin_impl::guideReach(const BoardBase& grid, const Cell& start, std::uint32_t bit, pe::Vec2 along) const
{
    // The last cell in an unbroken run of cells along the bit; a hole or the
    // board's edge ends the line, as it ends power.
    const Cell* last = &start;
    // Stays null until one step has been taken, which is how a start cell without a follower is
    // told apart below.
    const Cell* before = nullptr;
    int x = start.x;
    int y = start.y;
    while (const std::optional<std::pair<int, int>> next = grid.neighbour(x, y, bit)) {
        auto* cell = dynamic_cast<const Cell*>(grid.getCell(next->first, next->second));
        if (!cell)
            break;
        before = last;
        last = cell;
        x = next->first;
        y = next->second;
    }
    if (!before)
        return 0.0f;
    // To the far edge of the last cell: half a step beyond its centre.
    const pe::Vec2 end = last->getPosition() + (last->getPosition() - before->getPosition()) * 0.5f;
    // The projection onto the line drops any sideways offset of a held coin. With centres at 0, 80
    // and 160 the far edge is 160 + 40 = 200; a coin held at 10 gets a reach of 190.
    const pe::Vec2 span = end - getPosition();
    return span.x * along.x + span.y * along.y;
}

void RealCoin_impl::addGuideLine()
{
    auto* guide = dynamic_cast<pe::DrawNode*>(getChildByTag(kGuideLineTag));
    // The node is made once and then reused under its tag, centred on the coin so that the bands
    // can be drawn from the origin.
    if (!guide) {
        guide = pe::DrawNode::create(2.0f);
        const pe::Size own = getContentSize();
        guide->setPosition(own.width / 2.0f, own.height / 2.0f);
        addChild(guide, 0, kGuideLineTag);
    }
    // Drawn again each time: a held coin moves, and its lines follow the
    // cells under it.
    guide->clear();
    CoinBoard* board = getCoinBoard();
    const BoardBase* grid = board ? &board->getCoinGrid() : nullptr;
    const Cell* start = grid ? guideStartCell(*grid) : nullptr;
    const pe::Size size = getContentSize() * kGuideBand;
    // Half the band's width, laid off to both sides of the line: a coin 100 wide gets a band of
    // 70, 35 on each side.
    const float across = size.width / 2.0f;
    // Kept above zero because the reach is divided by it.
    const float scale = std::max(std::fabs(getScaleX()), 1e-3f);
    const pe::Color4F white{1.0f, 1.0f, 1.0f, kGuideAlpha};
    // With rays in the theme the diagonal bits draw too, as bands turned to
    // their angle.
    const bool diagonals = ThemeManager::getInstance()->getDict("Game:Arrow", ArrowSet::kRayName).isDictionary();
    float longest = 0.0f;
    for (std::uint32_t bit :
         {DIRECTION_U, DIRECTION_UR, DIRECTION_R, DIRECTION_DR, DIRECTION_D, DIRECTION_DL, DIRECTION_L, DIRECTION_UL}) {
        if ((direction & bit) == 0 || !start)
            continue;
        const bool straight = bit == DIRECTION_U || bit == DIRECTION_D || bit == DIRECTION_L || bit == DIRECTION_R;
        if (!straight && !diagonals)
            continue;
        const float angle = ArrowSet::directionAngle(bit, m_hexDirections, m_upRightDegrees);
        if (std::isnan(angle))
            continue;
        const pe::Vec2 along = unitVector(angle);
        // Board points to the coin's own (it may be pulsing).
        const float reach = guideReach(*grid, *start, bit, along) / scale;
        if (reach <= 0.0f)
            continue;
        longest = std::max(longest, reach);
        const pe::Vec2 side = pe::Vec2{-along.y, along.x} * across;
        const pe::Vec2 end = along * reach;
        // The corners go round the outline in order; swapping the last two would make the edges
        // cross.
        const pe::Vec2 band[4] = {side, -side, end - side, end + side};
        guide->drawSolidPoly(band, 4, white);
    }
    // A square as long as the longest band, or of size zero when no line was drawn.
    guide->setContentSize({longest, longest});
}

void RealCoin_impl::removeGuideLine()
{
    pe::Node* guide = getChildByTag(kGuideLineTag);
    if (!guide)
        return;
    // Losing the tag first lets addGuideLine make a fresh node during the shrink, instead of
    // drawing into one about to be removed, and keeps a second call from starting another shrink.
    guide->setTag(pe::Node::kInvalidTag);
    guide->runAction(
        pe::Sequence::create({pe::ScaleTo::create(kGuideShrinkSeconds, 0.0f),
                              pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
}

void RealCoin_impl::setPreview(bool preview)
{
    m_preview = preview;
    // Ending the preview clears the flag only; the opacity stays as it is.
    if (preview)
        setOpacity(m_previewOpacity);
}

void RealCoin_impl::setAttachedCell(CellBase* cell)
{
    // Attaching only records the cell. Placing the coin in it is left to the caller, and no power
    // starts here.
    if (cell) {
        removeGuideLine();
        m_attachedCell = cell;
        return;
    }
    // The cell is freed only while it still holds this coin.
    if (auto* attached = dynamic_cast<Cell*>(m_attachedCell); attached && attached->getPlacedCoin() == this)
        attached->setPlacedCoin(static_cast<Coin*>(nullptr));
    removePoweringCoins();
    m_attachedCell = nullptr;
}

void RealCoin_impl::removePoweringCoins()
{
    // Detaching takes each powered coin off the board; the list keeps it
    // alive until it is cleared.
    const std::vector<pe::RefPtr<Coin>> coins = m_poweringCoins;
    for (const pe::RefPtr<Coin>& coin : coins)
        coin->setAttachedCell(nullptr);
    m_poweringCoins.clear();
}

void RealCoin_impl::addPoweringCoins()
{
    if (CoinBoard* board = getCoinBoard())
        powerLines(*board);
}

void RealCoin_impl::powerLines(CoinBoard& board)
{
    // Marks this coin as powering for as long as the loop runs. addPoweringCoin asks the board
    // about this chain before it triggers a force-turn coin, so the entry has to outlive every
    // step below.
    CoinBoard::PoweringChainEntry entry(board, this);
    for (const _Powering_Direction_Data_& step : board.getCoinGrid().getPoweringDirection(getGridData(), direction))
        addPoweringCoin(board, step);
}

// Handles one cell, then calls itself for the steps that follow from it. The line ends where the
// grid gives no further step, where there is no Cell, or at an occupied or blocked cell that holds
// no powered coin. Three free cells in a row therefore nest three calls and place three coins.
void RealCoin_impl::addPoweringCoin(CoinBoard& board, const _Powering_Direction_Data_& step)
{
    pe::log("addPoweringCoin : %d,%d", step.x, step.y);
    auto* cell = dynamic_cast<Cell*>(board.getCoinGrid().getCell(step.x, step.y));
    if (!cell)
        return;
    PowerCoin* powered = PowerCoin::create(step.direction);
    if (!powered)
        return;
    // Occupant and free state are both read before anything is placed, since the new powered coin
    // would otherwise be taken for the occupant.
    auto* occupant = dynamic_cast<Coin*>(cell->getPlacedCoin());
    const bool free = cell->isCanBePlace();
    if (free) {
        if (isPreview()) {
            powered->setScale(0.5f);
            powered->setOpacity(63);
            powered->setPreview(true);
        }
        board.getCoinLayer()->addChild(powered, getLocalZOrder() - 1);
        cell->setPlacedCoin(powered);
        powered->setMasterCoin(this);
        m_poweringCoins.emplace_back(powered);
    } else {
        // On a cell that is not free, the new coin is never added to the board or the list. It
        // only carries position and direction, so that the next step can be worked out from it.
        powered->setGridPos(step.x, step.y);
    }
    // A force-turn coin already powering in this chain is not triggered
    // again: two of them whose lines reach each other would loop forever.
    if (auto* forceTurn = dynamic_cast<ForceTurnCoin*>(occupant); forceTurn && !board.isInPoweringChain(forceTurn))
        forceTurn->setTrig(this, true);
    // Power passes over cells already powered, so lines can cross, but stops at any other
    // occupant. A force-turn coin has been triggered by now, even though the line ends there.
    if (!free && !(occupant && occupant->isPoweringCoin()))
        return;
    for (const _Powering_Direction_Data_& next :
         board.getCoinGrid().getPoweringDirection(powered->getGridData(), powered->direction))
        addPoweringCoin(board, next);
}

void RealCoin_impl::addedPoweringCoin(Coin*)
{
    // A previewed coin must not solve the level merely by being held over a cell.
    if (isPreview())
        return;
    if (CoinBoard* board = getCoinBoard())
        board->checkLevelSolved();
}

bool RealCoin_impl::isPoweringCompeleted() const
{
    // With no powered coins the answer is true at once.
    for (const pe::RefPtr<Coin>& coin : m_poweringCoins) {
        if (coin->getNumberOfRunningActionsByTag(PowerCoin_impl::kPoweringActionTag) > 0)
            return false;
    }
    return true;
}

// The pointers are plain ones; the references stay with this coin, so a caller must not rely on
// them after the list changes.
std::vector<Coin*> RealCoin_impl::getPoweringCoins() const
{
    std::vector<Coin*> coins;
    coins.reserve(m_poweringCoins.size());
    for (const pe::RefPtr<Coin>& coin : m_poweringCoins)
        coins.push_back(coin.get());
    return coins;
}

void RealCoin_impl::setPoweringCoins(const std::vector<Coin*>& coins)
{
    // Replaces the list without detaching the coins that were in it; removePoweringCoins is the
    // call that takes them off the board.
    m_poweringCoins.assign(coins.begin(), coins.end());
}

void RealCoin_impl::removePoweringCoin(Coin* coin)
{
    if (!coin || !coin->isPoweringCoin())
        return;
    // Only forgets the coin; its cell and its place on the board are left alone.
    std::erase_if(m_poweringCoins, [coin](const pe::RefPtr<Coin>& held) { return held.get() == coin; });
}
