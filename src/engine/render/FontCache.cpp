/*
 * Opens SDL_ttf fonts on demand and lends out pointers that the cache still owns. font() moves a
 * match to the front of the list, or opens the file, sets it up and closes the font at the back
 * when there are too many. A pointer is therefore good only until a later call or clear() closes
 * its font.
 */
#include "engine/render/FontCache.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>

namespace pe {

FontCache& FontCache::getInstance()
{
    static FontCache cache;
    return cache;
}

FontCache::FontCache()
{
    m_ready = TTF_Init() == 0;
    if (!m_ready)
        pe::log("Font: SDL_ttf could not start: %s", TTF_GetError());
}

FontCache::~FontCache()
{
    // Fonts have to be closed while SDL_ttf is still running.
    clear();
    if (m_ready)
        TTF_Quit();
}

void FontCache::clear()
{
    for (Entry& entry : m_fonts)
        TTF_CloseFont(entry.font);
    m_fonts.clear();
}

TTF_Font* FontCache::font(const std::string& file, int faceIndex, int pixelSize, int outlinePixels)
{
    if (!m_ready || file.empty() || pixelSize <= 0)
        return nullptr;
    for (auto it = m_fonts.begin(); it != m_fonts.end(); ++it) {
        if (it->file == file && it->faceIndex == faceIndex && it->pixelSize == pixelSize
            && it->outlinePixels == outlinePixels) {
            // Relinks the entry without copying it, so the iterator stays valid.
            m_fonts.splice(m_fonts.begin(), m_fonts, it);
            return it->font;
        }
    }
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), pixelSize, faceIndex);
    if (!font) {
        pe::log("Font: cannot open \"%s\" at %d px: %s", file.c_str(), pixelSize, TTF_GetError());
        return nullptr;
    }
    // Hinting moves outlines to the pixel grid and makes an outline font's
    // glyphs sit differently from the plain font's; light hinting keeps both aligned.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outlinePixels > 0)
        TTF_SetFontOutline(font, outlinePixels);
    m_fonts.push_front({file, faceIndex, pixelSize, outlinePixels, font});
    // The new font is in front, so the one closed here is never the one returned.
    if (m_fonts.size() > kMaxOpenFonts) {
        TTF_CloseFont(m_fonts.back().font);
        m_fonts.pop_back();
    }
    return font;
}

} // namespace pe
