/*
 * Adds quads and triangles to a DrawList and inspects the vertices, indices and batches it builds,
 * without drawing them. Vertices are projected, clipped and faded as they are added, so camera,
 * frame size, clip and opacity have to be set before the quad they should affect. A flat quad
 * stays four vertices, one turned about the vertical can become strips on whole pixels, and others
 * with depth get a grid; the tests tell these apart by their counts and compare positions with
 * Camera::project. The last tests check the Camera alone.
 */
#include "engine/render/DrawList.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pe::test {
namespace {

// Small real textures, made once and kept for the whole run (reachable, so
// not reported as leaks); texture 2 has a white block.
Texture* fakeTexture(int n)
{
    // The initialiser of a function-local static runs once, on the first call. n must be 0, 1 or
    // 2; the index is not checked.
    static const auto* textures = [] {
        auto* made = new std::vector<RefPtr<Texture>>();
        for (int i = 0; i < 3; ++i) {
            Image image(8, 8, Color4B(40, 80, static_cast<std::uint8_t>(100 + i), 255));
            for (int y = 4; y < 8; ++y) {
                for (int x = 4; x < 8; ++x) {
                    // Texels 4 to 7 both ways are white in all three textures; what sets texture 2
                    // apart is that it adopts the block below.
                    image.setPixel(x, y, Color4B(255, 255, 255, 255));
                }
            }
            made->emplace_back(Texture::createWithImage(image));
        }
        EXPECT_TRUE((*made)[2]->adoptWhiteRegion(Rect(4, 4, 4, 4)));
        // Has to come after the RefPtrs in the vector have taken their references, or the pool
        // would release the last one.
        AutoreleasePool::instance().drain();
        return made;
    }();
    return (*textures)[static_cast<std::size_t>(n)].get();
}

// Sums half the absolute cross product of each triangle, so the winding does not matter. Parts
// that overlap count twice: two equal quads give double the area.
float area(const DrawList& list)
{
    float total = 0.0f;
    const auto& v = list.getVertices();
    const auto& idx = list.getIndices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].position;
        const Vec2 b = v[idx[i + 1]].position;
        const Vec2 c = v[idx[i + 2]].position;
        total += std::fabs((b - a).cross(c - a)) * 0.5f;
    }
    return total;
}

const Rect kSquare{0.0f, 0.0f, 100.0f, 100.0f};
const Color4B kWhite{255, 255, 255, 255};

TEST(DrawListTest, ConsecutiveTrianglesOfOneTextureShareABatch)
{
    DrawList list;
    const Mat4 world;
    for (Texture* t :
         {fakeTexture(0), fakeTexture(0), fakeTexture(1), static_cast<Texture*>(nullptr), fakeTexture(0)}) {
        list.addQuad(t, world, kSquare, UvRect{}, kWhite);
    }
    const auto& b = list.getBatches();
    // Five quads make four batches, as the texture changes before the third, fourth and fifth. The
    // later use of texture 0 gets a batch of its own, since moving it forward would change the
    // drawing order.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].texture, fakeTexture(0));
    EXPECT_EQ(b[0].indexCount, 12u);
    EXPECT_EQ(b[1].texture, fakeTexture(1));
    EXPECT_EQ(b[2].texture, nullptr);
    EXPECT_EQ(b[3].firstIndex, 24u);
    EXPECT_EQ(b[3].indexCount, 6u);
    EXPECT_EQ(list.getVertices().size(), 20u);
}

TEST(DrawListTest, PlainQuadsJoinTheBatchOfATextureWithAWhiteRegion)
{
    DrawList list;
    const Mat4 world;
    // plain, white-region texture, plain, plain, other texture, plain
    list.addQuad(nullptr, world, kSquare, UvRect{}, kWhite);
    list.addQuad(fakeTexture(2), world, kSquare, UvRect{}, kWhite);
    list.addQuad(nullptr, world, kSquare, UvRect{}, Color4B(10, 20, 30, 255));
    list.addQuad(nullptr, world, kSquare, UvRect{}, kWhite);
    list.addQuad(fakeTexture(0), world, kSquare, UvRect{}, kWhite);
    list.addQuad(nullptr, world, kSquare, UvRect{}, kWhite);
    const auto& b = list.getBatches();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].texture, nullptr); // nothing to join yet
    EXPECT_EQ(b[1].texture, fakeTexture(2));
    // Texture 2's own quad and the two plain ones after it: 3 * 6 indices.
    EXPECT_EQ(b[1].indexCount, 18u);
    EXPECT_EQ(b[2].texture, fakeTexture(0));
    EXPECT_EQ(b[3].texture, nullptr); // texture 0 has no white region
    // The joined quads sample the inside of the white block only.
    const Rect white = fakeTexture(2)->getWhiteUvRect();
    // The region is a texel smaller on each side than the adopted block: 4 to 8 becomes 5 to 7, so
    // linear filtering at its rim still reads white.
    EXPECT_FLOAT_EQ(white.origin.x, 5.0f / 8.0f);
    EXPECT_FLOAT_EQ(white.size.width, 2.0f / 8.0f);
    // Vertices 8 to 15 belong to the third and fourth quads added, the plain ones that joined
    // texture 2.
    for (std::size_t i = 8; i < 16; ++i) {
        const Vec2 uv = list.getVertices()[i].uv;
        EXPECT_GE(uv.x, 5.0f / 8.0f);
        EXPECT_LE(uv.x, 7.0f / 8.0f);
        EXPECT_GE(uv.y, 5.0f / 8.0f);
        EXPECT_LE(uv.y, 7.0f / 8.0f);
    }
    // A block that is not all white is refused.
    EXPECT_FALSE(fakeTexture(0)->adoptWhiteRegion(Rect(2, 2, 4, 4)));
    // These four texels are white, so size alone decides: 2 texels less one on each side leaves
    // nothing.
    EXPECT_FALSE(fakeTexture(0)->adoptWhiteRegion(Rect(5, 5, 2, 2))); // too small to sample safely
}

TEST(DrawListTest, ATargetPassClearsFirstAndStartsFromFullOpacity)
{
    DrawList list;
    const Mat4 world;
    RefPtr<Texture> picture = Texture::createRenderTarget(16, 16);
    AutoreleasePool::instance().drain(); // held by picture alone
    ASSERT_NE(picture, nullptr);
    list.pushOpacity(0.5f);
    list.addQuad(nullptr, world, kSquare, UvRect{}, kWhite);
    list.beginTarget(picture.get(), Color4B(1, 2, 3, 255));
    list.addQuad(nullptr, world, kSquare, UvRect{}, kWhite);
    list.endTarget();
    list.addQuad(picture.get(), world, kSquare, UvRect{}, kWhite);
    list.popOpacity();
    list.endTarget(); // unmatched: logged, nothing changes
    const auto& b = list.getBatches();
    // The pass splits the list in three: screen, picture, screen. The middle batch carries the
    // clear with it, so the picture is cleared before its first triangle.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].target, nullptr);
    EXPECT_FALSE(b[0].clearsTarget);
    EXPECT_TRUE(b[1].clearsTarget);
    EXPECT_EQ(b[1].target, picture.get());
    EXPECT_EQ(b[1].clearColor, Color4B(1, 2, 3, 255));
    EXPECT_EQ(b[1].indexCount, 6u); // the quad drawn into the picture
    EXPECT_EQ(b[2].texture, picture.get());
    EXPECT_EQ(b[2].target, nullptr);
    // Vertices 0, 4 and 8 each start a quad; 255 * 0.5 = 127.5 is rounded up to 128.
    EXPECT_EQ(list.getVertices()[0].color.a, 128); // faded outside
    EXPECT_EQ(list.getVertices()[4].color.a, 255); // full inside the picture
    EXPECT_EQ(list.getVertices()[8].color.a, 128); // faded again after it
}

TEST(DrawListTest, ClearKeepsTheBuffersOfAWarmList)
{
    DrawList list;
    const Vec2 clip[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    auto frame = [&] {
        list.clear();
        list.pushClip(clip, 4);
        for (int i = 0; i < 50; ++i) {
            list.addQuad(fakeTexture(i % 2), Mat4::rotationY(30.0f), kSquare, UvRect{}, kWhite);
        }
        list.popClip();
    };
    frame();
    const DrawVertex* vertices = list.getVertices().data();
    const std::uint32_t* indices = list.getIndices().data();
    const std::size_t capacity = list.getVertices().capacity();
    // The same work needs no more room than the first frame did, so unchanged addresses show that
    // clear kept the storage.
    frame();
    EXPECT_EQ(list.getVertices().data(), vertices);
    EXPECT_EQ(list.getIndices().data(), indices);
    EXPECT_EQ(list.getVertices().capacity(), capacity);
}

TEST(DrawListTest, QuadWithDepthIsSubdividedByItsOnScreenSizeAndFlatQuadIsNot)
{
    struct Case {
        const char* name;
        Rect rect;
        Mat4 world;
        int minCells; // per side, at least
        int maxCells; // per side, at most
    };
    const Camera camera(Size(320, 480));
    // Size on screen counts as well as the angle: the 24-point coin at 60 degrees stays a single
    // cell, while the whole screen at 45 degrees needs at least 5 per side. The last case turns
    // about the vertical and then leans, so its sides are not upright and it gets a grid, not
    // strips.
    const Case cases[] = {
        {"flat", Rect(0, 0, 100, 100), Mat4(), 1, 1},
        // Tilted about the horizontal: quads turned only about the vertical are cut into strips instead.
        {"a coin tilting face-on", Rect(-12, -12, 24, 24), Mat4::translation(160, 240, 0) * Mat4::rotationX(60.0f), 1,
         1},
        {"a card half tilted", Rect(-50, -70, 100, 140), Mat4::translation(160, 240, 0) * Mat4::rotationX(45.0f), 2, 6},
        {"the whole screen tilted", Rect(-160, -240, 320, 480), Mat4::translation(160, 240, 0) * Mat4::rotationX(45.0f),
         5, DrawList::kMaxDepthSubdivisions},
        {"a card turned and leaning", Rect(-50, -70, 100, 140),
         Mat4::translation(160, 240, 0) * Mat4::rotationZ(20.0f) * Mat4::rotationY(45.0f), 2, 6},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.setCamera(camera);
        list.addQuad(nullptr, c.world, c.rect, UvRect{}, kWhite);
        const std::size_t triangles = list.getTriangleCount();
        // A grid of n cells per side has 2 * n * n triangles, so 18 triangles give sqrt(18 / 2) =
        // 3. Neighbouring cells share corners, which makes 4 * 4 = 16 vertices for that grid.
        const auto cells = static_cast<int>(std::lround(std::sqrt(triangles / 2.0)));
        EXPECT_GE(cells, c.minCells) << c.name;
        EXPECT_LE(cells, c.maxCells) << c.name;
        EXPECT_EQ(list.getVertices().size(), static_cast<std::size_t>((cells + 1) * (cells + 1))) << c.name;
        // Each cell is mapped affinely: its centre lands halfway along its
        // diagonal, which must be within the error bound (with the
        // estimate's slack) of where perspective puts it.
        const std::vector<DrawVertex>& v = list.getVertices();
        float worst = 0.0f;
        for (int row = 0; row < cells; ++row) {
            for (int col = 0; col < cells; ++col) {
                // Vertices run row by row from the bottom left, cells + 1 to a row, so tr is one
                // row up and one place further on.
                const Vec2 bl = v[static_cast<std::size_t>(row * (cells + 1) + col)].position;
                const Vec2 tr = v[static_cast<std::size_t>((row + 1) * (cells + 1) + col + 1)].position;
                const float s = (col + 0.5f) / cells;
                const float t = (row + 0.5f) / cells;
                const Vec3 centre = c.world.transformPoint(
                    Vec3{c.rect.origin.x + s * c.rect.size.width, c.rect.origin.y + t * c.rect.size.height, 0.0f});
                worst = std::max(worst, ((bl + tr) * 0.5f).distance(camera.project(centre)));
            }
        }
        EXPECT_LE(worst, 2.0f * DrawList::kMaxAffineError) << c.name;
    }
}

// The point s of the way from a to b.
Vec3 along(Vec3 a, Vec3 b, float s)
{
    return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
}

TEST(DrawListTest, AQuadTurnedAboutTheVerticalBecomesUprightStripsOnWholePixels)
{
    struct Case {
        const char* name;
        Rect rect;
        float degrees;
        Texture* texture; // null: plain colour
    };
    const Case cases[] = {
        {"a card a third turned", Rect(-50, -70, 100, 140), 30.0f, fakeTexture(0)},
        {"a card nearly edge-on", Rect(-50, -70, 100, 140), 75.0f, fakeTexture(0)},
        {"a card turned the other way", Rect(-50, -70, 100, 140), -40.0f, fakeTexture(1)},
        {"the whole screen half turned, plain", Rect(-160, -240, 320, 480), 45.0f, nullptr},
        {"a small coin off-centre", Rect(60, 120, 24, 24), 50.0f, fakeTexture(0)},
    };
    constexpr float kScale = 2.0f; // pixels per point
    const Camera camera(Size(320, 480));
    for (const Case& c : cases) {
        const Mat4 world = Mat4::translation(160, 240, 0) * Mat4::rotationY(c.degrees);
        DrawList list;
        list.setCamera(camera);
        // 640 / 320 gives the 2 pixels per point of kScale, so whole pixels lie at multiples of
        // 0.5 points. The list needs this before the quad, as it rounds the strips while adding
        // them.
        list.setFramePixels(Size(640, 960));
        list.addQuad(c.texture, world, c.rect, UvRect{}, kWhite);
        const std::vector<DrawVertex>& v = list.getVertices();
        // Strips do not share vertices: each has 4 of its own and 6 indices.
        ASSERT_EQ(v.size() % 4, 0u) << c.name;
        const std::size_t strips = v.size() / 4;
        EXPECT_GE(strips, 2u) << c.name;
        EXPECT_EQ(list.getIndices().size(), strips * 6) << c.name;

        const float x0 = c.rect.origin.x;
        const float y0 = c.rect.origin.y;
        const float x1 = x0 + c.rect.size.width;
        const float y1 = y0 + c.rect.size.height;
        // The corners before projection. A turn about the vertical leaves both ends of the left
        // side at one depth, and likewise the right side, so these sides stay upright on screen.
        const Vec3 bl = world.transformPoint(Vec3{x0, y0, 0.0f});
        const Vec3 br = world.transformPoint(Vec3{x1, y0, 0.0f});
        const Vec3 tl = world.transformPoint(Vec3{x0, y1, 0.0f});
        const Vec3 tr = world.transformPoint(Vec3{x1, y1, 0.0f});
        const auto wholePixel = [&](float points) {
            return std::fabs(points * kScale - std::round(points * kScale)) < 1e-3f;
        };
        // The outer edges go to the nearest pixel, so they may be off by half a pixel, 0.25 points
        // here.
        EXPECT_NEAR(v.front().position.x, camera.project(bl).x, 0.5f / kScale) << c.name;
        EXPECT_NEAR(v.back().position.x, camera.project(br).x, 0.5f / kScale) << c.name;
        const float texels = c.texture ? static_cast<float>(c.texture->getPixelsWide()) : 0.0f;
        for (std::size_t k = 0; k < strips; ++k) {
            // A strip's corners are stored bottom left, bottom right, top left, top right.
            const DrawVertex& sbl = v[4 * k];
            const DrawVertex& sbr = v[4 * k + 1];
            const DrawVertex& stl = v[4 * k + 2];
            const DrawVertex& str = v[4 * k + 3];
            // An axis-aligned rectangle on whole pixels, joining the strip before it.
            EXPECT_EQ(sbl.position.y, sbr.position.y) << c.name;
            EXPECT_EQ(stl.position.y, str.position.y) << c.name;
            EXPECT_EQ(sbl.position.x, stl.position.x) << c.name;
            EXPECT_EQ(sbr.position.x, str.position.x) << c.name;
            EXPECT_GT(sbr.position.x, sbl.position.x) << c.name;
            EXPECT_TRUE(wholePixel(sbl.position.x) && wholePixel(sbr.position.x) && wholePixel(sbl.position.y)
                        && wholePixel(stl.position.y))
                << c.name << ", strip " << k;
            if (k > 0) {
                // 4 * k - 3 is the bottom right of the strip before, vertex 1 when k is 1. The
                // comparison is exact because even a tiny gap or overlap could show as a seam.
                EXPECT_EQ(sbl.position.x, v[4 * k - 3].position.x) << c.name << ", strip " << k;
            }
            // At both of its sides, its level top and bottom and its texture
            // are within the bound (and half a pixel of rounding, and one
            // texel for a texture magnified past a strip) of the perspective.
            for (const DrawVertex* side : {&sbl, &sbr}) {
                // Goes from a screen x back to the share of the way along the quad's bottom edge
                // in the world. Rounding can put an outer edge a little beyond the quad, hence the
                // clamp.
                const float share = std::clamp(camera.shareAtX(bl, br, side->position.x), 0.0f, 1.0f);
                const float slack = DrawList::kMaxAffineError + 0.5f / kScale;
                EXPECT_NEAR(sbl.position.y, camera.project(along(bl, br, share)).y, slack) << c.name;
                EXPECT_NEAR(stl.position.y, camera.project(along(tl, tr, share)).y, slack) << c.name;
                if (c.texture) {
                    EXPECT_NEAR(side->uv.x * texels, share * texels, 1.05f) << c.name << ", strip " << k;
                }
            }
            EXPECT_EQ(sbl.uv.y, 1.0f) << c.name;
            EXPECT_EQ(stl.uv.y, 0.0f) << c.name;
        }
    }
}

TEST(DrawListTest, TurnedQuadsThatACopyCannotShowKeepTheGrid)
{
    struct Case {
        const char* name;
        Mat4 world;
        UvRect uv;
        QuadColors colors;
    };
    const QuadColors plain{kWhite, kWhite, kWhite, kWhite};
    const Mat4 centre = Mat4::translation(160, 240, 0);
    // Upright strips are stretched copies of texture columns. These cases do not fit that: the
    // first is seen from behind, so left and right are swapped, the second has differing corner
    // colours, and the third has its image stored turned, so a column on screen is a row in the
    // texture.
    const Case cases[] = {
        {"turned past edge-on (mirrored)", centre * Mat4::rotationY(135.0f), UvRect{}, plain},
        {"a gradient", centre * Mat4::rotationY(45.0f), UvRect{},
         QuadColors{kWhite, kWhite, Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)}},
        {"a frame turned in its sheet", centre * Mat4::rotationY(45.0f), UvRect{0, 0, 1, 1, true}, plain},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.setCamera(Camera(Size(320, 480)));
        list.setFramePixels(Size(640, 960));
        list.addQuad(fakeTexture(0), c.world, Rect(-50, -70, 100, 140), c.uv, c.colors);
        // Both counts are needed to tell a grid from strips. Four strips also have 8 triangles, as
        // a 2x2 grid does, but 16 vertices where the grid has 9.
        const auto cells = static_cast<std::size_t>(std::lround(std::sqrt(list.getTriangleCount() / 2.0)));
        EXPECT_GE(cells, 1u) << c.name;
        EXPECT_EQ(list.getTriangleCount(), 2 * cells * cells) << c.name;
        EXPECT_EQ(list.getVertices().size(), (cells + 1) * (cells + 1)) << c.name;
    }
}

TEST(DrawListTest, ClippingCutsToTheIntersectionOfTheStack)
{
    DrawList list;
    const Vec2 inner[] = {{25, 25}, {75, 25}, {75, 75}, {25, 75}};
    const Vec2 shifted[] = {{50, 150}, {150, 150}, {150, 50}, {50, 50}}; // clockwise
    list.pushClip(inner, 4);
    list.addQuad(nullptr, Mat4(), kSquare, UvRect{}, kWhite);
    EXPECT_NEAR(area(list), 2500.0f, 1e-2f);
    for (const DrawVertex& v : list.getVertices()) {
        EXPECT_GE(v.position.x, 25.0f - 1e-4f);
        EXPECT_LE(v.position.x, 75.0f + 1e-4f);
        // uv follows the cut: u = x / 100, v runs top (0) to bottom (1).
        EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-4f);
        EXPECT_NEAR(v.uv.y, 1.0f - v.position.y / 100.0f, 1e-4f);
    }
    list.clear();
    // Pushed again because clear emptied the stack, though the first clip was never popped; the
    // depth of 0 at the end depends on it.
    list.pushClip(inner, 4);
    list.pushClip(shifted, 4);
    list.addQuad(nullptr, Mat4(), kSquare, UvRect{}, kWhite);
    // The clips have 50 to 75 in common in x and y: 25 * 25 = 625. The second is listed clockwise,
    // so the direction of the points does not matter.
    EXPECT_NEAR(area(list), 625.0f, 1e-2f);
    list.popClip();
    list.addQuad(nullptr, Mat4(), kSquare, UvRect{}, kWhite);
    // Back to the first clip alone. Nothing was cleared in between, so its 2500 adds to the 625.
    EXPECT_NEAR(area(list), 625.0f + 2500.0f, 1e-1f);
    list.popClip();
    EXPECT_EQ(list.getClipDepth(), 0u);
}

TEST(DrawListTest, EmptyOrDisjointClipDropsEverythingAndBadCallsAreLogged)
{
    test::LogCapture log;
    DrawList list;
    const Vec2 far[] = {{500, 500}, {600, 500}, {600, 600}};
    const Vec2 near[] = {{0, 0}, {10, 0}, {0, 10}};
    list.pushClip(near, 3);
    // The two triangles do not meet, so the stack is left with an empty area and the quad is
    // dropped whole.
    list.pushClip(far, 3);
    list.addQuad(nullptr, Mat4(), kSquare, UvRect{}, kWhite);
    list.popClip();
    list.popClip();
    list.popClip(); // one too many
    // Two points enclose no area. The call is logged but still adds an empty level: the quad after
    // it is dropped, and the pop that follows has a match.
    list.pushClip(near, 2);
    list.addQuad(nullptr, Mat4(), kSquare, UvRect{}, kWhite);
    list.popClip();
    EXPECT_EQ(list.getTriangleCount(), 0u);

    const DrawVertex v[3] = {};
    const std::uint32_t badIndex[3] = {0, 1, 7};
    // Four indices make one triangle and one left over; the triangle is kept and the leftover
    // logged. An index out of range, as in badIndex, drops its triangle.
    const std::uint32_t ragged[4] = {0, 1, 2, 0};
    list.addTriangles(nullptr, v, 3, badIndex, 3);
    EXPECT_EQ(list.getTriangleCount(), 0u);
    list.addTriangles(nullptr, v, 3, ragged, 4);
    EXPECT_EQ(list.getTriangleCount(), 1u);
    // The extra pop, the two-point clip, the bad index and the leftover index make the four lines.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(DrawListTest, OpacityStackScalesAlphaOfWhatIsAdded)
{
    DrawList list;
    list.pushOpacity(0.5f);
    list.pushOpacity(0.5f);
    list.addQuad(nullptr, Mat4(), kSquare, UvRect{}, Color4B{10, 20, 30, 200});
    list.popOpacity();
    list.popOpacity();
    list.addQuad(nullptr, Mat4(), kSquare, UvRect{}, Color4B{10, 20, 30, 200});
    // Levels multiply: 0.5 * 0.5 * 200 = 50, and the colour itself is untouched. The emptied stack
    // leaves the second quad at 200.
    EXPECT_EQ(list.getVertices().front().color, (Color4B{10, 20, 30, 50}));
    EXPECT_EQ(list.getVertices().back().color, (Color4B{10, 20, 30, 200}));
}

struct UvCase {
    bool rotated;
    Vec2 bottomLeft;
    Vec2 bottomRight;
    Vec2 topLeft;
    Vec2 topRight;
};

// GoogleTest finds this function by its argument type and uses it to print the case, where it
// would otherwise show raw bytes.
void PrintTo(const UvCase& c, std::ostream* os)
{
    *os << (c.rotated ? "rotated" : "upright");
}

class DrawListUvTest : public ::testing::TestWithParam<UvCase> {};

TEST_P(DrawListUvTest, CornersMapToTheRegion)
{
    const UvCase c = GetParam();
    DrawList list;
    // v grows downwards, so an upright image has v = 1 along its bottom. When turned, the quad's
    // bottom runs down the region's left side, from (0.25, 0.5) to (0.25, 1).
    list.addQuad(fakeTexture(0), Mat4(), kSquare, UvRect{0.25f, 0.5f, 0.75f, 1.0f, c.rotated}, kWhite);
    const auto& v = list.getVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].uv, c.bottomLeft);
    EXPECT_EQ(v[1].uv, c.bottomRight);
    EXPECT_EQ(v[2].uv, c.topLeft);
    EXPECT_EQ(v[3].uv, c.topRight);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawListUvTest,
                         ::testing::Values(UvCase{false, {0.25f, 1.0f}, {0.75f, 1.0f}, {0.25f, 0.5f}, {0.75f, 0.5f}},
                                           // Stored turned clockwise: the image's top-left is the region's top-right.
                                           UvCase{true, {0.25f, 0.5f}, {0.25f, 1.0f}, {0.75f, 0.5f}, {0.75f, 1.0f}}));

TEST(DrawListTest, LocalTrianglesAreProjectedThroughTheTransform)
{
    DrawList list;
    const DrawVertex local[3] = {{{0, 0}, kWhite, {}}, {{10, 0}, kWhite, {}}, {{0, 10}, kWhite, {}}};
    const std::uint32_t idx[3] = {0, 1, 2};
    // No camera was set, and at depth 0 the corner just moves: (10, 0) + (5, 6) = (15, 6).
    list.addTriangles(nullptr, Mat4::translation(5, 6), local, 3, idx, 3);
    EXPECT_EQ(list.getVertices()[1].position, (Vec2{15.0f, 6.0f}));
    EXPECT_EQ(list.project(Mat4::translation(1, 2), {3, 4}), (Vec2{4.0f, 6.0f}));
}

TEST(CameraTest, ZeroDepthMapsToItselfAndDepthScalesAboutTheCentre)
{
    const Camera camera({320.0f, 480.0f});
    EXPECT_EQ(camera.project({10.0f, 20.0f, 0.0f}), (Vec2{10.0f, 20.0f}));
    // The eye is about 415.7 from the screen, so depth 50 enlarges by 415.7 / 365.7 = 1.137: x
    // goes from 100 right of the centre to 113.7, which is 273.7. y is on the centre and stays.
    const Vec2 nearer = camera.project({260.0f, 240.0f, 50.0f}); // towards the viewer
    EXPECT_GT(nearer.x, 260.0f);
    EXPECT_FLOAT_EQ(nearer.y, 240.0f);
    const Vec2 farther = camera.project({260.0f, 240.0f, -50.0f});
    EXPECT_LT(farther.x, 260.0f);
    EXPECT_FALSE(camera.isVisible({0.0f, 0.0f, camera.getEyeDistance() + 1.0f}));
    // Half the height over the tangent of 30 degrees: from this distance a view angle of 60
    // degrees takes in exactly the 480 points.
    EXPECT_NEAR(camera.getEyeDistance(), 240.0f / std::tan(3.14159265f / 6.0f), 1e-2f);
}

TEST(CameraTest, ShareAtXInvertsTheProjectionAlongASegment)
{
    const Camera camera({320.0f, 480.0f});
    const Vec3 a{100.0f, 50.0f, 40.0f};
    const Vec3 b{250.0f, 50.0f, -60.0f};
    for (float s : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        // s is a share of the length in the world. The ends lie at different depths, so the middle
        // of the segment does not land in the middle of its image, and a plain ratio of screen
        // distances would fail here.
        EXPECT_NEAR(camera.shareAtX(a, b, camera.project(along(a, b, s)).x), s, 1e-4f) << s;
    }
    // A segment seen end-on (towards the eye through the centre) has no single share.
    EXPECT_TRUE(std::isnan(camera.shareAtX({160.0f, 100.0f, 0.0f}, {160.0f, 100.0f, 50.0f}, 160.0f)));
}

} // namespace
} // namespace pe::test
