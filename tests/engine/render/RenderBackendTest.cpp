#include "engine/render/RenderBackend.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

namespace pe {
namespace {

constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kWhite(255, 255, 255, 255);

// A solid untextured rectangle in design points.
void addRect(DrawList& list, const Rect& rect, Color4B color, Texture* texture = nullptr)
{
    // The default UvRect shows the whole picture, and a kWhite colour leaves a texture's own
    // colours unchanged; the textured tests below count on both.
    list.addQuad(texture, Mat4::identity(), rect, UvRect{}, color);
}

class RenderBackendTest : public ::testing::Test {
protected:
    // Textures are held here as raw pointers that no test releases, so the pool is drained after
    // the test body, once its local renderer is gone.
    void TearDown() override { rendertest::endFrame(); }

    // A 40x60 pixel frame over a 20x30 point design area (scale 2).
    std::unique_ptr<RenderBackend> makeBackend()
    {
        auto backend = RenderBackend::createHeadless(40, 60);
        // ASSERT_NE needs a function returning void, so this only records the failure and callers
        // must check the returned pointer themselves.
        EXPECT_NE(backend, nullptr);
        if (backend) {
            backend->setViewTransform(2.0f, Vec2());
        }
        m_list.setCamera(Camera(Size(20, 30)));
        return backend;
    }

    DrawList m_list;
};

TEST_F(RenderBackendTest, DesignPointsMapToPixelsWithYUp)
{
    auto backend = makeBackend();
    ASSERT_NE(backend, nullptr);
    backend->clear(kBlack);
    // At scale 2 this covers x 0 to 9 and, counted from the top, y 50 to 59. Pixel (9, 50) is
    // therefore its innermost corner and (11, 48) lies just outside.
    addRect(m_list, Rect(0, 0, 5, 5), kRed);     // bottom-left corner
    // Covers x 30 to 39 and y 0 to 9, so (30, 10) is the first row below it.
    addRect(m_list, Rect(15, 25, 5, 5), kGreen); // top-right corner
    backend->draw(m_list);
    const Image image = backend->readPixels();
    ASSERT_EQ(image.width(), 40);
    ASSERT_EQ(image.height(), 60);
    EXPECT_EQ(image.pixel(1, 58), kRed);
    EXPECT_EQ(image.pixel(9, 50), kRed);
    EXPECT_EQ(image.pixel(11, 48), kBlack);
    EXPECT_EQ(image.pixel(38, 1), kGreen);
    EXPECT_EQ(image.pixel(30, 10), kBlack);
    EXPECT_EQ(image.pixel(20, 30), kBlack);
}

// A pass that begins with one plain opaque rectangle over the whole frame
// (a backdrop) is cleared to its colour instead of filled through
// triangles: the picture must come out as if it were filled, and only
// such a rectangle may be taken for one.
TEST_F(RenderBackendTest, ABackdropOverTheWholeFrameLooksAsIfFilled)
{
    struct Case {
        const char* name;
        std::vector<Vec2> corners; // two triangles, design points
        Color4B colour;
        Color4B atTopLeft;     // pixel (1, 1)
        Color4B atBottomRight; // pixel (38, 58)
    };
    const Vec2 a(0, 0), b(20, 0), c(20, 30), d(0, 30);
    const Color4B halfRed(255, 0, 0, 128);
    const Case cases[] = {
        {"the frame covered", {a, b, c, a, c, d}, kRed, kRed, kRed},
        {"split along the other diagonal", {a, b, d, b, c, d}, kRed, kRed, kRed},
        {"reaching past the frame",
         {Vec2(-5, -5), Vec2(25, -5), Vec2(25, 35), Vec2(-5, -5), Vec2(25, 35), Vec2(-5, 35)},
         kBlue,
         kBlue,
         kBlue},
        {"translucent: blended, not cleared",
         {a, b, c, a, c, d},
         halfRed,
         Color4B(128, 0, 0, 255),
         Color4B(128, 0, 0, 255)},
        {"short of the right edge", {a, Vec2(19, 0), Vec2(19, 30), a, Vec2(19, 30), d}, kRed, kRed, kBlack},
        {"two triangles on one side", {a, b, c, a, b, d}, kRed, kBlack, kRed},
    };
    for (const Case& test : cases) {
        auto backend = makeBackend();
        ASSERT_NE(backend, nullptr);
        m_list.clear();
        std::vector<DrawVertex> vertices;
        for (const Vec2& corner : test.corners)
            vertices.push_back(DrawVertex{corner, test.colour, Vec2()});
        const std::vector<std::uint32_t> indices = {0, 1, 2, 3, 4, 5};
        m_list.addTriangles(nullptr, vertices.data(), vertices.size(), indices.data(), indices.size());
        addRect(m_list, Rect(9, 14, 2, 2), kGreen); // drawn over the backdrop
        backend->clear(kBlack);
        backend->draw(m_list);
        const Image image = backend->readPixels();
        for (const auto& [x, y, expected] :
             {std::tuple{1, 1, test.atTopLeft}, std::tuple{38, 58, test.atBottomRight}}) {
            const Color4B seen = image.pixel(x, y);
            EXPECT_NEAR(seen.r, expected.r, 1) << test.name << " at " << x << "," << y;
            EXPECT_EQ(seen.g, expected.g) << test.name << " at " << x << "," << y;
            EXPECT_EQ(seen.b, expected.b) << test.name << " at " << x << "," << y;
        }
        EXPECT_EQ(image.pixel(20, 30), kGreen) << test.name;
        rendertest::endFrame();
    }
}

// The same inside a render target's pass: a backdrop over the whole target
// clears it to its colour; one short of the target's top is filled, and the
// target's own clear colour stays above it.
TEST_F(RenderBackendTest, ABackdropOverAWholeTargetClearsItAndOnlyThen)
{
    for (const float top : {30.0f, 29.0f}) {
        auto backend = makeBackend();
        ASSERT_NE(backend, nullptr);
        m_list.clear();
        RefPtr<Texture> picture = Texture::createRenderTarget(40, 60);
        ASSERT_TRUE(picture);
        m_list.beginTarget(picture.get(), kBlack);
        addRect(m_list, Rect(0, 0, 20, top), kBlue);
        addRect(m_list, Rect(0, 0, 5, 5), kGreen);
        m_list.endTarget();
        addRect(m_list, Rect(0, 0, 20, 30), kWhite, picture.get());
        backend->clear(kRed);
        backend->draw(m_list);
        const Image image = backend->readPixels();
        EXPECT_EQ(image.pixel(30, 10), kBlue) << "top " << top;
        EXPECT_EQ(image.pixel(2, 57), kGreen) << "top " << top;
        EXPECT_EQ(image.pixel(30, 0), top == 30.0f ? kBlue : kBlack) << "top " << top;
        rendertest::endFrame();
    }
}

TEST_F(RenderBackendTest, VisibleOriginShiftsTheView)
{
    auto backend = makeBackend();
    ASSERT_NE(backend, nullptr);
    // Replaces the transform set by makeBackend. Design point (5, 10) now lands in the bottom-left
    // corner, so the 2x2 quad fills x 0 to 3 and y 56 to 59; without the shift it would start at x
    // = 10.
    backend->setViewTransform(2.0f, Vec2(5, 10));
    backend->clear(kBlack);
    addRect(m_list, Rect(5, 10, 2, 2), kBlue);
    backend->draw(m_list);
    const Image image = backend->readPixels();
    EXPECT_EQ(image.pixel(1, 58), kBlue);
    EXPECT_EQ(image.pixel(6, 58), kBlack);
}

TEST_F(RenderBackendTest, TexturedQuadsSampleUprightAndBlendWithOpacity)
{
    auto backend = makeBackend();
    ASSERT_NE(backend, nullptr);
    Texture* texture = Texture::createWithImage(rendertest::quadrantImage(8, 8, kRed, kGreen, kBlue, kWhite));
    ASSERT_NE(texture, nullptr);
    backend->clear(kBlack);
    addRect(m_list, Rect(0, 0, 20, 30), kWhite, texture);
    addRect(m_list, Rect(0, 0, 10, 30), Color4B(255, 255, 255, 128)); // half-transparent white over the left
    backend->draw(m_list);
    // The quads differ in texture and so cannot share a draw call.
    EXPECT_EQ(backend->getLastDrawCalls(), 2u);
    const Image image = backend->readPixels();
    // Right half untouched: the picture's top-right quadrant shows at the top right.
    EXPECT_EQ(image.pixel(35, 5), kGreen);
    EXPECT_EQ(image.pixel(35, 55), kWhite);
    // Left half: red and blue lifted halfway to white.
    const Color4B topLeft = image.pixel(5, 5);
    // White at alpha 128 over red (255, 0, 0) adds 255 * 128 / 255 = 128 to green and leaves red
    // full. The margins allow for rounding.
    EXPECT_NEAR(topLeft.r, 255, 3);
    EXPECT_NEAR(topLeft.g, 128, 2);
    const Color4B bottomLeft = image.pixel(5, 55);
    EXPECT_NEAR(bottomLeft.r, 128, 2);
    EXPECT_NEAR(bottomLeft.b, 255, 3);
}

// A pass into a scene's picture may stop for a pass into another picture
// (a gradient's, made the first time it is drawn) and go on: the scene's
// picture still counts as drawn from its opaque start.
TEST_F(RenderBackendTest, APassThatStopsForAnotherTargetKeepsItsOpaqueStart)
{
    auto backend = makeBackend();
    ASSERT_NE(backend, nullptr);
    RefPtr<Texture> scene = Texture::createRenderTarget(40, 60);
    RefPtr<Texture> inner = Texture::createRenderTarget(40, 60);
    m_list.setFramePixels(Size(40, 60));
    m_list.beginTarget(scene.get(), kBlack);
    addRect(m_list, Rect(0, 0, 5, 5), kRed);
    m_list.beginTarget(inner.get(), Color4B(0, 0, 0, 0));
    addRect(m_list, Rect(0, 0, 5, 5), kGreen);
    m_list.endTarget();
    addRect(m_list, Rect(0, 0, 20, 30), kWhite, inner.get());
    m_list.endTarget();
    backend->draw(m_list);
    EXPECT_TRUE(scene->hasDrawnContent());
    EXPECT_TRUE(scene->isOpaque());
    EXPECT_TRUE(inner->hasDrawnContent());
    EXPECT_FALSE(inner->isOpaque()) << "cleared to transparent";
}

// A picture turned about the vertical is drawn in upright strips: every
// pixel column across it shows it, with no column left out between strips.
TEST_F(RenderBackendTest, APictureTurnedAboutTheVerticalLeavesNoColumnOut)
{
    auto backend = makeBackend();
    ASSERT_NE(backend, nullptr);
    Texture* texture = Texture::createWithImage(Image(3, 5, kGreen));
    ASSERT_NE(texture, nullptr);
    m_list.setFramePixels(Size(40, 60));
    backend->clear(kBlack);
    m_list.addQuad(texture, Mat4::translation(10, 15, 0) * Mat4::rotationY(50.0f), Rect(-8, -12, 16, 24), UvRect{},
                   kWhite);
    backend->draw(m_list);
    const Image image = backend->readPixels();
    const std::vector<DrawVertex>& v = m_list.getVertices();
    ASSERT_GE(v.size(), 8u) << "at least two strips";
    const int from = static_cast<int>(std::lround(v.front().position.x * 2.0f));
    const int to = static_cast<int>(std::lround(v.back().position.x * 2.0f));
    ASSERT_LT(from + 4, to);
    for (int x = from; x < to; ++x)
        EXPECT_EQ(image.pixel(x, 30), kGreen) << "column " << x;
    EXPECT_EQ(image.pixel(from - 1, 30), kBlack);
    EXPECT_EQ(image.pixel(to, 30), kBlack);
}

TEST_F(RenderBackendTest, MagnifiedEdgesFadeWithoutDarkFringes)
{
    auto backend = makeBackend();
    ASSERT_NE(backend, nullptr);
    // Two opaque red columns beside two transparent black ones, stretched
    // 10x: filtering blends red towards the transparent side.
    Image picture(4, 4, Color4B(0, 0, 0, 0));
    for (int y = 0; y < 4; ++y) {
        picture.setPixel(0, y, kRed);
        picture.setPixel(1, y, kRed);
    }
    Texture* texture = Texture::createWithImage(picture);
    ASSERT_NE(texture, nullptr);
    backend->clear(kWhite);
    addRect(m_list, Rect(0, 0, 20, 30), kWhite, texture);
    backend->draw(m_list);
    const Image image = backend->readPixels();
    int blended = 0;
    for (int x = 0; x < image.width(); ++x) {
        const Color4B c = image.pixel(x, 30);
        // Over white, a half-covered red edge should give (255, 128, 128), so red stays full all
        // along the row. Mixing in the black of the transparent texels would pull it down to about
        // 191.
        EXPECT_GE(c.r, 250) << "dark fringe at x = " << x;
        // Green is 0 on solid red and 255 on the background; only values in between count as a
        // filtered edge.
        blended += (c.g > 10 && c.g < 245) ? 1 : 0;
    }
    EXPECT_GT(blended, 0) << "the edge is filtered, not cut";
}

TEST_F(RenderBackendTest, TexturesOutliveTheRendererTheyWereDrawnWith)
{
    Texture* texture = Texture::createWithImage(Image(4, 4, kGreen));
    ASSERT_NE(texture, nullptr);
    // The second round draws the same texture with a new renderer after the first has been
    // destroyed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto backend = makeBackend();
        ASSERT_NE(backend, nullptr);
        backend->clear(kBlack);
        // The list belongs to the fixture and outlives the round, so it is emptied to leave only
        // this round's quad.
        m_list.clear();
        addRect(m_list, Rect(0, 0, 20, 30), kWhite, texture);
        backend->draw(m_list);
        EXPECT_EQ(backend->readPixels().pixel(20, 30), kGreen);
    }
}

TEST_F(RenderBackendTest, OneLiveRendererAndPositiveSizesOnly)
{
    test::LogCapture log;
    // No renderer is live yet, so these refusals can only come from the sizes.
    EXPECT_EQ(RenderBackend::createHeadless(0, 960), nullptr);
    EXPECT_EQ(RenderBackend::createHeadless(640, -1), nullptr);
    EXPECT_TRUE(log.contains({"0x960", "positive"}));
    auto first = RenderBackend::createHeadless(8, 8);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RenderBackend::createHeadless(8, 8), nullptr);
    EXPECT_TRUE(log.contains({"already live"}));
    // Destroying the renderer frees the single slot, and the next creation succeeds.
    first.reset();
    EXPECT_NE(RenderBackend::createHeadless(8, 8), nullptr);
}

TEST_F(RenderBackendTest, ScreenshotRoundTripsThroughPng)
{
    auto backend = makeBackend();
    ASSERT_NE(backend, nullptr);
    backend->clear(kBlack);
    addRect(m_list, Rect(0, 0, 10, 15), kRed);
    backend->draw(m_list);
    test::TempDirectory dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(backend->saveScreenshot(path));
    const Image back = Image::load(path);
    ASSERT_EQ(back.width(), 40);
    // The quad fills x 0 to 19 and y 30 to 59; a file written upside down would have black here.
    EXPECT_EQ(back.pixel(2, 58), kRed);
    EXPECT_EQ(back.pixel(38, 2), kBlack);

    // Starts after the successful save, so the message must come from the failing one.
    test::LogCapture log;
    EXPECT_FALSE(backend->saveScreenshot(dir.path() + "/no/such/folder/shot.png"));
    EXPECT_TRUE(log.contains({"shot.png"}));
}

} // namespace
} // namespace pe
