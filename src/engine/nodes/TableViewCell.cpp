/*
 * Makes cells that start without an index and are autoreleased.
 */
#include "engine/nodes/TableViewCell.h"

#include "engine/base/Factory.h"

namespace pe {

TableViewCell* TableViewCell::create()
{
    return pe::makeAutoreleased(new TableViewCell(), &TableViewCell::init);
}

} // namespace pe
