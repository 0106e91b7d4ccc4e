#include "game/board/Board_prototype.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/control/GameController.h"
#include "game/pieces/Cell.h"
#include "game/pieces/CellHexGround.h"
#include "game/pieces/PowerCoin.h"
#include "game/pieces/RealCoin_impl.h"
#include "game/services/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// About three quarters opaque (191 of 255), so the board shows through a held coin.
constexpr std::uint8_t kDraggedOpacity = 191;
constexpr float kFadeSeconds = 0.1f;
constexpr float kPulseStep = 0.2f;
constexpr unsigned kPulseTimes = 3;
constexpr float kHintScale = 2.0f;
constexpr std::uint8_t kHintOpacity = 111;
constexpr float kHintSpinSeconds = 0.5f;
constexpr float kHintTravelSeconds = 0.3f;
constexpr float kHintFadeOutSeconds = 0.25f;
constexpr float kHintFadeInSeconds = 0.125f;
// The hint link: a dot every kHintLinkSpacing points, none closer than
// kHintLinkClearance cells to the coin or the target; a wave of light runs
// from coin to target, one dot every kHintLinkWaveStep seconds, each dot
// brightening over kHintLinkRise and dimming over kHintLinkFall.
constexpr float kHintLinkSpacing = 11.0f;
constexpr float kHintLinkClearance = 0.32f;
constexpr float kHintLinkWaveStep = 0.08f;
constexpr float kHintLinkRise = 0.12f;
constexpr float kHintLinkFall = 0.36f;
constexpr std::uint8_t kHintLinkDim = 130;
constexpr float kHintLinkFallbackRadius = 3.5f;
// The target pulses between its scale and this much larger, each way in
// kHintPulseSeconds.
constexpr float kHintPulseGrowth = 1.25f;
constexpr float kHintPulseSeconds = 0.4f;

// The drawn hint guide when the theme names no frame: a ring about the
// size of a coin once scaled.
constexpr float kHintFallbackRadius = 12.0f;
const pe::Color4F kHintFallbackColor{1.0f, 1.0f, 1.0f, 0.8f};

// A sprite of the hint guide's frame, or its drawn stand-in.
pe::Node* createHintNode(const std::string& frame)
{
    if (!frame.empty() && pe::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) {
        if (pe::Sprite* sprite = pe::Sprite::createWithSpriteFrameName(frame))
            return sprite;
    }
    pe::DrawNode* ring = pe::DrawNode::create(2.0f);
    const pe::Vec2 centre{kHintFallbackRadius, kHintFallbackRadius};
    ring->drawDot(centre, kHintFallbackRadius, kHintFallbackColor);
    ring->drawDot(centre, kHintFallbackRadius * 0.6f, pe::Color4F{1.0f, 1.0f, 1.0f, 0.0f});
    // The drawing is centred in a box of its own diameter, 24 by 24, so that the middle anchor set
    // by showHintGuide falls on the ring's centre as it does for a sprite.
    ring->setContentSize({kHintFallbackRadius * 2.0f, kHintFallbackRadius * 2.0f});
    return ring;
}

pe::Node* createLinkDot(const std::string& frame)
{
    if (!frame.empty() && pe::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) {
        if (pe::Sprite* sprite = pe::Sprite::createWithSpriteFrameName(frame))
            return sprite;
    }
    pe::DrawNode* dot = pe::DrawNode::create(2.0f);
    const pe::Vec2 centre{kHintLinkFallbackRadius, kHintLinkFallbackRadius};
    dot->drawDot(centre, kHintLinkFallbackRadius, kHintFallbackColor);
    dot->setContentSize({kHintLinkFallbackRadius * 2.0f, kHintLinkFallbackRadius * 2.0f});
    return dot;
}

// One blink lasts 0.375 s: 0.25 s out and 0.125 s back in.
pe::Action* blinkForever()
{
    return pe::RepeatForever::create(
        pe::Sequence::create({pe::FadeOut::create(kHintFadeOutSeconds), pe::FadeIn::create(kHintFadeInSeconds)}));
}

} // namespace

void Board_prototype::beginning()
{
    m_readyToPlay = false;
    cellOnBegin();
}

void Board_prototype::setReadyToPlay(bool ready)
{
    setEnableTouch(ready);
    m_readyToPlay = ready;
}

bool Board_prototype::setup(const _Level_Data_& level)
{
    if (!Board::setup(level))
        return false;
    m_gridRect = pe::Rect(0.0f, 0.0f, level.size.width, level.size.height);
    m_levelId = level.id;
    // The type comes before the cells: setType fills m_type, m_cellSize and m_boardRect, from
    // which createCell picks the kind of cell and works out its place.
    setType(static_cast<std::int32_t>(level.type));
    setCells(level.cells);
    setCoins(level.coins);
    m_hints = level.hints;
    return true;
}

void Board_prototype::setType(std::int32_t type)
{
    m_type = type;
    // The sample is only measured and never joins the board. If it cannot be made, the cell size
    // and board rectangle keep their earlier values.
    Cell* sample = Cell::create(static_cast<unsigned>(type));
    if (!sample)
        return;
    m_cellSize = sample->getContentSize();
    m_boardRect = pe::Rect(pe::Vec2{0.0f, 0.0f}, getBoardSize());
}

// Not a plain getter: it also sets the node's content size to the result. The extra cell of width
// on a hexagonal board holds the quarter-cell margin on the left, the half-cell shift of alternate
// rows and a quarter on the right. Its height loses kHexRowShrink for each row after the first, as
// the rows interlock.
pe::Size Board_prototype::getBoardSize()
{
    const float columns = static_cast<float>(getWidth());
    const float rows = static_cast<float>(getHeight());
    pe::Size size{columns * m_cellSize.width, rows * m_cellSize.height};
    if (isHexBoard()) {
        size.width += m_cellSize.width;
        size.height -= kHexRowShrink * (rows - 1.0f);
    }
    setContentSize(size);
    return size;
}

// Grid rows count downwards while board y grows upwards, so row 0 gets the full board height. With
// cells 40 high and 5 rows, row 0 gives 200 and row 4 gives 40. This is a corner; createCell adds
// the cell's centre offset.
pe::Vec2 Board_prototype::getCellPositionWith(const pe::Vec2& grid) const
{
    if (isHexBoard())
        return getCellHexPos(grid);
    return {grid.x * m_cellSize.width, m_boardRect.size.height - grid.y * m_cellSize.height};
}

pe::Vec2 Board_prototype::getCellHexPos(const pe::Vec2& grid) const
{
    const int row = static_cast<int>(grid.y);
    // Rows whose parity equals that of the row count move right by half a cell, so the bottom row
    // is never shifted. With 7 rows, rows 1, 3 and 5 shift; with 8 rows, rows 0, 2, 4 and 6. For
    // cells 40 wide, column 2 lies at 80 + 10 = 90, or at 110 in a shifted row.
    const float shift = (row % 2 == getHeight() % 2) ? 1.0f : 0.0f;
    return {grid.x * m_cellSize.width + 0.25f * m_cellSize.width + shift * 0.5f * m_cellSize.width,
            m_boardRect.size.height - grid.y * m_cellSize.height + kHexRowOverlap * grid.y};
}

float Board_prototype::getUpRightDegrees() const
{
    if (!isHexBoard() || m_cellSize.width <= 0.0f)
        return 45.0f;
    // Centre to centre: half a cell across, one row (less the overlap) up.
    return std::atan2(m_cellSize.height - kHexRowOverlap, m_cellSize.width / 2.0f) * 180.0f / std::numbers::pi_v<float>;
}

CellBase* Board_prototype::createCell(const GridData_& data)
{
    Cell* cell = Cell::create(static_cast<unsigned>(m_type));
    if (!cell)
        return nullptr;
    cell->setGridPos(data.x, data.y);
    cell->setAnchorPoint({0.5f, 0.5f});
    const pe::Vec2 corner = getCellPositionWith({static_cast<float>(data.x), static_cast<float>(data.y)});
    cell->setBoardPosition(corner + cell->getCenterPos());
    pe::log("Add Cell [%zd,%zd]", static_cast<std::ptrdiff_t>(data.x), static_cast<std::ptrdiff_t>(data.y));
    // The tag encodes the grid place, and getCellFromGrid finds the cell again by the same sum. On
    // a board 5 wide, column 2 of row 3 gets 17 plus the base.
    addChild(cell, kCellZOrder, data.x + data.y * getWidth() + m_cellTagBase);
    return cell;
}

void Board_prototype::setCells(const std::vector<GridData_>& cells)
{
    setGridsData(cells);
    // A cell that could not be made leaves a hole rather than a null cell.
    std::erase(getCells(), nullptr);
}

// Null when no cell stands there. The column has to lie within the row, since tags run on from row
// to row: on a board 5 wide, (5,0) gives the same tag as (0,1).
Cell* Board_prototype::getCellFromGrid(const pe::Vec2& grid) const
{
    const int tag = static_cast<int>(grid.x) + m_cellTagBase + static_cast<int>(grid.y) * getWidth();
    return dynamic_cast<Cell*>(getChildByTag(tag));
}

float Board_prototype::cellPopInStep(std::size_t cells)
{
    // Reduced motion: every cell pops in at once, in kCellPopInSeconds.
    if (pe::Director::getInstance()->isReducedMotion())
        return 0.0f;
    // A single cell has no gap to share out, and the division below needs at least two.
    if (cells < 2)
        return kCellPopInStep;
    // The last cell starts after cells - 1 steps and needs kCellPopInSeconds more, so this step
    // lets it finish exactly at kCellsInPlaceBy. Small boards keep the usual step; only crowded
    // ones are hurried.
    const float fitting = (kCellsInPlaceBy - kCellPopInSeconds) / static_cast<float>(cells - 1);
    return std::min(kCellPopInStep, fitting);
}

float Board_prototype::cellsInPlaceAfter(std::size_t cells)
{
    // Without this, cells - 1 would wrap round to a huge unsigned number on an empty board.
    if (cells == 0)
        return 0.0f;
    return cellPopInStep(cells) * static_cast<float>(cells - 1) + kCellPopInSeconds;
}

void Board_prototype::cellOnBegin()
{
    std::vector<CellBase*> left = getCells();
    std::vector<CellBase*> order;
    order.reserve(left.size());
    while (!left.empty()) {
        const std::size_t pick = static_cast<std::size_t>(lrand48()) % left.size();
        order.push_back(left[pick]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // The random order is kept as the board's own cell list, so code that walks getCells()
    // afterwards must not count on grid order. Cells are looked up by place through their tags
    // instead.
    getCells() = order;
    const float step = cellPopInStep(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        auto* cell = dynamic_cast<Cell*>(order[k]);
        if (!cell)
            continue;
        cell->setScale(0.0f);
        cell->runAction(pe::Sequence::create(
            {pe::DelayTime::create(step * static_cast<float>(k)), pe::ScaleTo::create(kCellPopInSeconds, 1.0f)}));
    }
}

void Board_prototype::setEnableTouch(bool enable)
{
    pe::EventDispatcher& dispatcher = pe::Director::getInstance()->getEventDispatcher();
    if (!enable) {
        // With the listener gone, the end of a touch under way is no longer heard, so the flag is
        // cleared here; left set, it would hold back the check for a solved level.
        m_touching = false;
        dispatcher.removeEventListenersForTarget(this);
        m_touchListener = nullptr;
        return;
    }
    // One listener per board: a board made ready again must not hear every
    // touch twice.
    if (m_touchListener)
        dispatcher.removeEventListener(m_touchListener.get());
    auto* listener = pe::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](pe::Touch* touch) {
        if (!isReadyToPlay())
            return false;
        // Set before the handler runs, so that code called from it already sees a touch in
        // progress, then replaced by whether the handler accepted the touch.
        m_touching = true;
        m_touching = onTouchBegan(touch);
        return m_touching;
    };
    listener->onTouchMoved = [this](pe::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](pe::Touch* touch) {
        // Cleared before the handler, so a check for a solved level made during the drop is not
        // held back by the touch that has just ended.
        m_touching = false;
        onTouchEnded(touch);
    };
    listener->onTouchCancelled = [this](pe::Touch* touch) {
        m_touching = false;
        onTouchCancelled(touch);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
}

RealCoin* Board_prototype::getTouchedCoin(const pe::Touch* touch) const
{
    for (const pe::RefPtr<RealCoin>& coin : m_coins) {
        // A coin that may not move does not end the search: a movable one under the same touch can
        // still be found further on.
        if (coin->isContainsTouch(touch) && coin->isMovable())
            return coin.get();
    }
    return nullptr;
}

Cell* Board_prototype::getTouchedCell(const pe::Touch* touch) const
{
    for (CellBase* base : getCells()) {
        auto* cell = dynamic_cast<Cell*>(base);
        if (cell && cell->isContainsTouch(touch))
            return cell;
    }
    return nullptr;
}

pe::Vec2 Board_prototype::touchPosition(const pe::Touch* touch) const
{
    return convertTouchToNodeSpace(touch);
}

void Board_prototype::repowerCoins()
{
    // Walks a copy, which holds its own references: powering may then alter m_coins without
    // upsetting the loop.
    const std::vector<pe::RefPtr<RealCoin>> coins = m_coins;
    for (const pe::RefPtr<RealCoin>& coin : coins)
        coin->addPoweringCoins();
}

void Board_prototype::detachedCoin(RealCoin* coin)
{
    m_draggedCoin = coin;
    reorderChild(coin, kDraggedZOrder);
    // The coin leaves the list before the others are told and powered again, so repowerCoins does
    // not power the lifted coin too. Until attachDragCoin returns it, traces and getCoinsOnBoard
    // do not include it.
    std::erase_if(m_coins, [coin](const pe::RefPtr<RealCoin>& held) { return held.get() == coin; });
    const std::vector<pe::RefPtr<RealCoin>> others = m_coins;
    for (const pe::RefPtr<RealCoin>& other : others)
        other->relative(coin);
    coin->runAction(pe::FadeTo::create(kFadeSeconds, kDraggedOpacity));
    // Three pulses of 0.6 s each, ending at the normal scale.
    coin->runAction(pe::Repeat::create(pe::Sequence::create({pe::ScaleTo::create(kPulseStep, 0.95f, 0.97f),
                                                             pe::ScaleTo::create(kPulseStep, 1.05f, 1.03f),
                                                             pe::ScaleTo::create(kPulseStep, 1.0f, 1.0f)}),
                                       kPulseTimes));
    ThemeManager::getInstance()->playSFX("COIN_TOUCH");
    repowerCoins();
}

// A cell held only by a powered coin of the current preview also counts as free, because that coin
// goes when the preview moves on. Otherwise a preview would block the very cells it powers. A
// locked cell is refused even then.
bool Board_prototype::isFreeForPreview(const Cell* cell) const
{
    if (cell->isCanBePlace())
        return true;
    if (!m_previewCoin || cell->getLocked())
        return false;
    const auto* powered = dynamic_cast<const PowerCoin*>(cell->getPlacedCoin());
    return powered && powered->getMasterCoin() == m_previewCoin.get();
}

void Board_prototype::showPreview(RealCoin* coin, Cell* cell)
{
    // A finger moving within one cell calls this again and again; the preview there is kept rather
    // than rebuilt and faded in anew.
    if (m_previewCoin && m_previewCoin->getGridPos() == cell->getGridPos())
        return;
    // The new preview takes the cell first: a powered coin of the old one
    // there goes with the old preview and leaves the cell to the new.
    setPreviewCoin(createPreviewCoin(coin, cell));
}

void Board_prototype::fitDirections(RealCoin* coin) const
{
    if (auto* impl = dynamic_cast<RealCoin_impl*>(coin))
        impl->setBoardDirections(isHexBoard(), getUpRightDegrees());
}

RealCoin* Board_prototype::createPreviewCoin(RealCoin* coin, Cell* cell)
{
    RealCoin* preview = RealCoin::create(coin->getCoinData());
    if (!preview)
        return nullptr;
    fitDirections(preview);
    preview->setPreview(true);
    cell->setPlacedCoin(preview);
    return preview;
}

// Replaces the preview, or only clears it when given null. The old one is taken off its cell and
// its effects undone before the new one powers; its picture then fades for 0.1 s and removes
// itself, so both can be visible briefly.
void Board_prototype::setPreviewCoin(RealCoin* coin)
{
    // The local reference keeps the old preview alive once the member is cleared, which happens
    // first so that m_previewCoin no longer names a coin being taken apart.
    if (pe::RefPtr<RealCoin> old = m_previewCoin) {
        m_previewCoin = nullptr;
        old->setAttachedCell(nullptr);
        const std::vector<pe::RefPtr<RealCoin>> others = m_coins;
        for (const pe::RefPtr<RealCoin>& other : others)
            other->relative(old.get());
        // A force-turn coin the preview had reached again may also be reached
        // by a coin on the board: its lines come back.
        repowerCoins();
        old->runAction(
            pe::Sequence::create({pe::FadeOut::create(kFadeSeconds),
                                  pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
    }
    m_previewCoin = coin;
    if (!coin)
        return;
    addChild(coin, kPreviewZOrder);
    // The guide line moves from the held coin to the preview, so the lines start where the coin
    // would land.
    if (m_draggedCoin)
        m_draggedCoin->removeGuideLine();
    coin->addGuideLine();
    coin->addPoweringCoins();
}

// The counterpart of detachedCoin: the coin takes the cell, rejoins m_coins at the end and powers
// from its new place. Nothing happens when no coin is held.
void Board_prototype::attachDragCoin(Cell* cell)
{
    pe::RefPtr<RealCoin> coin = m_draggedCoin;
    if (!coin)
        return;
    if (coin->getOpacity() != 255)
        coin->runAction(pe::FadeTo::create(kFadeSeconds, 255));
    cell->setPlacedCoin(coin.get());
    m_coins.push_back(coin);
    reorderChild(coin.get(), kCoinZOrder);
    coin->addPoweringCoins();
    m_draggedCoin = nullptr;
    ThemeManager::getInstance()->playSFX("COIN_POPPING");
}

void Board_prototype::processHint()
{
    GameController* controller = GameController::getInstance();
    // The index must name an existing step. With 3 hints, 0 to 2 show a guide; at 3, or with hints
    // off, the index returns to 0 and the guide is taken away.
    if (controller->getHintActivated() && m_hintIndex >= 0 && m_hintIndex < static_cast<int>(m_hints.size())) {
        const GridData_& step = m_hints[static_cast<std::size_t>(m_hintIndex)];
        m_hintCoin = dynamic_cast<RealCoin*>(getChildByTag(step.value + m_coinTagBase));
        m_hintCell = dynamic_cast<Cell*>(getChildByTag(step.x + step.y * getWidth()));
        showHintGuide(m_hintCell, m_hintCoin);
        return;
    }
    m_hintIndex = 0;
    m_hintCoin = nullptr;
    m_hintCell = nullptr;
    removeHintGuide();
}

void Board_prototype::removeHintGuide()
{
    removeChildByTag(m_hintGuideTag);
    removeChildByTag(m_hintTargetTag);
    removeChildByTag(m_hintLinkTag);
}

pe::Node* Board_prototype::createHintLink(pe::Vec2 from, pe::Vec2 to) const
{
    pe::Node* link = pe::Node::create();
    link->setCascadeOpacityEnabled(true);
    const pe::Vec2 span = to - from;
    const float length = std::sqrt(span.x * span.x + span.y * span.y);
    // Uses the longer side of a cell, so the dots keep clear of coin and target whichever way the
    // link runs.
    const float clearance = kHintLinkClearance * std::max(m_cellSize.width, m_cellSize.height);
    const float free = length - 2.0f * clearance;
    // Coin and target are too close for a dot, so the link stays an empty node. Past this point
    // length is above zero, which the division below relies on.
    if (free <= 0.0f)
        return link;
    // For cells of 40 and a distance of 120, the clearance is 12.8 and 94.4 is free: 8 whole
    // spacings, so 9 dots with a gap of 11.8. Rounding down means dots never sit closer than the
    // spacing. A lone dot goes in the middle of the free stretch.
    const int dots = std::max(1, static_cast<int>(free / kHintLinkSpacing) + 1);
    const pe::Vec2 along = span * (1.0f / length);
    const std::string frame = ThemeManager::getInstance()->getString("Game", "HintLink");
    const float gap = dots > 1 ? free / static_cast<float>(dots - 1) : 0.0f;
    for (int k = 0; k < dots; ++k) {
        pe::Node* dot = createLinkDot(frame);
        dot->setAnchorPoint({0.5f, 0.5f});
        dot->setPosition(from + along * (clearance + gap * static_cast<float>(k) + (dots > 1 ? 0.0f : free / 2.0f)));
        dot->setCascadeOpacityEnabled(true);
        dot->setOpacity(kHintLinkDim);
        // Every dot's cycle lasts as long, so the wave keeps its shape.
        const float before = kHintLinkWaveStep * static_cast<float>(k);
        // The waits before and after add up to the same for each dot. With 9 dots, the first waits
        // 0 s and then 0.64 s, the last 0.64 s and then 0 s, and both repeat every 1.12 s.
        const float after = kHintLinkWaveStep * static_cast<float>(dots - 1 - k);
        dot->runAction(pe::RepeatForever::create(
            pe::Sequence::create({pe::DelayTime::create(before), pe::FadeTo::create(kHintLinkRise, 255),
                                  pe::FadeTo::create(kHintLinkFall, kHintLinkDim), pe::DelayTime::create(after)})));
        link->addChild(dot);
    }
    return link;
}

void Board_prototype::nextHint(bool forward)
{
    if (!GameController::getInstance()->getHintActivated())
        return;
    // The first step has none before it, so stepping back leaves its guide as it is.
    if (m_hintIndex == 0 && !forward)
        return;
    m_hintIndex += forward ? 1 : -1;
    m_hintCoin = nullptr;
    m_hintCell = nullptr;
    processHint();
}

// The guide spins on the coin for 0.5 s; then the target, hidden on the same spot until now,
// appears and travels to the cell in 0.3 s. After that both blink, the target pulses and the link
// is drawn. The positions are taken once at the start, so the guide does not follow a coin that
// moves later.
void Board_prototype::showHintGuide(Cell* cell, Coin* coin)
{
    removeHintGuide();
    // Hint steps naming a missing coin or cell show no guide.
    if (!cell || !coin)
        return;
    const std::string frame = ThemeManager::getInstance()->getString("Game", "HintGuide");
    pe::Node* guide = createHintNode(frame);
    pe::Node* target = createHintNode(frame);
    for (pe::Node* node : {guide, target}) {
        node->setScale(kHintScale);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(coin->getPosition());
        node->setCascadeOpacityEnabled(true);
    }
    guide->setOpacity(kHintOpacity);
    target->setOpacity(0);
    addChild(target, kHintZOrder, m_hintTargetTag);
    addChild(guide, kHintZOrder, m_hintGuideTag);
    const pe::Vec2 destination = cell->getPosition();
    const pe::Vec2 origin = coin->getPosition();
    guide->runAction(
        pe::Sequence::create({pe::RotateBy::create(kHintSpinSeconds, pe::Vec3{0.0f, 360.0f, 0.0f}),
                              pe::CallFunc::create([this, origin, destination] {
                                  // Looked up by tag when the step runs instead of captured as a
                                  // pointer, because removeHintGuide may have taken the node away
                                  // by then.
                                  pe::Node* travelling = getChildByTag(m_hintTargetTag);
                                  if (!travelling)
                                      return;
                                  travelling->setOpacity(kHintOpacity);
                                  travelling->runAction(pe::Sequence::create(
                                      {pe::MoveTo::create(kHintTravelSeconds, destination),
                                       pe::CallFunc::create([this, origin, destination] {
                                           for (int tag : {m_hintGuideTag, m_hintTargetTag}) {
                                               if (pe::Node* node = getChildByTag(tag))
                                                   node->runAction(blinkForever());
                                           }
                                           if (pe::Node* target = getChildByTag(m_hintTargetTag)) {
                                               // The pulse is relative to the scale the target has
                                               // now: from 2.0 up to 2.5 and back, 0.8 s in all.
                                               const float scale = target->getScaleX();
                                               target->runAction(pe::RepeatForever::create(pe::Sequence::create(
                                                   {pe::ScaleTo::create(kHintPulseSeconds, scale * kHintPulseGrowth),
                                                    pe::ScaleTo::create(kHintPulseSeconds, scale)})));
                                           }
                                           // Coin and target linked: the path the drag takes.
                                           removeChildByTag(m_hintLinkTag);
                                           addChild(createHintLink(origin, destination), kHintZOrder, m_hintLinkTag);
                                       })}));
                              })}));
}

// Returns a copy the caller may keep while the board changes. A held coin and the preview are not
// in it.
std::vector<pe::RefPtr<RealCoin>> Board_prototype::getCoinsOnBoard() const
{
    return m_coins;
}
