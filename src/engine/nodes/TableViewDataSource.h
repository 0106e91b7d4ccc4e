#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>

namespace pe {

class TableView;
class TableViewCell;

// What a table view asks of its owner: how many cells, how large each is,
// and the cell for an index (a queued one from TableView::dequeueCell, or a
// new one). Not owned by the table.
class TableViewDataSource {
public:
    virtual Size tableCellSizeForIndex(TableView* table, std::size_t idx) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) = 0;
    virtual std::size_t numberOfCellsInTableView(TableView* table) = 0;

protected:
    ~TableViewDataSource() = default;
};

} // namespace pe
