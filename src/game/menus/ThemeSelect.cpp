/*
 * Returns the concrete theme select, so callers depend on the abstract class alone.
 */
#include "game/menus/ThemeSelect.h"

#include "game/menus/ThemeSelect_impl.h"

ThemeSelect* ThemeSelect::create()
{
    return ThemeSelect_impl::create();
}
