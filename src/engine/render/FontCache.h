#pragma once

#include <cstddef>
#include <list>
#include <string>

struct _TTF_Font;

namespace pe {

// Open SDL_ttf fonts by file, face, pixel size and outline width. Fonts are
// only used while a label rasterises, so the cache may close any of them
// between rasterisations; it keeps the most recently used kMaxOpenFonts.
class FontCache {
public:
    static FontCache& getInstance();

    // The font, opened on first use; null (and one log line) when the file
    // cannot be opened at that size.
    _TTF_Font* font(const std::string& file, int faceIndex, int pixelSize, int outlinePixels);

    std::size_t size() const { return m_fonts.size(); }
    void clear();

    static constexpr std::size_t kMaxOpenFonts = 48;

private:
    FontCache();
    ~FontCache();

    struct Entry {
        std::string file;
        int faceIndex = 0;
        int pixelSize = 0;
        int outlinePixels = 0;
        _TTF_Font* font = nullptr;
    };

    bool m_ready = false;
    // Most recently used first.
    std::list<Entry> m_fonts;
};

} // namespace pe
