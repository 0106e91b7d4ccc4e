/*
 * Turns a text and a label style into a picture, or just into its size. Both measure and rasterize
 * go through layOut, which resolves the font, breaks the text into lines and computes the box, so
 * the two agree on the size. rasterize then collects the lines in coverage masks for fill and
 * outline, and lays shadow, outline and fill over a canvas in that order. Layout works in whole
 * pixels; results go back to points by dividing by the scale.
 */
#include "engine/render/LabelRasterizer.h"

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontResolver.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace pe {

namespace {

// Goes up with each rasterize call, including those that end without a picture; measuring does not
// touch it.
std::uint64_t s_rasterizations = 0;

// Limits, in pixels, that keep a theme's absurd number from asking for a
// picture larger than memory: the glyph size, the outline and blur, the
// shadow offset and a fixed box's side.
constexpr int kMaxFontPixels = 1024;
constexpr int kMaxEffectPixels = 64;
constexpr int kMaxShadowOffsetPixels = 256;
constexpr int kMaxBoxPixels = 4096;

// Zero, negative, infinite and not-a-number scales become 1, because the scale is used as a
// divisor throughout.
float usableScale(float scale)
{
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

// A fixed box side in points, within the pixel limit; 0 when not a positive number.
float boxPoints(float points, float scale)
{
    // Written as a negated comparison so that not-a-number, for which comparisons are false, is
    // caught as well.
    if (!(points > 0.0f) || !std::isfinite(points))
        return 0.0f;
    // The limit is in pixels, so it shrinks in points as the scale grows: at scale 2 a side stops
    // at 2048 points.
    return std::min(points, float(kMaxBoxPixels) / scale);
}

// points * scale rounded to whole pixels within [low, high]; not-a-number gives low.
int toPixels(float points, float scale, int low, int high)
{
    const double pixels = double(points) * double(scale);
    if (!std::isfinite(pixels))
        return pixels > 0 ? high : low;
    // The clamp comes before the conversion, since converting a double outside the range of int is
    // undefined.
    return int(std::clamp(std::round(pixels), double(low), double(high)));
}

// The offset is the byte position in the decoded text, so a break found between codepoints can be
// used directly to cut the string.
struct Codepoint {
    std::uint32_t value = 0;
    std::size_t offset = 0;
};

// Keeps an entry for bytes that cannot start a sequence, each as a codepoint of its own, so the
// offsets span the whole text. A sequence cut off by the end of the text is built from the bytes
// that are there.
std::vector<Codepoint> decode(std::string_view text)
{
    std::vector<Codepoint> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 1;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back({c, i});
        i += std::size_t(length);
    }
    return out;
}

bool isThai(std::uint32_t c)
{
    return c >= 0x0E00 && c <= 0x0E7F;
}
// Marks drawn over or under the letter before them, and Thai's following vowels.
bool attachesToPrevious(std::uint32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E33 && c <= 0x0E3A) || (c >= 0x0E45 && c <= 0x0E4E)
           || c == 0x200D;
}
// These vowels are written before the consonant they belong to, so breakLines refuses a cut right
// after one.
bool isThaiLeadingVowel(std::uint32_t c)
{
    return c >= 0x0E40 && c <= 0x0E44;
}
// Kana, ideographs, their punctuation and full-width forms: Japanese may
// break between any two of them, having no spaces.
bool isCjk(std::uint32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
           || (c >= 0xFF00 && c <= 0xFFEF);
}
// Japanese line-breaking rules (kinsoku): closing marks, small kana and the
// long-vowel mark never begin a line; opening brackets never end one.
bool cannotStartLine(std::uint32_t c)
{
    static constexpr std::uint32_t kNoStart[] = {
        0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x30FC, 0x300D, 0x300F,
        0xFF09, 0x3011, 0x3015, 0x3009, 0x300B, 0x3005, 0x309D, 0x309E, 0x30FD, 0x30FE, 0x301C, 0x3041,
        0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5,
        0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
    for (std::uint32_t n : kNoStart)
        if (c == n)
            return true;
    return false;
}
bool cannotEndLine(std::uint32_t c)
{
    return c == 0x300C || c == 0x300E || c == 0xFF08 || c == 0x3010 || c == 0x3014 || c == 0x3008 || c == 0x300A;
}

struct Script {
    const char* tag;
    TTF_Direction direction;
};

// The script of the first letter that has one, so HarfBuzz applies the right
// shaping rules (Thai marks stacking over their consonants).
Script scriptOf(const std::vector<Codepoint>& codepoints)
{
    // Digits, spaces and punctuation are passed over, so "12" followed by Thai letters gives Thai.
    // The first match decides for the whole text, direction included; Japanese characters match no
    // range, so purely Japanese text gets the Latin default.
    for (const Codepoint& cp : codepoints) {
        const std::uint32_t c = cp.value;
        if (isThai(c))
            return {"Thai", TTF_DIRECTION_LTR};
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F))
            return {"Latn", TTF_DIRECTION_LTR};
        if (c >= 0x0370 && c <= 0x03FF)
            return {"Grek", TTF_DIRECTION_LTR};
        if (c >= 0x0400 && c <= 0x04FF)
            return {"Cyrl", TTF_DIRECTION_LTR};
        if (c >= 0x0590 && c <= 0x05FF)
            return {"Hebr", TTF_DIRECTION_RTL};
        if (c >= 0x0600 && c <= 0x06FF)
            return {"Arab", TTF_DIRECTION_RTL};
    }
    return {"Latn", TTF_DIRECTION_LTR};
}

int lineWidth(TTF_Font* font, std::string_view text)
{
    if (text.empty())
        return 0;
    // SDL_ttf needs a terminated string, which a view into the middle of the text is not.
    const std::string copy(text);
    int w = 0;
    int h = 0;
    // A text that cannot be measured counts as width 0, so the wrapping code treats it as fitting.
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

std::string_view trimTrailingSpaces(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A coverage mask (0..255 per pixel), the size of the label's content box.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;

    Mask(int w, int h) : width(w), height(h), alpha(std::size_t(w) * std::size_t(h), 0) {}

    // Adds a rendered line (coverage in its alpha) with its top-left at (x, y).
    void add(SDL_Surface* surface, int x, int y)
    {
        if (!surface)
            return;
        // The top byte of an ARGB8888 pixel is its alpha, which the shift by 24 below relies on;
        // surfaces in another format are converted to a copy that is freed at the end.
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb)
            return;
        SDL_LockSurface(argb);
        for (int row = 0; row < argb->h; ++row) {
            const int ty = y + row;
            // Rows outside the mask are dropped, which is how text taller than a fixed box gets
            // clipped.
            if (ty < 0 || ty >= height)
                continue;
            const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels)
                                                                     + std::size_t(row) * std::size_t(argb->pitch));
            std::uint8_t* dst = &alpha[std::size_t(ty) * std::size_t(width)];
            // A line wider than the box can have a negative x. With x = -5 the copy starts at
            // source column 5, which lands in column 0.
            for (int col = std::max(0, -x); col < argb->w && x + col < width; ++col) {
                // Coverage adds up where lines overlap and stops at full: 200 and 100 give 255.
                const int sum = dst[x + col] + int(src[col] >> 24);
                dst[x + col] = std::uint8_t(std::min(255, sum));
            }
        }
        SDL_UnlockSurface(argb);
        if (argb != surface)
            SDL_FreeSurface(argb);
    }
};

// One box-blur pass along rows (stride 1) or columns (stride = width).
void boxPass(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int length, int lines,
             std::size_t step, std::size_t lineStep, int radius)
{
    // Dividing by the window is a multiplication by its reciprocal in 16.16 fixed point.
    const std::uint32_t reciprocal = (1u << 16) / std::uint32_t(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const std::size_t base = std::size_t(line) * lineStep;
        auto at = [&](int i) { return in[base + std::size_t(i) * step]; };
        // The first window holds only indices 0 to radius. Positions beyond either end count as
        // zero coverage, so values fade towards the edges.
        int sum = 0;
        for (int i = 0; i <= radius && i < length; ++i)
            sum += at(i);
        for (int i = 0; i < length; ++i) {
            // The added half rounds to nearest. With radius 1 the reciprocal is 21845, and three
            // full pixels, sum 765, come out as 255 again.
            out[base + std::size_t(i) * step] =
                std::uint8_t(std::min<std::uint32_t>(255, (std::uint32_t(sum) * reciprocal + (1u << 15)) >> 16));
            // The window slides instead of being summed afresh, so the cost does not depend on the
            // radius. With radius 2, going from index 5 to 6 drops index 3 and adds index 8.
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0)
                sum -= at(leaving);
            if (entering < length)
                sum += at(entering);
        }
    }
}

// Separable box blur, run twice: close enough to a Gaussian for a text shadow.
void blur(std::vector<std::uint8_t>& values, int width, int height, int radius)
{
    if (radius <= 0)
        return;
    // boxPass still needs old values on both sides of the one it writes, so input and output must
    // be separate buffers.
    std::vector<std::uint8_t> tmp(values.size());
    for (int pass = 0; pass < 2; ++pass) {
        boxPass(values, tmp, width, height, 1, std::size_t(width), radius);
        // Swapping the two steps makes the same routine run down columns, and the result lands
        // back in values, ready for the next round.
        boxPass(tmp, values, height, width, std::size_t(width), 1, radius);
    }
}

// Premultiplied 8-bit RGBA; layers are laid over it back to front.
struct Canvas {
    int width;
    int height;
    Image pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(w, h) {}

    // Lays one colour over the canvas through a mask whose top-left corner is at (x, y). Parts
    // outside the canvas are clipped, so offsets may be negative.
    void over(const std::vector<std::uint8_t>& mask, int maskWidth, int maskHeight, int x, int y, Color4B color)
    {
        std::uint8_t* data = pixels.data();
        for (int row = 0; row < maskHeight; ++row) {
            const int ty = y + row;
            if (ty < 0 || ty >= height)
                continue;
            for (int col = std::max(0, -x); col < maskWidth && x + col < width; ++col) {
                // The mask scales the colour's own alpha: coverage 128 with alpha 128 gives 64.
                const int a = mask[std::size_t(row) * std::size_t(maskWidth) + std::size_t(col)] * color.a / 255;
                if (a == 0)
                    continue;
                std::uint8_t* p = &data[(std::size_t(ty) * std::size_t(width) + std::size_t(x + col)) * 4];
                const int keep = 255 - a;
                // Colour is stored already multiplied by alpha, and adding 127 rounds the
                // division. Red 200 at alpha 64 on an empty canvas is stored as 50.
                p[0] = std::uint8_t((color.r * a + p[0] * keep + 127) / 255);
                p[1] = std::uint8_t((color.g * a + p[1] * keep + 127) / 255);
                p[2] = std::uint8_t((color.b * a + p[2] * keep + 127) / 255);
                p[3] = std::uint8_t((255 * a + p[3] * keep + 127) / 255);
            }
        }
    }

    // Straight (not premultiplied) RGBA, as textures take it.
    Image toImage()
    {
        std::uint8_t* data = pixels.data();
        for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
            std::uint8_t* p = &data[i * 4];
            // Alpha 0 would divide by zero, and at 255 both forms are equal.
            if (p[3] == 0 || p[3] == 255)
                continue;
            // Rounds to nearest; a stored 50 at alpha 64 becomes 199, so the trip through 8-bit
            // premultiplied colour can lose a step.
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t(std::min(255, (p[c] * 255 + p[3] / 2) / p[3]));
        }
        return std::move(pixels);
    }
};

} // namespace

std::uint64_t LabelRasterizer::rasterizationCount()
{
    return s_rasterizations;
}

// Returns half-open byte ranges into the text, without the newlines. Each paragraph is filled
// greedily: the longest piece that fits is taken, then the rest is tried again from there.
std::vector<std::pair<std::size_t, std::size_t>> LabelRasterizer::breakLines(TTF_Font* font, std::string_view text,
                                                                             int wrapWidth)
{
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t paragraphStart = 0;
    // The comparison includes the end, so an empty text gives one empty line and "a\n" gives two,
    // the second empty.
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string_view::npos)
            paragraphEnd = text.size();
        const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);

        // The order matters: without a limit or a font nothing is measured. An empty paragraph has
        // width 0 and becomes an empty line, which keeps blank lines in the layout.
        if (wrapWidth <= 0 || !font || lineWidth(font, paragraph) <= wrapWidth) {
            lines.emplace_back(paragraphStart, paragraphEnd);
        } else {
            const std::vector<Codepoint> cps = decode(paragraph);
            // Offsets (within the paragraph) where a line may end: after a
            // space, between two Thai syllables, or between Japanese
            // characters where the line-breaking rules allow.
            std::vector<std::size_t> breaks;
            // Offsets between two clusters, for words wider than a line.
            std::vector<std::size_t> clusters;
            for (std::size_t k = 1; k < cps.size(); ++k) {
                const std::uint32_t prev = cps[k - 1].value;
                const std::uint32_t c = cps[k].value;
                // A mark must stay with its letter and a leading vowel with its consonant, so such
                // a position is left out of both lists.
                if (attachesToPrevious(c) || isThaiLeadingVowel(prev))
                    continue;
                clusters.push_back(cps[k].offset);
                const bool betweenCjk = (isCjk(prev) || isCjk(c)) && !cannotStartLine(c) && !cannotEndLine(prev);
                // Thai has no spaces between words, and no dictionary is consulted: two
                // neighbouring Thai codepoints may be separated wherever the cluster test above
                // allows it.
                if (prev == ' ' || prev == '\t' || (isThai(prev) && isThai(c)) || betweenCjk)
                    breaks.push_back(cps[k].offset);
            }
            std::size_t start = 0;
            while (start < paragraph.size()) {
                auto fits = [&](std::size_t end) {
                    // Trailing spaces are left out of the measurement, so a space at the break
                    // cannot push a word to the next line.
                    return lineWidth(font, trimTrailingSpaces(paragraph.substr(start, end - start))) <= wrapWidth;
                };
                if (fits(paragraph.size())) {
                    lines.emplace_back(paragraphStart + start, paragraphEnd);
                    break;
                }
                // Zero means nothing found yet, which is unambiguous because an accepted offset
                // lies beyond start. For "hello world" in a width that holds nine letters, the
                // break at 6 fits, giving "hello", and the next round starts at "world".
                std::size_t end = 0;
                for (std::size_t b : breaks)
                    if (b > start && fits(b))
                        end = b;
                if (end == 0) {
                    // No break point fits: cut the word at the last cluster that does, at least one cluster.
                    for (std::size_t c : clusters) {
                        if (c <= start)
                            continue;
                        // The first cluster after start is taken even when it is too wide;
                        // otherwise a box narrower than one letter would never advance.
                        if (end == 0 || fits(c))
                            end = c;
                        if (!fits(c))
                            break;
                    }
                    // No cluster boundary is left after start, so the remainder goes out as one
                    // line, however wide.
                    if (end == 0)
                        end = paragraph.size();
                }
                const std::string_view line = trimTrailingSpaces(paragraph.substr(start, end - start));
                lines.emplace_back(paragraphStart + start, paragraphStart + start + line.size());
                start = end;
                // Spaces at the break belong to neither line, so the next one does not begin
                // indented.
                while (start < paragraph.size() && paragraph[start] == ' ')
                    ++start;
            }
        }
        // Steps over the newline. After the last paragraph this is one past the text's size, which
        // ends the loop.
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

namespace {

// Where every line of a text goes, in pixels; what measuring and drawing share.
struct Layout {
    // Borrowed from the font cache and not closed here. Null when the text is empty or the font
    // could not be opened, and rasterize then draws nothing.
    TTF_Font* fill = nullptr;
    // Null without an outline.
    TTF_Font* stroke = nullptr;
    int outline = 0;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    // Runs parallel to lines, in pixels, without the outline.
    std::vector<int> lineWidths;
    int lineSkip = 0;
    int blockHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    // In points, unlike the pixel sizes above.
    Size contentSize;
};

Layout layOut(std::string_view text, const LabelStyle& style, float scale)
{
    Layout layout;
    // Set before the early returns, so a label with no text or no font still reports the sides its
    // style fixes.
    layout.contentSize = Size(boxPoints(style.dimensions.width, scale), boxPoints(style.dimensions.height, scale));
    if (text.empty())
        return layout;
    const int pixelSize = toPixels(style.fontSize, scale, 1, kMaxFontPixels);
    // The lower limit of 1 keeps a thin outline visible when a small scale would round it to
    // nothing.
    layout.outline = style.hasOutline() ? toPixels(float(style.outlineWidth), scale, 1, kMaxEffectPixels) : 0;
    // Resolved against the whole text, so every line is drawn with the same face.
    const FontResolver::Resolution font = FontResolver::getInstance().resolve(style.fontName, text);
    layout.fill = FontCache::getInstance().font(font.file, font.faceIndex, pixelSize, 0);
    if (!layout.fill)
        return layout;
    if (layout.outline > 0)
        layout.stroke = FontCache::getInstance().font(font.file, font.faceIndex, pixelSize, layout.outline);
    // The outline font may have pushed the fill font out of the cache.
    layout.fill = FontCache::getInstance().font(font.file, font.faceIndex, pixelSize, 0);
    if (!layout.fill)
        return layout;

    // Must precede any measuring, because shaping changes widths. It is repeated for each layout
    // since a TTF_Font keeps its script and direction between uses.
    const Script script = scriptOf(decode(text));
    for (TTF_Font* f : {layout.fill, layout.stroke}) {
        if (!f)
            continue;
        TTF_SetFontScriptName(f, script.tag);
        TTF_SetFontDirection(f, script.direction);
    }

    const int outline = layout.outline;
    const int boxWidth = toPixels(style.dimensions.width, scale, 0, kMaxBoxPixels);
    const int boxHeight = toPixels(style.dimensions.height, scale, 0, kMaxBoxPixels);
    // The outline takes room on both sides: a box of 100 with an outline of 3 leaves 94. At least
    // 1 remains, because 0 would tell breakLines not to wrap.
    const int wrapWidth = boxWidth > 0 ? std::max(1, boxWidth - 2 * outline) : 0;
    layout.lines = LabelRasterizer::breakLines(layout.fill, text, wrapWidth);

    int widest = 0;
    for (const auto& [begin, end] : layout.lines) {
        layout.lineWidths.push_back(lineWidth(layout.fill, text.substr(begin, end - begin)));
        widest = std::max(widest, layout.lineWidths.back());
    }
    layout.lineSkip = TTF_FontLineSkip(layout.fill);
    const int blockWidth = layout.lines.empty() ? 0 : widest + 2 * outline;
    // Three lines with a skip of 20, a font height of 24 and an outline of 2 make 2 * 20 + 24 + 4
    // = 68 pixels.
    layout.blockHeight = layout.lines.empty() ? 0
                                              : int(layout.lines.size() - 1) * layout.lineSkip
                                                    + TTF_FontHeight(layout.fill) + 2 * outline;
    layout.contentWidth = boxWidth > 0 ? boxWidth : blockWidth;
    layout.contentHeight = boxHeight > 0 ? boxHeight : layout.blockHeight;
    // A fixed side is reported as the style gave it, within the limit, not as its rounded pixels
    // converted back. A side that rounds to 0 pixels counts as not fixed and follows the text.
    layout.contentSize =
        Size(boxWidth > 0 ? boxPoints(style.dimensions.width, scale) : float(blockWidth) / scale,
             boxHeight > 0 ? boxPoints(style.dimensions.height, scale) : float(layout.blockHeight) / scale);
    return layout;
}

} // namespace

// Does the full layout, font lookup included, but renders no glyphs.
Size LabelRasterizer::measure(std::string_view text, const LabelStyle& style, float scale)
{
    return layOut(text, style, usableScale(scale)).contentSize;
}

LabelRasterizer::Result LabelRasterizer::rasterize(std::string_view text, const LabelStyle& style, float scale)
{
    ++s_rasterizations;
    scale = usableScale(scale);
    const Layout layout = layOut(text, style, scale);
    Result result;
    result.contentSize = layout.contentSize;
    const int contentWidth = layout.contentWidth;
    const int contentHeight = layout.contentHeight;
    const int outline = layout.outline;
    // The content size is already filled in, so the caller can still place a label that has no
    // picture.
    if (!layout.fill || contentWidth <= 0 || contentHeight <= 0 || layout.lines.empty())
        return result;

    Mask fillMask(contentWidth, contentHeight);
    Mask strokeMask(contentWidth, contentHeight);
    // Negative when the lines are taller than a fixed box: a block of 70 centred in 50 starts at
    // -10, and the mask clips both ends.
    const int top = style.vAlignment == TextVAlignment::TOP      ? 0
                    : style.vAlignment == TextVAlignment::CENTER ? (contentHeight - layout.blockHeight) / 2
                                                                 : contentHeight - layout.blockHeight;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto [begin, end] = layout.lines[i];
        const std::string line(text.substr(begin, end - begin));
        if (line.empty())
            continue;
        // Alignment places the line together with its outline. A line of 40 with an outline of 2
        // in a width of 100 takes 44, so it starts at 28 centred and at 56 on the right.
        const int lineBox = layout.lineWidths[i] + 2 * outline;
        const int x = style.hAlignment == TextHAlignment::LEFT     ? 0
                      : style.hAlignment == TextHAlignment::CENTER ? (contentWidth - lineBox) / 2
                                                                   : contentWidth - lineBox;
        const int y = top + int(i) * layout.lineSkip;
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(layout.fill, line.c_str(), white)) {
            // The outline font's glyphs reach further out by the outline width on each side, so
            // shifting the fill by that much centres it inside them.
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
    const int dx =
        shadow ? toPixels(style.shadowOffset.width, scale, -kMaxShadowOffsetPixels, kMaxShadowOffsetPixels) : 0;
    // The sign flips because the style's offset points up while pixel rows count down.
    const int dy =
        shadow ? toPixels(-style.shadowOffset.height, scale, -kMaxShadowOffsetPixels, kMaxShadowOffsetPixels) : 0;
    const int radius = shadow ? toPixels(float(style.shadowBlurRadius), scale, 0, kMaxEffectPixels) : 0;
    // Each margin is only what the moved and blurred shadow needs beyond the box. Radius 4 and dx
    // 3 give 1 on the left and 7 on the right; with dx 10 the left needs none.
    const int left = shadow ? std::max(0, radius - dx) : 0;
    const int right = shadow ? std::max(0, radius + dx) : 0;
    const int above = shadow ? std::max(0, radius - dy) : 0;
    const int below = shadow ? std::max(0, radius + dy) : 0;

    Canvas canvas(contentWidth + left + right, contentHeight + above + below);
    if (shadow) {
        // The silhouette of outline and fill, grown by the blur radius on every side before blurring.
        const int w = contentWidth + 2 * radius;
        const int h = contentHeight + 2 * radius;
        std::vector<std::uint8_t> silhouette(std::size_t(w) * std::size_t(h), 0);
        for (int y = 0; y < contentHeight; ++y)
            for (int x = 0; x < contentWidth; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(contentWidth) + std::size_t(x);
                silhouette[std::size_t(y + radius) * std::size_t(w) + std::size_t(x + radius)] =
                    std::max(fillMask.alpha[i], strokeMask.alpha[i]);
            }
        blur(silhouette, w, h, radius);
        // The silhouette carries a border of radius pixels, which is subtracted to place its
        // content at dx from the box. With left 1, dx 3 and radius 4 it starts at column 0.
        canvas.over(silhouette, w, h, left + dx - radius, above + dy - radius, style.shadowColor);
    }
    if (layout.stroke)
        canvas.over(strokeMask.alpha, contentWidth, contentHeight, left, above, style.outlineColor);
    canvas.over(fillMask.alpha, contentWidth, contentHeight, left, above, style.textColor);

    result.image = canvas.toImage();
    // The rectangle is relative to the content box's lower-left corner with y upwards, hence the
    // margin below in its origin. A left margin of 1 pixel at scale 2 gives x = -0.5.
    result.imageRect =
        Rect(-float(left) / scale, -float(below) / scale, float(canvas.width) / scale, float(canvas.height) / scale);
    return result;
}

} // namespace pe
