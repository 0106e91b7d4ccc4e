#pragma once

#include "engine/base/Ref.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/TableViewCell.h"

#include <cstddef>
#include <vector>

namespace pe {

class EventListenerTouchOneByOne;
class TableViewDataSource;
class TableViewDelegate;

// A strip of cells that scrolls by touch, cut to its view size. Horizontal
// tables run from index 0 at the left; vertical ones from index 0 at the top.
// Only the cells in view exist as children; the others are asked for from
// the data source as they scroll in, and cells that scroll out are queued
// for reuse.
//
// As with layers, the position places the view's lower-left corner whatever
// the anchor point (which still pivots rotation and scale).
//
// The content offset is the position of the cell container in the view:
// (0, 0) shows the first cell at the left (horizontal); a vertical table
// starts with its first cell at the top.
class TableView : public ClippingNode {
public:
    enum class Direction {
        Horizontal,
        Vertical
    };

    // Movement in points after which a touch scrolls instead of tapping.
    static constexpr float kTapSlop = 8.0f;

    // Null without a data source. Call reloadData once the owner is ready.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

    void setDirection(Direction direction);
    Direction getDirection() const { return m_direction; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDelegate* getDelegate() const { return m_delegate; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }

    // Asks the data source again for everything; the offset goes back to
    // the start. Every shown cell is queued for reuse first.
    void reloadData();
    // A queued cell for the data source to fill, or null; autoreleased.
    TableViewCell* dequeueCell();
    // The shown cell of that index, or null.
    TableViewCell* cellAtIndex(std::size_t idx) const;
    std::size_t getNumberOfCells() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }

    // The size of all cells together.
    Size getContainerSize() const;
    // Clamped to the scrollable range.
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    // The smallest and largest offsets along the scrolling axis.
    float getMinOffset() const;
    float getMaxOffset() const;

    // The touch handling, also reachable for tests of the scrolling itself.
    // Locations in world (design) points. onTouchBegan claims touches that
    // start inside the view.
    bool onTouchBegan(Vec2 location);
    void onTouchMoved(Vec2 location);
    void onTouchEnded(Vec2 location);
    void onTouchCancelled();

    void onEnter() override;
    void onExit() override;

protected:
    TableView() = default;
    ~TableView() override;
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);

private:
    // Start of each cell along the scrolling axis, from the first cell's
    // edge; one more entry than cells (the total length).
    void computeOffsets();
    void updateCellsInView();
    void placeCell(TableViewCell* cell, std::size_t idx);
    void queueCell(TableViewCell* cell);
    TableViewCell* cellAtLocation(Vec2 location) const;
    bool isShownOnStage() const;

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    Direction m_direction = Direction::Horizontal;
    Node* m_container = nullptr; // child
    std::vector<float> m_offsets;
    float m_crossLength = 0.0f;
    std::vector<TableViewCell*> m_cellsUsed; // children of the container
    std::vector<RefPtr<TableViewCell>> m_cellsFree;

    RefPtr<EventListenerTouchOneByOne> m_listener;
    bool m_touching = false;
    bool m_dragging = false;
    Vec2 m_touchStart;
    Vec2 m_touchLast;
};

} // namespace pe
