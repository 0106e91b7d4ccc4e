/*
 * Lays items out in pages of cells and animates the change from one page to another. create stores
 * the sizes and items first and then calls setup, which derives the page count and cell positions
 * that setPageIndex relies on. The grid keeps references to its items, so those off the shown page
 * survive removal from the child list.
 */
#include "game/menus/GridNode.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"

#include <algorithm>

namespace {

// Margins around the cells, in points: 5 on each side, 25 above and below.
constexpr float kSideMargin = 5.0f;
constexpr float kWidthMargin = 10.0f;
constexpr float kHeightMargin = 50.0f;
constexpr float kTopMargin = 25.0f;

} // namespace

GridNode* GridNode::create()
{
    return pe::makeAutoreleased(new GridNode(), &GridNode::init);
}

GridNode* GridNode::create(const pe::Size& gridSize, const pe::Size& cellSize, const std::vector<pe::Node*>& items)
{
    GridNode* grid = create();
    if (!grid)
        return nullptr;
    grid->setGridSize(gridSize);
    grid->setCellSize(cellSize);
    for (pe::Node* item : items) {
        if (item)
            grid->m_items.emplace_back(item);
    }
    // Must come after the sizes and items are set, as its results are computed from them and do
    // not follow later changes by themselves.
    grid->setup();
    return grid;
}

void GridNode::setup()
{
    const int columns = static_cast<int>(m_gridSize.width);
    const int rows = static_cast<int>(m_gridSize.height);
    m_itemsPerPage = columns * rows;
    const int count = static_cast<int>(m_items.size());
    // Rounds up for a partly filled last page: 45 items at 20 per page give 2 + 1 = 3 pages. No
    // cells means no pages.
    m_maxPages = m_itemsPerPage > 0 ? count / m_itemsPerPage + (count % m_itemsPerPage != 0 ? 1 : 0) : 0;
    setContentSize(
        {m_gridSize.width * m_cellSize.width + kWidthMargin, m_gridSize.height * m_cellSize.height + kHeightMargin});
    m_firstCellX = m_cellSize.width * 0.5f + kSideMargin;
    m_firstCellY = m_gridSize.height * m_cellSize.height + kTopMargin - m_cellSize.height * 0.5f;
    // Four columns of 70 points put the first centre at 40 and the last at 40 + 280 - 70 = 250.
    m_lastCellX = m_firstCellX + m_gridSize.width * m_cellSize.width - m_cellSize.width;
}

pe::Vec2 GridNode::cellCentre(int column, int row) const
{
    return {m_firstCellX + static_cast<float>(column) * m_cellSize.width,
            m_firstCellY - static_cast<float>(row) * m_cellSize.height};
}

void GridNode::setPageIndex(int index)
{
    if (index < 0 || index >= m_maxPages)
        return;

    // Copied: removal at the end of each shrink changes the child list.
    const std::vector<pe::Node*> shown = getChildren();
    for (pe::Node* child : shown) {
        child->stopAllActions();
        child->runAction(
            pe::Sequence::create({pe::ScaleTo::create(kShrinkTime, 0.0f),
                                  pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
    }

    const std::size_t first = static_cast<std::size_t>(index) * static_cast<std::size_t>(m_itemsPerPage);
    const std::size_t end = std::min(first + static_cast<std::size_t>(m_itemsPerPage), m_items.size());
    float x = m_firstCellX;
    float y = m_firstCellY;
    for (std::size_t i = first; i < end; ++i) {
        pe::Node* item = m_items[i].get();
        // Cancels the shrink started above if the item was already shown; otherwise its final step
        // would remove the item from the new page.
        item->stopAllActions();
        item->setPosition(x, y);
        item->setScale(0.0f);
        // An item still shrinking away from this grid stays a child.
        if (item->getParent() != this)
            addChild(item);
        item->runAction(pe::ScaleTo::create(kGrowTime, 1.0f));
        x += m_cellSize.width;
        // With those four columns x steps from 250 to 320, passes the last centre and wraps to the
        // next row down.
        if (x > m_lastCellX) {
            x = m_firstCellX;
            y -= m_cellSize.height;
        }
    }
    m_pageIndex = index;
}
