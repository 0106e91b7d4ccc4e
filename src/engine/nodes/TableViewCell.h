#pragma once

#include "engine/scene/Node.h"

#include <cstddef>

namespace pe {

// One cell of a table view. The table gives each cell its index while the
// cell is shown; a cell scrolled out of view waits in the table's queue for
// reuse (TableView::dequeueCell) and has no index.
class TableViewCell : public Node {
public:
    static constexpr std::ptrdiff_t kNoIndex = -1;

    static TableViewCell* create();

    std::ptrdiff_t getIdx() const { return m_idx; }
    void setIdx(std::ptrdiff_t idx) { m_idx = idx; }
    // Forgets the index (the cell is queued for reuse).
    void reset() { m_idx = kNoIndex; }

protected:
    TableViewCell() = default;

private:
    std::ptrdiff_t m_idx = kNoIndex;
};

} // namespace pe
