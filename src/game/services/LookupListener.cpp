/*
 * Keeps one process-wide listener pointer and forwards each noted lookup to it, doing nothing
 * while it is null.
 */
#include "game/services/LookupListener.h"

namespace {

// Not owned: whoever installs a listener must uninstall it before destroying it, or the next note
// call uses a dangling pointer.
LookupListener* installed = nullptr;

} // namespace

LookupListener* LookupListener::current()
{
    return installed;
}

void LookupListener::install(LookupListener* listener)
{
    installed = listener;
}

void LookupListener::noteTheme(const std::string& section, const std::string& key, bool found)
{
    if (installed)
        installed->recordTheme(section, key, found);
}

void LookupListener::noteText(const std::string& key, bool found)
{
    if (installed)
        installed->recordText(key, found);
}

void LookupListener::noteThemeMiss(const std::string& section, const std::string& key)
{
    if (installed)
        installed->recordThemeMiss(section, key);
}
