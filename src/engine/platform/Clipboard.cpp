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

} // namespace pe
