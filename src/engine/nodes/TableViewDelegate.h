#pragma once

namespace pe {

class TableView;
class TableViewCell;

// What a table view reports to its owner. Not owned by the table.
class TableViewDelegate {
public:
    // A touch began and ended on the cell without scrolling.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The content moved (a drag, or setContentOffset).
    virtual void tableViewDidScroll(TableView* /*table*/) {}

protected:
    ~TableViewDelegate() = default;
};

} // namespace pe
