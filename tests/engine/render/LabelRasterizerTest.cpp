/*
 * Checks how label text becomes a picture: its size, alignment, colours, shadow and line breaks,
 * and how extreme styles are bounded. Most tests build a style, rasterize it and look at the
 * pixels, measuring in picture pixels while styles and contentSize are in label units. The
 * line-breaking tests skip drawing: they take a font from the cache and check the byte ranges
 * returned for a given pixel width. The drawing counter is shared by the whole process, so it is
 * compared only with its own earlier value.
 */
#include "engine/render/LabelRasterizer.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontResolver.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace pe {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Picture pixels per label unit: a 200 x 100 box gives a 400 x 200 picture.
constexpr float kScale = 2.0f;

// Sets only the font and its size; the other fields keep their defaults until a test changes them.
LabelStyle style(float size = 16)
{
    LabelStyle s;
    s.fontName = kFont;
    s.fontSize = size;
    return s;
}

// Columns and rows of the picture that hold any ink (alpha above a trace).
struct Ink {
    // All four stay -1 when the picture has no ink, which callers can tell from a real column or
    // row 0.
    int left = -1, right = -1, top = -1, bottom = -1;
};

// Rows are visited from the top, so the first inked row is the top and the latest one the bottom;
// columns restart with each row and must be compared every time.
Ink inkOf(const Image& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y).a > 32) {
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                if (x > ink.right)
                    ink.right = x;
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

TEST(LabelRasterizerTest, SelfSizedPictureFitsItsInk)
{
    const auto r = LabelRasterizer::rasterize("Pelmora", style(), kScale);
    ASSERT_FALSE(r.image.empty());
    EXPECT_EQ(r.image.width(), int(std::lround(r.contentSize.width * kScale)));
    EXPECT_EQ(r.image.height(), int(std::lround(r.contentSize.height * kScale)));
    const Ink ink = inkOf(r.image);
    // Fails with -1 when nothing was drawn.
    EXPECT_GE(ink.left, 0);
    EXPECT_LT(ink.right, r.image.width());
    EXPECT_GT(ink.top, 0) << "ascender room above capitals";
    EXPECT_EQ(r.imageRect, Rect(0, 0, r.contentSize.width, r.contentSize.height));
    // Measuring and drawing must agree, or a layout made from the measured size would not fit the
    // picture.
    EXPECT_EQ(LabelRasterizer::measure("Pelmora", style(), kScale), r.contentSize);
}

TEST(LabelRasterizerTest, AlignsLinesInAFixedBox)
{
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    const int boxW = 200 * 2, boxH = 100 * 2;
    // Three cases use each horizontal and each vertical alignment once, not every combination.
    for (const Case c :
         {Case{TextHAlignment::LEFT, TextVAlignment::TOP}, Case{TextHAlignment::CENTER, TextVAlignment::CENTER},
          Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM}}) {
        LabelStyle s = style();
        s.dimensions = Size(200, 100);
        s.hAlignment = c.h;
        s.vAlignment = c.v;
        const auto r = LabelRasterizer::rasterize("Hi", s, kScale);
        ASSERT_EQ(r.image.width(), boxW);
        ASSERT_EQ(r.image.height(), boxH);
        EXPECT_EQ(r.contentSize, Size(200, 100));
        const Ink ink = inkOf(r.image);
        const int middleX = (ink.left + ink.right) / 2;
        const int middleY = (ink.top + ink.bottom) / 2;
        switch (c.h) {
        case TextHAlignment::LEFT:
            EXPECT_LT(ink.left, 10);
            break;
        case TextHAlignment::CENTER:
            EXPECT_NEAR(middleX, boxW / 2, 6);
            break;
        case TextHAlignment::RIGHT:
            EXPECT_GT(ink.right, boxW - 10);
            break;
        }
        switch (c.v) {
        case TextVAlignment::TOP:
            EXPECT_LT(ink.top, 20);
            break;
        case TextVAlignment::CENTER:
            // Looser than the horizontal check: "Hi" has no descender, so its ink is not centred
            // within the line's height.
            EXPECT_NEAR(middleY, boxH / 2, 12);
            break;
        case TextVAlignment::BOTTOM:
            EXPECT_GT(ink.bottom, boxH - 20);
            break;
        }
    }
}

TEST(LabelRasterizerTest, OutlineAndShadowHaveTheirColours)
{
    LabelStyle s = style(24);
    s.textColor = Color4B(255, 255, 255, 255);
    s.outlineColor = Color4B(255, 0, 0, 255);
    s.outlineWidth = 2;
    s.shadowColor = Color4B(0, 0, 255, 255);
    s.shadowOffset = Size(4, -4);
    s.shadowBlurRadius = 0;
    const auto r = LabelRasterizer::rasterize("H", s, kScale);
    int white = 0, red = 0, blue = 0;
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
            const Color4B p = r.image.pixel(x, y);
            // Edge pixels that are partly transparent would blur the colour counts, so only nearly
            // opaque ones are counted.
            if (p.a < 250)
                continue;
            white += p.r > 240 && p.g > 240 && p.b > 240;
            red += p.r > 240 && p.g < 15 && p.b < 15;
            blue += p.r < 15 && p.g < 15 && p.b > 240;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50) << "the shadow shows beside and below the outline";
    // The picture grows by the shadow offset to the right and downwards (8 pixels at scale 2).
    const Size box = r.contentSize;
    // contentSize leaves the shadow out, so the growth has to be added to it here.
    EXPECT_EQ(r.image.width(), int(std::lround(box.width * kScale)) + 8);
    EXPECT_EQ(r.image.height(), int(std::lround(box.height * kScale)) + 8);
    // In label units with y pointing up: the picture reaches 4 units below the content box, while
    // its left edge stays in place.
    EXPECT_EQ(r.imageRect.origin, Vec2(0, -4));
}

TEST(LabelRasterizerTest, BlurSoftensTheShadowEdge)
{
    LabelStyle s = style(24);
    s.shadowColor = Color4B(0, 0, 0, 255);
    // With no offset, any difference in width between the two pictures comes from the blur alone.
    s.shadowOffset = Size(0, 0);
    s.textColor = Color4B(255, 255, 255, 0); // only the shadow shows
    s.shadowBlurRadius = 0;
    const auto sharp = LabelRasterizer::rasterize("I", s, kScale);
    s.shadowBlurRadius = 3;
    const auto soft = LabelRasterizer::rasterize("I", s, kScale);
    // Counts pixels that are neither empty nor solid, with alpha from 11 to 244.
    auto partial = [](const Image& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y).a > 10 && image.pixel(x, y).a < 245;
        return n;
    };
    // The sharp shadow has some partial pixels too, from the smoothed edges of the glyph, so the
    // blurred one is compared with a multiple of that count.
    EXPECT_GT(partial(soft.image), 3 * partial(sharp.image));
    EXPECT_EQ(soft.image.width(), sharp.image.width() + 12) << "room for 6 blurred pixels on each side";
}

TEST(LabelRasterizerTest, FixedHeightCutsOffWhatDoesNotFit)
{
    LabelStyle s = style();
    // The font is 32 pixels at this scale and the box only 20 high, so not even one line fits; the
    // picture must keep the box's size all the same.
    s.dimensions = Size(40, 10);
    const auto r = LabelRasterizer::rasterize("one two three four five six", s, kScale);
    EXPECT_EQ(r.image.width(), 80);
    EXPECT_EQ(r.image.height(), 20);
}

TEST(LabelRasterizerTest, LinesBreakAtSpacesAndNewlines)
{
    _TTF_Font* font = FontCache::getInstance().font(kFont, 0, 32, 0);
    ASSERT_NE(font, nullptr);
    const std::string text = "tap the coins\nto move";
    // Each line is a pair of byte offsets, begin and one past the end. "tap the" is 0 to 7 and
    // "coins" 8 to 13: the space or newline at a break belongs to neither line.
    const auto lines = LabelRasterizer::breakLines(font, text, 140);
    std::vector<std::string> got;
    for (const auto& [b, e] : lines)
        got.push_back(text.substr(b, e - b));
    EXPECT_EQ(got, (std::vector<std::string>{"tap the", "coins", "to move"}));
    // Width 0 turns wrapping off, so only the newline splits the text.
    const auto unwrapped = LabelRasterizer::breakLines(font, text, 0);
    EXPECT_EQ(unwrapped.size(), 2u);
    // A word wider than the line is cut, never dropped.
    const std::string word = "Pneumonoultramicroscopic";
    // The word has no spaces to drop, so the pieces put together must give back every byte.
    std::string joined;
    for (const auto& [b, e] : LabelRasterizer::breakLines(font, word, 100))
        joined += word.substr(b, e - b);
    EXPECT_EQ(joined, word);
}

TEST(LabelRasterizerTest, ThaiBreaksBetweenSyllablesAndKeepsMarksWithTheirLetters)
{
    // There is no space in this text, so each break has to be found inside the run of letters.
    const std::string thai = "ยินดีต้อนรับสู่เกมปริศนาเหรียญที่ท้าทายที่สุด";
    // DejaVu Sans has no Thai letters, so the text goes along with the family name and the font is
    // opened from the file and face the resolver returns.
    const auto resolved = FontResolver::getInstance().resolve("system:DejaVu Sans", thai);
    _TTF_Font* font = FontCache::getInstance().font(resolved.file, resolved.faceIndex, 32, 0);
    ASSERT_NE(font, nullptr);
    const auto lines = LabelRasterizer::breakLines(font, thai, 160);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& [b, e] : lines) {
        const std::string line = thai.substr(b, e - b);
        joined += line;
        // The decoding below reads three bytes from each end of the line. E0 B8 B1, for example,
        // gives 0x0E31; the masks also remove the sign of a negative char.
        ASSERT_GE(line.size(), 3u);
        // The first codepoint of a line (3 bytes in Thai) is never a mark or a following vowel.
        const std::uint32_t first = ((line[0] & 0x0F) << 12) | ((line[1] & 0x3F) << 6) | (line[2] & 0x3F);
        // These ranges hold the vowel signs above and below a consonant, sara am and the tone
        // marks.
        const bool mark =
            first == 0x0E31 || (first >= 0x0E33 && first <= 0x0E3A) || (first >= 0x0E45 && first <= 0x0E4E);
        EXPECT_FALSE(mark) << "line starts with U+" << std::hex << first;
        // Nor does a line end with a leading vowel cut from its consonant.
        const std::uint32_t last = ((line[line.size() - 3] & 0x0F) << 12) | ((line[line.size() - 2] & 0x3F) << 6)
                                   | (line[line.size() - 1] & 0x3F);
        // The vowels U+0E40 to U+0E44 are written before the consonant they belong to.
        EXPECT_FALSE(last >= 0x0E40 && last <= 0x0E44) << "line ends with U+" << std::hex << last;
    }
    EXPECT_EQ(joined, thai);
}

TEST(LabelRasterizerTest, JapaneseBreaksBetweenCharactersButNeverBeforeAClosingMark)
{
    // "Put every coin back and start this level over?" with commas, a small
    // tsu and a long-vowel mark that must not begin a line.
    const std::string japanese = "コインをすべて元に戻して、このレベルをやり直しますか？ゲームを終了しますか。";
    const auto resolved = FontResolver::getInstance().resolve("system:IPAGothic", japanese);
    _TTF_Font* font = FontCache::getInstance().font(resolved.file, resolved.faceIndex, 32, 0);
    ASSERT_NE(font, nullptr);
    // Different widths move the breaks to other characters, so the forbidden line starts are tried
    // at more places.
    for (int width : {150, 170, 190, 230, 300}) {
        const auto lines = LabelRasterizer::breakLines(font, japanese, width);
        ASSERT_GT(lines.size(), 1u) << width;
        std::string joined;
        for (const auto& [b, e] : lines) {
            const std::string line = japanese.substr(b, e - b);
            joined += line;
            int lineWidth = 0, lineHeight = 0;
            // Measured with the same font that broke the text, so the width can be held against
            // the limit exactly.
            TTF_SizeUTF8(font, line.c_str(), &lineWidth, &lineHeight);
            EXPECT_LE(lineWidth, width) << line;
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the line begins with that character.
            for (const char* noStart : {"、", "。", "？", "ー", "ッ", "ゃ"})
                EXPECT_NE(line.rfind(noStart, 0), 0u) << "width " << width << ": line starts with " << noStart;
        }
        EXPECT_EQ(joined, japanese) << width;
    }
}

TEST(LabelRasterizerTest, CountsEveryPicture)
{
    // Other tests in the same process may have raised the counter already.
    const auto before = LabelRasterizer::rasterizationCount();
    LabelRasterizer::measure("x", style(), kScale);
    EXPECT_EQ(LabelRasterizer::rasterizationCount(), before) << "measuring draws nothing";
    LabelRasterizer::rasterize("x", style(), kScale);
    // Empty text counts as a picture too, which makes the total two.
    LabelRasterizer::rasterize("", style(), kScale);
    EXPECT_EQ(LabelRasterizer::rasterizationCount(), before + 2);
}

} // namespace
} // namespace pe

namespace pe {
namespace {

TEST(LabelRasterizerLimitsTest, AbsurdSizesAreKeptWithinLimits)
{
    // NaN makes every ordering comparison false, so a plain range check can let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    struct Case {
        float fontSize;
        Size dimensions;
        int outline;
        int blur;
    };
    // The cases try the font size, then the box, then outline and blur. 1 << 30 still fits an int,
    // but doubled by kScale it is 2^31, one more than an int holds.
    for (const Case c :
         {Case{huge, Size(), 0, 0}, Case{nan, Size(), 0, 0}, Case{-5, Size(), 0, 0}, Case{12, Size(huge, huge), 0, 0},
          Case{12, Size(nan, -3), 0, 0}, Case{12, Size(), 1 << 30, 1 << 30}}) {
        LabelStyle s = style(c.fontSize);
        s.dimensions = c.dimensions;
        s.outlineWidth = c.outline;
        s.shadowColor = Color4B(0, 0, 0, 255);
        s.shadowBlurRadius = c.blur;
        // Every case has this offset, so the limits on the picture must hold for the shadow as
        // well as for the text.
        s.shadowOffset = Size(huge, -huge);
        const auto r = LabelRasterizer::rasterize("Ok", s, kScale);
        EXPECT_LE(r.image.width(), 4096 + 2 * 64 + 256) << c.fontSize;
        EXPECT_LE(r.image.height(), 4096 + 2 * 64 + 256) << c.fontSize;
        // An infinite width would pass the lower bound below, so finiteness is checked separately.
        EXPECT_TRUE(std::isfinite(r.contentSize.width) && std::isfinite(r.contentSize.height));
        EXPECT_GE(r.contentSize.width, 0.0f);
    }
}

} // namespace
} // namespace pe
