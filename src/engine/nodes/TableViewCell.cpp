/*
 * Creates autoreleased table cells that start without an index, or null when init fails.
 */
#include "engine/nodes/TableViewCell.h"

namespace pe {

TableViewCell* TableViewCell::create()
{
    auto* cell = new TableViewCell();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

} // namespace pe
