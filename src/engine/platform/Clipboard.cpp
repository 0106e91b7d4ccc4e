/*
 * Wraps SDL's clipboard and remembers the last text set, which reads fall back on when SDL has
 * none to give.
 */
#include "engine/platform/Clipboard.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace pe {

namespace {

std::string& kept()
{
    static std::string text;
    return text;
}

} // namespace

bool Clipboard::setText(const std::string& text)
{
    // Stored before SDL is asked, so it stays readable after a refusal.
    kept() = text;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log("Clipboard: the text was not put on the clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Clipboard::lastText()
{
    return kept();
}

std::string Clipboard::text()
{
    // Without a video device (headless) SDL has no clipboard to ask.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE)
        return kept();
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocated this buffer, so SDL_free releases it, once copied.
    SDL_free(text);
    return result.empty() ? kept() : result;
}

} // namespace pe
