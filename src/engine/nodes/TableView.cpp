/*
 * Scrolls a column or row of cells inside a clipped view, keeping only the cells that overlap the
 * view in the container. reloadData asks the data source for the cell sizes and turns them into
 * running offsets, on which placement, scroll limits and hit tests all rest. Each scroll moves the
 * container, queues the cells that left the view and asks the data source for those that came in.
 * Touches either drag the content or, if they barely move, report a tapped cell to the delegate.
 * Creating a table loads no cells, so reloadData has to follow, and again after the data or
 * direction changes.
 */
#include "engine/nodes/TableView.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

#include <algorithm>

namespace pe {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    if (!dataSource) {
        pe::log("TableView: a table needs a data source");
        return nullptr;
    }
    return pe::makeAutoreleased(new TableView(), &TableView::initWithViewSize, dataSource, viewSize);
}

TableView::~TableView() = default;

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize)
{
    if (!ClippingNode::init()) {
        return false;
    }
    m_dataSource = dataSource;
    // Like a layer: the position places the lower-left corner of the view.
    setIgnoreAnchorPointForPosition(true);
    // The container carries the cells and is what scrolling moves; the table itself, with its
    // clipping rectangle, stays in place.
    m_container = Node::create();
    if (!m_container) {
        return false;
    }
    addChild(m_container);
    setViewSize(viewSize);

    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch->getLocation()); };
    m_listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch->getLocation()); };
    m_listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch->getLocation()); };
    m_listener->onTouchCancelled = [this](Touch*) { onTouchCancelled(); };
    return true;
}

void TableView::onEnter()
{
    ClippingNode::onEnter();
    if (!m_listener->isRegistered()) {
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(m_listener.get(), this);
    }
}

void TableView::onExit()
{
    if (m_listener->isRegistered()) {
        Director::getInstance()->getEventDispatcher().removeEventListener(m_listener.get());
    }
    // With the listener gone no end event can arrive, and a touch left marked as active would make
    // onTouchBegan refuse every later one.
    onTouchCancelled();
    ClippingNode::onExit();
}

// Only stores the direction: offsets and placed cells keep the old layout until reloadData.
void TableView::setDirection(Direction direction)
{
    m_direction = direction;
}

void TableView::setViewSize(const Size& size)
{
    setContentSize(size);
    setClippingRect(Rect(Vec2(), size));
}

// Builds running sums with one entry more than there are cells, so cell i spans m_offsets[i] to
// m_offsets[i + 1]. Rows 40, 60 and 50 high give 0, 40, 100, 150. Negative lengths count as 0,
// which keeps the offsets sorted for the binary searches in updateCellsInView.
void TableView::computeOffsets()
{
    const std::size_t count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    m_offsets.assign(count + 1, 0.0f);
    m_crossLength = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const Size size = m_dataSource->tableCellSizeForIndex(this, i);
        const bool horizontal = m_direction == Direction::Horizontal;
        m_offsets[i + 1] = m_offsets[i] + std::max(0.0f, horizontal ? size.width : size.height);
        m_crossLength = std::max(m_crossLength, horizontal ? size.height : size.width);
    }
    const float total = m_offsets.back();
    m_container->setContentSize(m_direction == Direction::Horizontal ? Size(total, m_crossLength)
                                                                     : Size(m_crossLength, total));
}

Size TableView::getContainerSize() const
{
    return m_container->getContentSize();
}

// A vertical table 150 high in a view of 100 scrolls from -50 (top row shown) to 0 (bottom row
// shown). If the rows are only 60 high, both limits are 40, which pins them to the top of the
// view; short horizontal content stays at 0, the left edge.
float TableView::getMinOffset() const
{
    const float total = m_offsets.empty() ? 0.0f : m_offsets.back();
    const Size view = getViewSize();
    return m_direction == Direction::Horizontal ? std::min(0.0f, view.width - total) : view.height - total;
}

float TableView::getMaxOffset() const
{
    const float total = m_offsets.empty() ? 0.0f : m_offsets.back();
    const Size view = getViewSize();
    return m_direction == Direction::Horizontal ? 0.0f : std::max(view.height - total, 0.0f);
}

Vec2 TableView::getContentOffset() const
{
    return m_container->getPosition();
}

// Clamps the offset to the scroll limits and drops any movement across the scrolling axis. The
// delegate is told last, when the cells already match the new position.
void TableView::setContentOffset(Vec2 offset)
{
    const float lo = getMinOffset();
    const float hi = std::max(lo, getMaxOffset());
    if (m_direction == Direction::Horizontal) {
        offset = Vec2(std::clamp(offset.x, lo, hi), 0.0f);
    } else {
        offset = Vec2(0.0f, std::clamp(offset.y, lo, hi));
    }
    m_container->setPosition(offset);
    updateCellsInView();
    if (m_delegate) {
        m_delegate->tableViewDidScroll(this);
    }
}

// Queues every used cell first, since their indices belong to the old offsets, then measures again
// before reading the limits that give the start position. The container is moved directly, so the
// delegate gets no scroll call.
void TableView::reloadData()
{
    while (!m_cellsUsed.empty()) {
        queueCell(m_cellsUsed.back());
    }
    computeOffsets();
    const float start = m_direction == Direction::Horizontal ? getMaxOffset() : getMinOffset();
    m_container->setPosition(m_direction == Direction::Horizontal ? Vec2(start, 0.0f) : Vec2(0.0f, start));
    updateCellsInView();
}

// Null means no cell is waiting, and the caller has to make one.
TableViewCell* TableView::dequeueCell()
{
    if (m_cellsFree.empty()) {
        return nullptr;
    }
    TableViewCell* cell = m_cellsFree.back().get();
    // Hand the queue's reference over to the caller's frame.
    cell->retain();
    cell->autorelease();
    m_cellsFree.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(std::size_t idx) const
{
    for (TableViewCell* cell : m_cellsUsed) {
        if (cell->getIdx() == static_cast<std::ptrdiff_t>(idx)) {
            return cell;
        }
    }
    return nullptr;
}

// The cell must be in m_cellsUsed, as the result of the find is erased unchecked. It joins the
// free queue before it leaves the container, so a reference to it remains when the parent lets go.
void TableView::queueCell(TableViewCell* cell)
{
    m_cellsUsed.erase(std::find(m_cellsUsed.begin(), m_cellsUsed.end(), cell));
    m_cellsFree.emplace_back(cell);
    cell->reset();
    // Kept whole (actions, listeners) for reuse.
    m_container->removeChild(cell, false);
}

void TableView::placeCell(TableViewCell* cell, std::size_t idx)
{
    cell->setIdx(static_cast<std::ptrdiff_t>(idx));
    cell->setAnchorPoint(Vec2());
    if (m_direction == Direction::Horizontal) {
        cell->setPosition(Vec2(m_offsets[idx], 0.0f));
    } else {
        // Index 0 at the top of the container.
        cell->setPosition(Vec2(0.0f, m_offsets.back() - m_offsets[idx + 1]));
    }
}

void TableView::updateCellsInView()
{
    const std::size_t count = getNumberOfCells();
    if (!m_dataSource || count == 0) {
        return;
    }
    // The shown stretch of the scrolling axis, measured like m_offsets.
    const Vec2 offset = getContentOffset();
    const Size view = getViewSize();
    float from = 0.0f;
    float to = 0.0f;
    if (m_direction == Direction::Horizontal) {
        from = -offset.x;
        to = from + view.width;
    } else {
        const float total = m_offsets.back();
        // The container's y axis points up while m_offsets counts down from the top, hence the
        // subtraction. With a total of 150, a view of 100 and offset -50, the stretch is 0 to 100.
        from = total - (view.height - offset.y);
        to = total + offset.y;
    }
    // Cells [first, last) overlap the stretch: the first that ends after
    // `from`, up to the first that starts at or after `to`.
    const auto starts = m_offsets.begin();
    // The search runs over the cells' ends, so its result is a cell index. For ends 40, 100, 150
    // and a stretch of 0 to 100, first is 0 and last is 2: the row starting at exactly 100 is left
    // out.
    const auto first = static_cast<std::size_t>(std::upper_bound(starts + 1, m_offsets.end(), from) - (starts + 1));
    const auto last =
        static_cast<std::size_t>(std::lower_bound(starts, starts + static_cast<std::ptrdiff_t>(count), to) - starts);

    // Walks backwards because queueCell erases from the list being walked. Leaving cells are
    // queued before new ones are requested, so the data source can reuse them in the same pass.
    for (std::size_t i = m_cellsUsed.size(); i-- > 0;) {
        const auto idx = static_cast<std::size_t>(m_cellsUsed[i]->getIdx());
        if (idx < first || idx >= last) {
            queueCell(m_cellsUsed[i]);
        }
    }
    for (std::size_t idx = first; idx < last; ++idx) {
        if (cellAtIndex(idx)) {
            continue;
        }
        TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
        if (!cell) {
            pe::log("TableView: the data source gave no cell for index %zu", idx);
            continue;
        }
        // A cell that still sits under another parent is detached first, without cleanup, so its
        // actions survive the move.
        if (cell->getParent() != m_container) {
            if (cell->getParent()) {
                cell->removeFromParentAndCleanup(false);
            }
            m_container->addChild(cell);
        }
        placeCell(cell, idx);
        m_cellsUsed.push_back(cell);
    }
}

// A hidden ancestor hides the table too, so the whole parent chain is checked.
bool TableView::isShownOnStage() const
{
    if (!isRunning()) {
        return false;
    }
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// The view is tested first, because a partly scrolled cell reaches past the clipped edge and must
// not be hit there. Each cell is then tested by its slot, the measured length times the widest
// cross size, not by its own content size.
TableViewCell* TableView::cellAtLocation(Vec2 location) const
{
    if (!Rect(Vec2(), getViewSize()).containsPoint(convertToNodeSpace(location))) {
        return nullptr;
    }
    for (TableViewCell* cell : m_cellsUsed) {
        const auto idx = static_cast<std::size_t>(cell->getIdx());
        const bool horizontal = m_direction == Direction::Horizontal;
        const float length = m_offsets[idx + 1] - m_offsets[idx];
        const Size size = horizontal ? Size(length, m_crossLength) : Size(m_crossLength, length);
        if (Rect(Vec2(), size).containsPoint(cell->convertToNodeSpace(location))) {
            return cell;
        }
    }
    return nullptr;
}

// Returning true claims the touch. While one is being followed, further ones are refused.
bool TableView::onTouchBegan(Vec2 location)
{
    if (m_touching || !isShownOnStage() || !Rect(Vec2(), getViewSize()).containsPoint(convertToNodeSpace(location))) {
        return false;
    }
    m_touching = true;
    m_dragging = false;
    m_touchStart = location;
    m_touchLast = location;
    return true;
}

void TableView::onTouchMoved(Vec2 location)
{
    if (!m_touching) {
        return;
    }
    // Until the finger leaves the slop radius the touch is still a tap and m_touchLast stays at
    // the start, so the first drag step covers the whole distance moved. Once dragging, coming
    // back does not make it a tap again.
    if (!m_dragging && location.distance(m_touchStart) <= kTapSlop) {
        return;
    }
    m_dragging = true;
    // Both points are converted before subtracting, so the content keeps up with the finger in a
    // scaled table: at scale 2, a move of 10 shifts the offset by 5.
    const Vec2 delta = convertToNodeSpace(location) - convertToNodeSpace(m_touchLast);
    m_touchLast = location;
    const Vec2 offset = getContentOffset();
    setContentOffset(m_direction == Direction::Horizontal ? Vec2(offset.x + delta.x, 0.0f)
                                                          : Vec2(0.0f, offset.y + delta.y));
}

void TableView::onTouchEnded(Vec2 location)
{
    if (!m_touching) {
        return;
    }
    // The outcome is saved and the flags are cleared before the delegate runs, so its handler
    // finds the table ready for a new touch.
    const bool tap = !m_dragging;
    m_touching = false;
    m_dragging = false;
    if (tap && m_delegate) {
        if (TableViewCell* cell = cellAtLocation(location)) {
            m_delegate->tableCellTouched(this, cell);
        }
    }
}

void TableView::onTouchCancelled()
{
    m_touching = false;
    m_dragging = false;
}

} // namespace pe
