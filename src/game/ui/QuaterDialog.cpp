/*
 * Forwards creation to QuaterDialog_impl, so callers need only the abstract class.
 */
#include "game/ui/QuaterDialog.h"

#include "game/ui/QuaterDialog_impl.h"

QuaterDialog* QuaterDialog::create()
{
    return QuaterDialog_impl::create();
}
