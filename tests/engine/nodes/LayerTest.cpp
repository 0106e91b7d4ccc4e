#include "support/RenderTestSupport.h"
#include "support/SceneTestSupport.h"

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/render/DrawList.h"

namespace pe::test {
namespace {

class LayerTest : public SceneTest {};

TEST_F(LayerTest, LayersDefaultToTheVisibleAreaPlacedByTheirCorner)
{
    director()->setFrameSize({640.0f, 1136.0f});
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), (Size{320.0f, 568.0f}));
    layer->setPosition(0.0f, 0.0f);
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
    EXPECT_EQ(list.getVertices()[0].color, (Color4B{255, 10, 20, 100}));
    EXPECT_EQ(list.getVertices()[0].position, (Vec2{5.0f, 6.0f}));
    EXPECT_EQ(list.getVertices()[3].position, (Vec2{35.0f, 46.0f}));
    EXPECT_EQ(list.getBatches().front().texture, nullptr);

    layer->setOpacity(0); // fully transparent: nothing to draw
    list.clear();
    parent->visit(list, Mat4::identity(), true);
    EXPECT_EQ(list.getTriangleCount(), 0u);
}

struct GradientCase {
    Vec2 direction;
    Color4B bottomLeft;
    Color4B bottomRight;
    Color4B topLeft;
    Color4B topRight;
};

void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << "towards " << c.direction.x << "," << c.direction.y;
}

class LayerGradientTest : public SceneTest, public ::testing::WithParamInterface<GradientCase> {};

const Color4B kStart{0, 0, 0, 200};
const Color4B kEnd{100, 200, 250, 0};
const Color4B kMid{50, 100, 125, 100};

TEST_P(LayerGradientTest, StartColourBehindTheVectorEndColourAhead)
{
    const GradientCase c = GetParam();
    LayerGradient* g = LayerGradient::create(kStart, kEnd, c.direction);
    EXPECT_EQ(g->colorAt(0, 0), c.bottomLeft);
    EXPECT_EQ(g->colorAt(1, 0), c.bottomRight);
    EXPECT_EQ(g->colorAt(0, 1), c.topLeft);
    EXPECT_EQ(g->colorAt(1, 1), c.topRight);
}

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
    g->setOpacity(51);
    DrawList list;
    g->visit(list, Mat4::identity(), true);
    ASSERT_EQ(list.getVertices().size(), 4u);
    EXPECT_EQ(list.getVertices()[2].color, (Color4B{255, 255, 255, 51})); // top left: start
    EXPECT_EQ(list.getVertices()[0].color, (Color4B{0, 0, 0, 51}));       // bottom left: end
}

// The frame's gradient is copied from a picture of itself: the same pixels
// as shading the quad straight into the frame, which a list given the same
// quad by hand does.
TEST_F(LayerTest, AGradientOverTheWholeFrameIsCopiedFromItsPictureWithTheSamePixels)
{
    const Size design{32.0f, 48.0f};
    constexpr float kScale = 2.0f;
    director()->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedWidth);
    director()->setFrameSize({design.width * kScale, design.height * kScale});
    const Color4B top{43, 143, 140, 255};
    const Color4B bottom{10, 58, 64, 255};
    LayerGradient* gradient = LayerGradient::create(top, bottom);
    ASSERT_EQ(gradient->getContentSize(), design);
    const Image copied = rendertest::renderNode(gradient, design, kScale, {0, 0, 0, 255});
    ASSERT_NE(gradient->getPicture(), nullptr) << "the whole frame, opaque: drawn once into its picture";

    auto backend = RenderBackend::createHeadless(64, 96);
    ASSERT_NE(backend, nullptr);
    backend->setViewTransform(kScale, Vec2());
    DrawList list;
    list.setCamera(Camera(design));
    list.addQuad(nullptr, Mat4::identity(), Rect{{0.0f, 0.0f}, design}, UvRect{}, {bottom, bottom, top, top});
    backend->clear({0, 0, 0, 255});
    backend->draw(list);
    const Image shaded = backend->readPixels();
    ASSERT_EQ(copied.width(), shaded.width());
    for (int y = 0; y < shaded.height(); ++y)
        for (int x = 0; x < shaded.width(); ++x)
            ASSERT_EQ(copied.pixel(x, y), shaded.pixel(x, y)) << "at " << x << "," << y;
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
    const Case cases[] = {
        {"a translucent end", {10, 58, 64, 254}, design, false},
        {"half the frame", {10, 58, 64, 255}, {16.0f, 48.0f}, false},
        {"inside a picture of the scene", {10, 58, 64, 255}, design, true},
    };
    for (const Case& c : cases) {
        LayerGradient* gradient = LayerGradient::create({43, 143, 140, 255}, c.end);
        gradient->setContentSize(c.size);
        DrawList list;
        list.setCamera(Camera(design));
        RefPtr<Texture> scenePicture = Texture::createRenderTarget(64, 96);
        if (c.inTargetPass)
            list.beginTarget(scenePicture.get(), {0, 0, 0, 255});
        gradient->visit(list, Mat4::identity(), true);
        if (c.inTargetPass)
            list.endTarget();
        EXPECT_EQ(gradient->getPicture(), nullptr) << c.what;
        ASSERT_FALSE(list.getBatches().empty()) << c.what;
        EXPECT_EQ(list.getBatches().back().texture, nullptr) << c.what << ": shaded straight";
    }
    rendertest::endFrame();
}

} // namespace
} // namespace pe::test
