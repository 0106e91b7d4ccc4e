/*
 * Connects the game to its web page in an Emscripten build and supplies trivial answers everywhere
 * else, so callers need no conditionals of their own. Visibility changes go from the browser's
 * callback straight to the router given to attach, while back keys wait in SDL's event queue. File
 * sets are requested through optional functions on the page's Module object.
 */
#include "engine/platform/BrowserPage.h"

#include "engine/platform/PlatformEvent.h"
#include "engine/platform/PlatformEventRouter.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace pe {

#ifdef __EMSCRIPTEN__

namespace {

// Borrowed, not owned: the router has to stay alive until detach. While this is null the
// visibility callback does nothing.
PlatformEventRouter* s_router = nullptr;

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    if (s_router)
        s_router->route(PlatformEvent::of(event->hidden ? PlatformEvent::Type::EnteredBackground
                                                        : PlatformEvent::Type::EnteredForeground));
    return EM_FALSE;
}

void pushBackKey(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
}

} // namespace

bool BrowserPage::canEndItself()
{
    return false;
}

void BrowserPage::attach(PlatformEventRouter& router)
{
    s_router = &router;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
}

void BrowserPage::detach()
{
    // The callback is unregistered before the pointer is cleared.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    s_router = nullptr;
}

// A page that does not define the hook yields 1, so every set counts as Here and the caller never
// waits.
BrowserPage::Files BrowserPage::fetchFiles(const std::string& name)
{
    // index.html: 1 here, 0 on its way, -1 not to be had.
    const int state =
        EM_ASM_INT({ return Module.pelmoraFetchFiles ? Module.pelmoraFetchFiles(UTF8ToString($0)) : 1; }, name.c_str());
    return state > 0 ? Files::Here : state == 0 ? Files::Fetching : Files::Unavailable;
}

void BrowserPage::keepForStart(const std::vector<std::string>& names)
{
    // The names cross into the script as one string with a newline after each, so "a" and "b"
    // arrive as two ended lines.
    std::string lines;
    for (const std::string& name : names)
        lines += name + "\n";
    EM_ASM(
        {
            if (Module.pelmoraKeepForStart)
                Module.pelmoraKeepForStart(UTF8ToString($0));
        },
        lines.c_str());
}

#else

bool BrowserPage::canEndItself()
{
    return true;
}

void BrowserPage::attach(PlatformEventRouter&)
{
}

void BrowserPage::detach()
{
}

BrowserPage::Files BrowserPage::fetchFiles(const std::string&)
{
    return Files::Here;
}

void BrowserPage::keepForStart(const std::vector<std::string>&)
{
}

#endif

} // namespace pe

#ifdef __EMSCRIPTEN__
// Called by the page when the browser's back button or gesture is used: a
// press and release of the back key, through the platform's event queue like
// any key, so the next frame handles it.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_back_key()
{
    pe::pushBackKey(SDL_KEYDOWN);
    pe::pushBackKey(SDL_KEYUP);
}
#endif
