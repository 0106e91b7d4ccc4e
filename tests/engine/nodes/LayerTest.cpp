/*
 * Checks the size, colours and drawing of plain, coloured and gradient layers. Some tests visit a
 * node and read the vertices and batches left in a DrawList; one goes on to real pixels through a
 * headless backend. An opaque gradient over the whole frame is drawn once into a picture of its
 * own and copied from there, and any other is shaded directly. The tests of that choice set the
 * design resolution and frame size on the director, then the camera and frame pixels on the list,
 * before the visit in which the gradient chooses.
 */
#include "support/RenderTestSupport.h"
#include "support/SceneTestSupport.h"

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace pe::test {
namespace {

class LayerTest : public SceneTest {};

TEST_F(LayerTest, LayersDefaultToTheVisibleAreaPlacedByTheirCorner)
{
    director()->setFrameSize({640.0f, 1136.0f});
    Layer* layer = Layer::create();
    // The visible area is in design units: here a frame of 640 by 1136 pixels gives 320 by 568.
    EXPECT_EQ(layer->getContentSize(), (Size{320.0f, 568.0f}));
    layer->setPosition(0.0f, 0.0f);
    // If the layer were placed by its centre, this corner would land at (-160, -284).
    EXPECT_EQ(layer->convertToWorldSpace({0.0f, 0.0f}), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(LayerColor::create({0, 0, 0, 120})->getContentSize(), (Size{320.0f, 568.0f}));
}

TEST_F(LayerTest, ColorLayerDrawsItsDisplayedColourAndOpacity)
{
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    LayerColor* layer = LayerColor::create({255, 10, 20, 200}, 30.0f, 40.0f);
    parent->addChild(layer);
    layer->setPosition(5.0f, 6.0f);
    DrawList list;
    parent->visit(list, Mat4::identity(), true);
    ASSERT_EQ(list.getVertices().size(), 4u);
    // The layer's alpha is scaled by the parent's opacity: 200 * 128 / 255 is 100.4, stored as
    // 100. The colour channels are not scaled.
    EXPECT_EQ(list.getVertices()[0].color, (Color4B{255, 10, 20, 100}));
    EXPECT_EQ(list.getVertices()[0].position, (Vec2{5.0f, 6.0f}));
    // Vertex 0 is the bottom left corner and vertex 3 the top right: 5 + 30 = 35 and 6 + 40 = 46.
    EXPECT_EQ(list.getVertices()[3].position, (Vec2{35.0f, 46.0f}));
    EXPECT_EQ(list.getBatches().front().texture, nullptr);

    layer->setOpacity(0); // fully transparent: nothing to draw
    list.clear();
    parent->visit(list, Mat4::identity(), true);
    EXPECT_EQ(list.getTriangleCount(), 0u);
}

// A direction and the colour expected at each corner, with y pointing up, so a direction of (0,
// -1) runs from top to bottom.
struct GradientCase {
    Vec2 direction;
    Color4B bottomLeft;
    Color4B bottomRight;
    Color4B topLeft;
    Color4B topRight;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GradientCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << "towards " << c.direction.x << "," << c.direction.y;
}

class LayerGradientTest : public SceneTest, public ::testing::WithParamInterface<GradientCase> {};

const Color4B kStart{0, 0, 0, 200};
const Color4B kEnd{100, 200, 250, 0};
// Halfway between the two in every channel, alpha included: (0 + 100) / 2 = 50 for red and (200 +
// 0) / 2 = 100 for alpha.
const Color4B kMid{50, 100, 125, 100};

TEST_P(LayerGradientTest, StartColourBehindTheVectorEndColourAhead)
{
    const GradientCase c = GetParam();
    LayerGradient* g = LayerGradient::create(kStart, kEnd, c.direction);
    // The arguments are fractions of the layer's width and height, counted from the bottom left
    // corner.
    EXPECT_EQ(g->colorAt(0, 0), c.bottomLeft);
    EXPECT_EQ(g->colorAt(1, 0), c.bottomRight);
    EXPECT_EQ(g->colorAt(0, 1), c.topLeft);
    EXPECT_EQ(g->colorAt(1, 1), c.topRight);
}

// With the diagonal (1, 1) the bottom left corner is the start and the top right the end; the
// other two corners lie halfway along, so they get kMid. A zero vector has no direction and gives
// the same corners as (0, -1).
INSTANTIATE_TEST_SUITE_P(Table, LayerGradientTest,
                         ::testing::Values(GradientCase{{0, -1}, kEnd, kEnd, kStart, kStart},
                                           GradientCase{{0, 1}, kStart, kStart, kEnd, kEnd},
                                           GradientCase{{1, 0}, kStart, kEnd, kStart, kEnd},
                                           GradientCase{{1, 1}, kStart, kMid, kMid, kEnd},
                                           GradientCase{{0, 0}, kEnd, kEnd, kStart, kStart})); // zero: the default

TEST_F(LayerTest, GradientDrawScalesByTheNodesOpacity)
{
    LayerGradient* g = LayerGradient::create({255, 255, 255, 255}, {0, 0, 0, 255});
    g->setContentSize({10.0f, 10.0f});
    // Both colours are opaque, so each vertex takes the node's 51 as its alpha, while white stays
    // 255 in its colour channels.
    g->setOpacity(51);
    DrawList list;
    g->visit(list, Mat4::identity(), true);
    ASSERT_EQ(list.getVertices().size(), 4u);
    EXPECT_EQ(list.getVertices()[2].color, (Color4B{255, 255, 255, 51})); // top left: start
    EXPECT_EQ(list.getVertices()[0].color, (Color4B{0, 0, 0, 51}));       // bottom left: end
}

// The frame's gradient is copied from a picture of itself, shaded by the
// layer: within a level of shading the quad straight into the frame, which a
// list given the same quad by hand does.
TEST_F(LayerTest, AGradientOverTheWholeFrameIsCopiedFromItsPictureWithinALevelOfTheSamePixels)
{
    const Size design{32.0f, 48.0f};
    constexpr float kScale = 2.0f;
    director()->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedWidth);
    // 32 by 48 at a scale of 2 is 64 by 96, the size of the headless backend below, so one frame
    // pixel is one pixel read back.
    director()->setFrameSize({design.width * kScale, design.height * kScale});
    const Color4B top{43, 143, 140, 255};
    const Color4B bottom{10, 58, 64, 255};
    LayerGradient* gradient = LayerGradient::create(top, bottom);
    ASSERT_EQ(gradient->getContentSize(), design);
    auto backend = RenderBackend::createHeadless(64, 96);
    ASSERT_NE(backend, nullptr);
    backend->setViewTransform(kScale, Vec2());
    // Each picture gets a new list and a cleared backend, so nothing carries over except what the
    // gradient itself keeps. The camera and frame pixels must be set before fill runs, because the
    // gradient is visited there.
    const auto draw = [&](const std::function<void(DrawList&)>& fill) {
        DrawList list;
        list.setCamera(Camera(design));
        list.setFramePixels(director()->getFrameSize());
        fill(list);
        backend->clear({0, 0, 0, 255});
        backend->draw(list);
        return backend->readPixels();
    };
    const Image copied = draw([&](DrawList& list) { gradient->visit(list, Mat4::identity(), true); });
    ASSERT_NE(gradient->getPicture(), nullptr) << "the whole frame, opaque: drawn once into its picture";
    // The second visit finds the picture already made. It has to match the first copy exactly,
    // while the directly shaded quad may differ by one level.
    const Image again = draw([&](DrawList& list) { gradient->visit(list, Mat4::identity(), true); });
    // The colours go in vertex order, bottom left, bottom right, top left, top right, so this is
    // the same gradient without its picture.
    const Image shaded = draw([&](DrawList& list) {
        list.addQuad(nullptr, Mat4::identity(), Rect{{0.0f, 0.0f}, design}, UvRect{}, {bottom, bottom, top, top});
    });
    for (const Image* image : {&copied, &again})
        ASSERT_EQ(image->width(), shaded.width());
    ASSERT_EQ(copied.width(), shaded.width());
    const auto near = [](Color4B a, Color4B b) {
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && a.a == b.a;
    };
    for (int y = 0; y < shaded.height(); ++y)
        for (int x = 0; x < shaded.width(); ++x) {
            ASSERT_TRUE(near(copied.pixel(x, y), shaded.pixel(x, y))) << "at " << x << "," << y;
            ASSERT_EQ(again.pixel(x, y), copied.pixel(x, y)) << "the picture kept, at " << x << "," << y;
        }
    // Top to bottom it runs the whole way: the top row is the top colour's, the bottom row the bottom's (within a
    // level: rows are shaded at their centres).
    EXPECT_TRUE(near(copied.pixel(0, 0), top));
    EXPECT_TRUE(near(copied.pixel(63, 95), bottom));

    // A list that does not say it is drawn into the frame (a picture drawn smaller, say) shades it.
    backend.reset();
    // The first gradient already holds a picture, so only a new one can show that none is made
    // here.
    LayerGradient* elsewhere = LayerGradient::create(top, bottom);
    rendertest::renderNode(elsewhere, design, 1.0f, {0, 0, 0, 255});
    EXPECT_EQ(elsewhere->getPicture(), nullptr);
    rendertest::endFrame();
}

TEST_F(LayerTest, AGradientThatDoesNotCoverTheFrameOpaquelyIsShadedEachFrame)
{
    const Size design{32.0f, 48.0f};
    director()->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedWidth);
    director()->setFrameSize({64.0f, 96.0f});
    struct Case {
        const char* what;
        Color4B end;
        Size size;
        bool inTargetPass;
    };
    // Each case misses a single condition: an end alpha of 254 is one short of opaque, and a width
    // of 16 covers half of the 32. The last repeats the half width inside a target pass, where the
    // same rule has to hold.
    const Case cases[] = {
        {"a translucent end", {10, 58, 64, 254}, design, false},
        {"half the frame", {10, 58, 64, 255}, {16.0f, 48.0f}, false},
        {"half the frame, inside a picture of the scene", {10, 58, 64, 255}, {16.0f, 48.0f}, true},
    };
    for (const Case& c : cases) {
        LayerGradient* gradient = LayerGradient::create({43, 143, 140, 255}, c.end);
        gradient->setContentSize(c.size);
        DrawList list;
        list.setCamera(Camera(design));
        list.setFramePixels(director()->getFrameSize());
        // Held here so that the target outlives the pass and the checks on its batches, since
        // beginTarget() is handed a bare pointer.
        RefPtr<Texture> scenePicture = Texture::createRenderTarget(64, 96);
        if (c.inTargetPass)
            list.beginTarget(scenePicture.get(), {0, 0, 0, 255});
        gradient->visit(list, Mat4::identity(), true);
        if (c.inTargetPass)
            list.endTarget();
        EXPECT_EQ(gradient->getPicture(), nullptr) << c.what;
        ASSERT_FALSE(list.getBatches().empty()) << c.what;
        // A batch without a texture takes its colours from the vertices alone, so the gradient was
        // not copied from a picture.
        EXPECT_EQ(list.getBatches().back().texture, nullptr) << c.what << ": shaded straight";
    }
    rendertest::endFrame();
}

// A transition draws a scene into a picture of the frame: the scene's
// gradient is copied from its own picture there too, made inside that pass.
TEST_F(LayerTest, AGradientInsideAPictureOfTheFrameIsCopiedFromItsOwnPicture)
{
    const Size design{32.0f, 48.0f};
    director()->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedWidth);
    director()->setFrameSize({64.0f, 96.0f});
    // No size is given, so the layer takes the visible area, and both ends are opaque: the two
    // conditions for a picture are met.
    LayerGradient* gradient = LayerGradient::create({43, 143, 140, 255}, {10, 58, 64, 255});
    DrawList list;
    list.setCamera(Camera(design));
    list.setFramePixels(director()->getFrameSize());
    // As many pixels as the frame, which makes this target a picture of the whole frame and not a
    // smaller one.
    RefPtr<Texture> scenePicture = Texture::createRenderTarget(64, 96);
    list.beginTarget(scenePicture.get(), {0, 0, 0, 255});
    gradient->visit(list, Mat4::identity(), true);
    list.endTarget();
    ASSERT_NE(gradient->getPicture(), nullptr);
    const std::vector<DrawBatch>& batches = list.getBatches();
    ASSERT_FALSE(batches.empty());
    // The copy is the last batch because the gradient's picture has to be filled before it can be
    // read.
    EXPECT_EQ(batches.back().texture, gradient->getPicture()) << "copied from its picture";
    EXPECT_EQ(batches.back().target, scenePicture.get()) << "into the scene's picture";
    // The visit opens a pass on the gradient's picture while the scene's pass is still open, and
    // drawing then returns to the scene's target. The batch that clears the gradient's picture is
    // the sign that the inner pass took place.
    const bool madeInside = std::any_of(batches.begin(), batches.end(), [&](const DrawBatch& batch) {
        return batch.target == gradient->getPicture() && batch.clearsTarget;
    });
    EXPECT_TRUE(madeInside);
    rendertest::endFrame();
}

} // namespace
} // namespace pe::test
