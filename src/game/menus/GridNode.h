#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/ui/ExtensionNode.h"

#include <vector>

// A paged grid: holds all items of all pages and shows one page at a time,
// in reading order, cells `cell size` apart. Only the shown page's items are
// children of the grid.
class GridNode : public ExtensionNode {
public:
    static GridNode* create();
    // A grid of (columns, rows) cells per page holding the items (each held);
    // it shows no page until setPageIndex.
    static GridNode* create(const pe::Size& gridSize, const pe::Size& cellSize, const std::vector<pe::Node*>& items);

    virtual pe::Size getGridSize() const { return m_gridSize; }
    virtual void setGridSize(const pe::Size& size) { m_gridSize = size; }
    virtual pe::Size getCellSize() const { return m_cellSize; }
    virtual void setCellSize(const pe::Size& size) { m_cellSize = size; }
    virtual int getMaxPages() const { return m_maxPages; }
    virtual int getPageIndex() const { return m_pageIndex; }

    // Shrinks the shown items away and grows the page's items in; an index
    // outside 0 .. pages - 1 is ignored.
    void setPageIndex(int index);
    // Pages, content size and cell centres from the grid size, cell size and
    // the item count.
    void setup();

    int getItemsPerPage() const { return m_itemsPerPage; }
    const std::vector<pe::RefPtr<pe::Node>>& getItems() const { return m_items; }
    // Centre of the cell at (column, row) of a page, row 0 at the top.
    pe::Vec2 cellCentre(int column, int row) const;

    // Seconds the old page's items take to shrink away, and the new page's to grow in.
    static constexpr float kShrinkTime = 0.2f;
    static constexpr float kGrowTime = 0.3f;

protected:
    GridNode() = default;

private:
    pe::Size m_gridSize;
    pe::Size m_cellSize;
    int m_maxPages = 0;
    int m_pageIndex = 0;
    std::vector<pe::RefPtr<pe::Node>> m_items;
    float m_firstCellX = 0.0f;
    float m_firstCellY = 0.0f;
    float m_lastCellX = 0.0f;
    int m_itemsPerPage = 0;
};
