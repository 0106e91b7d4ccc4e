/*
 * Keeps one unowned pointer to the installed shell, null until install sets it.
 */
#include "game/menus/ApplicationShell.h"

namespace {

ApplicationShell* installed = nullptr;

} // namespace

ApplicationShell* ApplicationShell::current()
{
    return installed;
}

void ApplicationShell::install(ApplicationShell* shell)
{
    installed = shell;
}
