/*
 * Builds a sprite sheet from small SVG files in a temporary folder and inspects the PNG and
 * property list that come out for each density. The fixture writes the sources before each test,
 * and options() points a build at a chosen output and cache folder, so builds can share a cache or
 * start with an empty one. Frame rectangles are read from the property list and then used to find
 * pixels in the PNG, so the two files are checked against each other.
 */
#include "assets/SpriteSheetBuilder.h"

#include "support/TempDirectory.h"

#include "engine/io/PlistReader.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using assets::SpriteSheetBuilder;

// A 10 x 6 point red box whose right half is blue, fully opaque.
constexpr const char* kBoxSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='6' viewBox='0 0 10 6'>"
    "<rect width='5' height='6' fill='#FF0000'/><rect x='5' width='5' height='6' fill='#0000FF'/></svg>";
constexpr const char* kDotSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><circle cx='4' cy='4' r='4' fill='#00FF00'/></svg>";

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Owns a cairo surface loaded from a PNG file. A failed load does not throw, so check ok() before
// at(): a surface in an error state has no pixel data to read.
class Png {
public:
    explicit Png(const std::string& path) : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(m_surface); }
    bool ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_surface); }
    Rgba at(int x, int y) const
    {
        // The stride is in bytes and may exceed 4 * width, so the row is found on the byte pointer
        // before the cast to pixels.
        const auto* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        // Each pixel is a native 32-bit word with alpha in the top byte, then red, green and blue.
        // Cairo stores colours multiplied by alpha, so they equal the source colours only where
        // the pixel is opaque, as in the ones compared here.
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};
    }

private:
    cairo_surface_t* m_surface;
};

// x, y, width, height out of "{{x,y},{w,h}}".
std::array<int, 4> rectOf(const std::string& text)
{
    std::array<int, 4> r{};
    std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r[0], &r[1], &r[2], &r[3]);
    return r;
}

class SpriteSheetBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sources = {m_dir.write("art/board_dot.svg", kDotSvg), m_dir.write("art/board_box.svg", kBoxSvg)};
    }

    SpriteSheetBuilder::Options options(const std::string& out, const std::string& cache)
    {
        SpriteSheetBuilder::Options o;
        o.name = "sheet";
        o.outRoot = m_dir.file(out);
        o.cacheDir = m_dir.file(cache);
        o.sources = m_sources;
        return o;
    }

    pe::test::TempDirectory m_dir;
    std::vector<std::string> m_sources;
};

TEST_F(SpriteSheetBuilderTest, EverySourceBecomesAFrameAtBothDensitiesWithExtrudedEdges)
{
    std::vector<std::string> errors;
    ASSERT_TRUE(SpriteSheetBuilder::build(options("out", "cache"), errors)) << errors.front();
    for (const auto& [density, scale] : {std::pair{"sd", 1}, std::pair{"hd", 2}}) {
        const std::string folder = m_dir.file("out/") + density;
        const pe::Value sheet = pe::PlistReader::readFile(folder + "/sheet.plist");
        ASSERT_TRUE(sheet.isDictionary()) << density;
        EXPECT_EQ(sheet["metadata"]["format"].asInt(), 2);
        EXPECT_EQ(sheet["metadata"]["textureFileName"].asText(), "sheet.png");
        // The fixture lists the dot before the box, yet the box is expected first: the frames come
        // out in name order, and the builder adds the white one itself.
        EXPECT_EQ(sheet["frames"].asDictionary().keys(),
                  (std::vector<std::string>{"board_box.png", "board_dot.png", "white.png"}));

        const auto box = rectOf(sheet["frames"]["board_box.png"]["frame"].asText());
        EXPECT_EQ(box[2], 10 * scale);
        EXPECT_EQ(box[3], 6 * scale);
        Png png(folder + "/sheet.png");
        ASSERT_TRUE(png.ok());
        const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
        EXPECT_EQ(png.at(box[0], box[1]), red);
        EXPECT_EQ(png.at(box[0] + box[2] - 1, box[1]), blue);
        // The border repeats the edge outward, scale pixels wide.
        for (int b = 1; b <= scale; ++b) {
            // At sd only b = 1 is checked, at hd b = 1 and 2. Going diagonally out of a corner
            // shows that the border fills the corners too, not just the four sides.
            EXPECT_EQ(png.at(box[0] - b, box[1] - b), red) << density;
            EXPECT_EQ(png.at(box[0] + box[2] - 1 + b, box[1] + box[3] - 1 + b), blue) << density;
        }
        const auto white = rectOf(sheet["frames"]["white.png"]["frame"].asText());
        EXPECT_EQ(white[2], SpriteSheetBuilder::kWhitePoints * scale);
        EXPECT_EQ(png.at(white[0] + 1, white[1] + 1), (Rgba{255, 255, 255, 255}));
    }
}

TEST_F(SpriteSheetBuilderTest, BuildsAreByteForByteTheSameAndReuseUnchangedRenders)
{
    std::vector<std::string> errors;
    ASSERT_TRUE(SpriteSheetBuilder::build(options("first", "cache"), errors));
    // Two sources at two densities make 4; the white frame is not counted. The count covers the
    // latest build alone, so 0 after the second build means that its renders came from the cache.
    EXPECT_EQ(SpriteSheetBuilder::renderedCount(), 4);
    ASSERT_TRUE(SpriteSheetBuilder::build(options("second", "cache"), errors));
    EXPECT_EQ(SpriteSheetBuilder::renderedCount(), 0);
    ASSERT_TRUE(SpriteSheetBuilder::build(options("fresh", "other-cache"), errors));
    EXPECT_EQ(SpriteSheetBuilder::renderedCount(), 4);
    for (const char* file : {"sd/sheet.png", "sd/sheet.plist", "hd/sheet.png", "hd/sheet.plist"}) {
        const std::string first = pe::test::TempDirectory::read(m_dir.file("first/") + file);
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_EQ(first, pe::test::TempDirectory::read(m_dir.file("second/") + file)) << file;
        EXPECT_EQ(first, pe::test::TempDirectory::read(m_dir.file("fresh/") + file)) << file;
    }
}

TEST_F(SpriteSheetBuilderTest, BadSourcesAndOversizedSheetsFailNamingTheCause)
{
    std::vector<std::string> errors;
    SpriteSheetBuilder::Options broken = options("out", "cache");
    broken.sources.push_back(m_dir.write("art/board_broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'"));
    EXPECT_FALSE(SpriteSheetBuilder::build(broken, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("board_broken.svg"), std::string::npos) << errors[0];

    errors.clear();
    SpriteSheetBuilder::Options huge = options("out", "cache");
    huge.sources.push_back(m_dir.write("art/board_huge.svg",
                                       "<svg xmlns='http://www.w3.org/2000/svg' width='1100' height='1100'><rect "
                                       "width='1100' height='1100'/></svg>"));
    // 1100 points fit the sheet at sd but become 2200 pixels at hd, over the 2048 limit, so just
    // one density reports an error.
    EXPECT_FALSE(SpriteSheetBuilder::build(huge, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("do not fit in 2048x2048 at hd"), std::string::npos) << errors[0];
}

} // namespace
