#include "engine/render/LabelRasterizer.h"

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontResolver.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace pe {

namespace {

std::uint64_t s_rasterizations = 0;

// Text layout works in whole pixels; a font is never smaller than this.
constexpr int kMinPixelSize = 1;

struct Codepoint {
    std::uint32_t value = 0;
    std::size_t offset = 0;
};

std::vector<Codepoint> decode(std::string_view text)
{
    std::vector<Codepoint> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back({c, i});
        i += std::size_t(length);
    }
    return out;
}

bool isThai(std::uint32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
// Marks drawn over or under the letter before them, and Thai's following vowels.
bool attachesToPrevious(std::uint32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E33 && c <= 0x0E3A) || (c >= 0x0E45 && c <= 0x0E4E)
           || c == 0x200D;
}
bool isThaiLeadingVowel(std::uint32_t c) { return c >= 0x0E40 && c <= 0x0E44; }

struct Script {
    const char* tag;
    TTF_Direction direction;
};

// The script of the first letter that has one, so HarfBuzz applies the right
// shaping rules (Thai marks stacking over their consonants).
Script scriptOf(const std::vector<Codepoint>& codepoints)
{
    for (const Codepoint& cp : codepoints) {
        const std::uint32_t c = cp.value;
        if (isThai(c)) return {"Thai", TTF_DIRECTION_LTR};
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F)) return {"Latn", TTF_DIRECTION_LTR};
        if (c >= 0x0370 && c <= 0x03FF) return {"Grek", TTF_DIRECTION_LTR};
        if (c >= 0x0400 && c <= 0x04FF) return {"Cyrl", TTF_DIRECTION_LTR};
        if (c >= 0x0590 && c <= 0x05FF) return {"Hebr", TTF_DIRECTION_RTL};
        if (c >= 0x0600 && c <= 0x06FF) return {"Arab", TTF_DIRECTION_RTL};
    }
    return {"Latn", TTF_DIRECTION_LTR};
}

int lineWidth(TTF_Font* font, std::string_view text)
{
    if (text.empty()) return 0;
    const std::string copy(text);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string_view trimTrailingSpaces(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A coverage mask the size of the label's content box.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    Mask(int w, int h) : width(w), height(h), alpha(std::size_t(w) * std::size_t(h), 0.0f) {}

    // Adds a rendered line (ARGB8888, coverage in alpha) with its top-left at (x, y).
    void add(SDL_Surface* surface, int x, int y)
    {
        if (!surface) return;
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return;
        SDL_LockSurface(argb);
        for (int row = 0; row < argb->h; ++row) {
            const int ty = y + row;
            if (ty < 0 || ty >= height) continue;
            const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels)
                                                                    + std::size_t(row) * std::size_t(argb->pitch));
            for (int col = 0; col < argb->w; ++col) {
                const int tx = x + col;
                if (tx < 0 || tx >= width) continue;
                float& a = alpha[std::size_t(ty) * std::size_t(width) + std::size_t(tx)];
                a = std::min(1.0f, a + float(src[col] >> 24) / 255.0f);
            }
        }
        SDL_UnlockSurface(argb);
        if (argb != surface) SDL_FreeSurface(argb);
    }
};

// Separable box blur, run twice: close enough to a Gaussian for a text shadow.
void blur(std::vector<float>& values, int width, int height, int radius)
{
    if (radius <= 0) return;
    std::vector<float> tmp(values.size());
    const float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < height; ++y) {
            float sum = 0.0f;
            for (int x = -radius; x <= radius; ++x)
                if (x >= 0 && x < width) sum += values[std::size_t(y * width + x)];
            for (int x = 0; x < width; ++x) {
                tmp[std::size_t(y * width + x)] = sum * norm;
                const int out = x - radius;
                const int in = x + radius + 1;
                if (out >= 0) sum -= values[std::size_t(y * width + out)];
                if (in < width) sum += values[std::size_t(y * width + in)];
            }
        }
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int y = -radius; y <= radius; ++y)
                if (y >= 0 && y < height) sum += tmp[std::size_t(y * width + x)];
            for (int y = 0; y < height; ++y) {
                values[std::size_t(y * width + x)] = sum * norm;
                const int out = y - radius;
                const int in = y + radius + 1;
                if (out >= 0) sum -= tmp[std::size_t(out * width + x)];
                if (in < height) sum += tmp[std::size_t(in * width + x)];
            }
        }
    }
}

// Premultiplied RGBA accumulation; layers are laid over it back to front.
struct Canvas {
    int width;
    int height;
    std::vector<float> rgba;

    Canvas(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0.0f) {}

    void over(const std::vector<float>& mask, int maskWidth, int maskHeight, int x, int y, Color4B color)
    {
        const float cr = color.r / 255.0f;
        const float cg = color.g / 255.0f;
        const float cb = color.b / 255.0f;
        const float ca = color.a / 255.0f;
        for (int row = 0; row < maskHeight; ++row) {
            const int ty = y + row;
            if (ty < 0 || ty >= height) continue;
            for (int col = 0; col < maskWidth; ++col) {
                const int tx = x + col;
                if (tx < 0 || tx >= width) continue;
                const float a = mask[std::size_t(row * maskWidth + col)] * ca;
                if (a <= 0.0f) continue;
                float* p = &rgba[(std::size_t(ty) * std::size_t(width) + std::size_t(tx)) * 4];
                const float keep = 1.0f - a;
                p[0] = cr * a + p[0] * keep;
                p[1] = cg * a + p[1] * keep;
                p[2] = cb * a + p[2] * keep;
                p[3] = a + p[3] * keep;
            }
        }
    }

    Image toImage() const
    {
        Image image(width, height);
        std::uint8_t* out = image.data();
        for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
            const float a = rgba[i * 4 + 3];
            if (a <= 0.0f) continue;
            for (int c = 0; c < 3; ++c)
                out[i * 4 + std::size_t(c)] = std::uint8_t(std::lround(std::clamp(rgba[i * 4 + std::size_t(c)] / a, 0.0f, 1.0f) * 255.0f));
            out[i * 4 + 3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
        return image;
    }
};

} // namespace

std::uint64_t LabelRasterizer::rasterizationCount() { return s_rasterizations; }

std::vector<std::pair<std::size_t, std::size_t>> LabelRasterizer::breakLines(TTF_Font* font, std::string_view text,
                                                                             int wrapWidth)
{
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);

        if (wrapWidth <= 0 || !font || lineWidth(font, paragraph) <= wrapWidth) {
            lines.emplace_back(paragraphStart, paragraphEnd);
        } else {
            const std::vector<Codepoint> cps = decode(paragraph);
            // Offsets (within the paragraph) where a line may end: after a
            // space, or between two Thai syllables.
            std::vector<std::size_t> breaks;
            // Offsets between two clusters, for words wider than a line.
            std::vector<std::size_t> clusters;
            for (std::size_t k = 1; k < cps.size(); ++k) {
                const std::uint32_t prev = cps[k - 1].value;
                const std::uint32_t c = cps[k].value;
                if (attachesToPrevious(c) || isThaiLeadingVowel(prev)) continue;
                clusters.push_back(cps[k].offset);
                if (prev == ' ' || prev == '\t' || (isThai(prev) && isThai(c))) breaks.push_back(cps[k].offset);
            }
            std::size_t start = 0;
            while (start < paragraph.size()) {
                auto fits = [&](std::size_t end) {
                    return lineWidth(font, trimTrailingSpaces(paragraph.substr(start, end - start))) <= wrapWidth;
                };
                if (fits(paragraph.size())) {
                    lines.emplace_back(paragraphStart + start, paragraphEnd);
                    break;
                }
                std::size_t end = 0;
                for (std::size_t b : breaks)
                    if (b > start && fits(b)) end = b;
                if (end == 0) {
                    // No break point fits: cut the word at the last cluster that does, at least one cluster.
                    for (std::size_t c : clusters) {
                        if (c <= start) continue;
                        if (end == 0 || fits(c)) end = c;
                        if (!fits(c)) break;
                    }
                    if (end == 0) end = paragraph.size();
                }
                const std::string_view line = trimTrailingSpaces(paragraph.substr(start, end - start));
                lines.emplace_back(paragraphStart + start, paragraphStart + start + line.size());
                start = end;
                while (start < paragraph.size() && paragraph[start] == ' ') ++start;
            }
        }
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

namespace {

// Where every line of a text goes, in pixels; what measuring and drawing share.
struct Layout {
    TTF_Font* fill = nullptr;
    // Null without an outline.
    TTF_Font* stroke = nullptr;
    int outline = 0;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::vector<int> lineWidths;
    int lineSkip = 0;
    int blockHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    Size contentSize;
};

Layout layOut(std::string_view text, const LabelStyle& style, float scale)
{
    Layout layout;
    layout.contentSize = style.dimensions;
    if (text.empty()) return layout;
    const int pixelSize = std::max(kMinPixelSize, int(std::lround(style.fontSize * scale)));
    layout.outline = style.hasOutline() ? std::max(1, int(std::lround(float(style.outlineWidth) * scale))) : 0;
    const FontResolver::Resolution font = FontResolver::getInstance().resolve(style.fontName, text);
    layout.fill = FontCache::getInstance().font(font.file, font.faceIndex, pixelSize, 0);
    if (!layout.fill) return layout;
    if (layout.outline > 0)
        layout.stroke = FontCache::getInstance().font(font.file, font.faceIndex, pixelSize, layout.outline);
    // The outline font may have pushed the fill font out of the cache.
    layout.fill = FontCache::getInstance().font(font.file, font.faceIndex, pixelSize, 0);
    if (!layout.fill) return layout;

    const Script script = scriptOf(decode(text));
    for (TTF_Font* f : {layout.fill, layout.stroke}) {
        if (!f) continue;
        TTF_SetFontScriptName(f, script.tag);
        TTF_SetFontDirection(f, script.direction);
    }

    const int outline = layout.outline;
    const int boxWidth = int(std::lround(style.dimensions.width * scale));
    const int boxHeight = int(std::lround(style.dimensions.height * scale));
    const int wrapWidth = boxWidth > 0 ? std::max(1, boxWidth - 2 * outline) : 0;
    layout.lines = LabelRasterizer::breakLines(layout.fill, text, wrapWidth);

    int widest = 0;
    for (const auto& [begin, end] : layout.lines) {
        layout.lineWidths.push_back(lineWidth(layout.fill, text.substr(begin, end - begin)));
        widest = std::max(widest, layout.lineWidths.back());
    }
    layout.lineSkip = TTF_FontLineSkip(layout.fill);
    const int blockWidth = layout.lines.empty() ? 0 : widest + 2 * outline;
    layout.blockHeight =
        layout.lines.empty() ? 0 : int(layout.lines.size() - 1) * layout.lineSkip + TTF_FontHeight(layout.fill) + 2 * outline;
    layout.contentWidth = boxWidth > 0 ? boxWidth : blockWidth;
    layout.contentHeight = boxHeight > 0 ? boxHeight : layout.blockHeight;
    layout.contentSize = Size(boxWidth > 0 ? style.dimensions.width : float(blockWidth) / scale,
                              boxHeight > 0 ? style.dimensions.height : float(layout.blockHeight) / scale);
    return layout;
}

} // namespace

Size LabelRasterizer::measure(std::string_view text, const LabelStyle& style, float scale)
{
    return layOut(text, style, scale > 0.0f ? scale : 1.0f).contentSize;
}

LabelRasterizer::Result LabelRasterizer::rasterize(std::string_view text, const LabelStyle& style, float scale)
{
    ++s_rasterizations;
    if (scale <= 0.0f) scale = 1.0f;
    const Layout layout = layOut(text, style, scale);
    Result result;
    result.contentSize = layout.contentSize;
    const int contentWidth = layout.contentWidth;
    const int contentHeight = layout.contentHeight;
    const int outline = layout.outline;
    if (!layout.fill || contentWidth <= 0 || contentHeight <= 0 || layout.lines.empty()) return result;

    Mask fillMask(contentWidth, contentHeight);
    Mask strokeMask(contentWidth, contentHeight);
    const int top = style.vAlignment == TextVAlignment::TOP      ? 0
                    : style.vAlignment == TextVAlignment::CENTER ? (contentHeight - layout.blockHeight) / 2
                                                                 : contentHeight - layout.blockHeight;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto [begin, end] = layout.lines[i];
        const std::string line(text.substr(begin, end - begin));
        if (line.empty()) continue;
        const int lineBox = layout.lineWidths[i] + 2 * outline;
        const int x = style.hAlignment == TextHAlignment::LEFT     ? 0
                      : style.hAlignment == TextHAlignment::CENTER ? (contentWidth - lineBox) / 2
                                                                   : contentWidth - lineBox;
        const int y = top + int(i) * layout.lineSkip;
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(layout.fill, line.c_str(), white)) {
            fillMask.add(surface, x + outline, y + outline);
            SDL_FreeSurface(surface);
        }
        if (layout.stroke) {
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(layout.stroke, line.c_str(), white)) {
                strokeMask.add(surface, x, y);
                SDL_FreeSurface(surface);
            }
        }
    }

    // The shadow extends the picture beyond the content box; the box itself stays the label's size.
    const bool shadow = style.hasShadow();
    const int dx = shadow ? int(std::lround(style.shadowOffset.width * scale)) : 0;
    const int dy = shadow ? int(std::lround(-style.shadowOffset.height * scale)) : 0;
    const int radius = shadow ? std::max(0, int(std::lround(float(style.shadowBlurRadius) * scale))) : 0;
    const int left = shadow ? std::max(0, radius - dx) : 0;
    const int right = shadow ? std::max(0, radius + dx) : 0;
    const int above = shadow ? std::max(0, radius - dy) : 0;
    const int below = shadow ? std::max(0, radius + dy) : 0;

    Canvas canvas(contentWidth + left + right, contentHeight + above + below);
    if (shadow) {
        // The silhouette of outline and fill, grown by the blur radius on every side before blurring.
        const int w = contentWidth + 2 * radius;
        const int h = contentHeight + 2 * radius;
        std::vector<float> silhouette(std::size_t(w) * std::size_t(h), 0.0f);
        for (int y = 0; y < contentHeight; ++y)
            for (int x = 0; x < contentWidth; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(contentWidth) + std::size_t(x);
                silhouette[std::size_t(y + radius) * std::size_t(w) + std::size_t(x + radius)] =
                    std::max(fillMask.alpha[i], strokeMask.alpha[i]);
            }
        blur(silhouette, w, h, radius);
        canvas.over(silhouette, w, h, left + dx - radius, above + dy - radius, style.shadowColor);
    }
    if (layout.stroke) canvas.over(strokeMask.alpha, contentWidth, contentHeight, left, above, style.outlineColor);
    canvas.over(fillMask.alpha, contentWidth, contentHeight, left, above, style.textColor);

    result.image = canvas.toImage();
    result.imageRect = Rect(-float(left) / scale, -float(below) / scale, float(canvas.width) / scale,
                            float(canvas.height) / scale);
    return result;
}

} // namespace pe
