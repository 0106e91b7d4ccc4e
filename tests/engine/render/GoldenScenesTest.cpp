// Small scenes drawn headless with the software renderer and compared with
// the reference pictures in tests/golden/ (see docs/testing.md, "Golden images").

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/GoldenImage.h"
#include "support/TempDirectory.h"
#include "support/TestAtlas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pe {
namespace {

// Builds small node trees in code, draws them to an image in memory and hands the image to
// matchesGolden under a fixed name. Sprite tests take their pictures by frame name from an atlas
// that the fixture loads beforehand; other scenes use shapes, gradients or an image painted pixel
// by pixel. The table test sets up the director and a headless backend itself, because it has to
// feed in touches between frames. Where a picture mismatch would be hard to interpret, plain
// checks on sizes, counts or offsets come first. This opaque backdrop also serves the card test as
// the value that marks a pixel as empty.
constexpr Color4B kBackdrop(24, 26, 32, 255);

class GoldenScenesTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no scene is built without its atlas;
    // TearDown still runs.
    void SetUp() override { ASSERT_TRUE(rendertest::loadTestAtlas(m_dir)); }
    void TearDown() override
    {
        // The frame cache is a singleton that outlives the fixture, so frames left in it would
        // still be found by name in the next test.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        rendertest::endFrame();
    }

    // Reports a missing frame by name and returns null. It uses EXPECT because gtest's ASSERT
    // macros return without a value and so do not compile in a function that returns a pointer.
    static Sprite* sprite(const std::string& frame, Vec2 position)
    {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        if (s) {
            s->setPosition(position);
        }
        return s;
    }

    // gtest builds a new fixture for each test, so each gets its own directory, which lasts until
    // after TearDown.
    test::TempDirectory m_dir;
};

// A rounded rectangle outline (corners sampled as quarter circles).
std::vector<Vec2> roundedRect(float w, float h, float r, int perCorner)
{
    // Corners run counter-clockwise from the lower right, each sweeping 90 degrees; the straight
    // sides are simply the gaps between one arc's last point and the next arc's first. With (50,
    // 30, 8, 6) the first arc goes from (42, 0) to (50, 8), and the result has 4 x 7 = 28 points.
    std::vector<Vec2> points;
    const Vec2 centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= perCorner; ++i) {
            // The 90.0 keeps the division in floating point. perCorner must be at least 1: zero
            // would give 0.0 / 0, and the point would be NaN.
            const double a = (corner * 90.0 - 90.0 + 90.0 * i / perCorner) * 3.14159265358979 / 180.0;
            points.push_back(centres[corner]
                             + Vec2(r * static_cast<float>(std::cos(a)), r * static_cast<float>(std::sin(a))));
        }
    }
    return points;
}

TEST_F(GoldenScenesTest, TintedFadedAndFlippedSprites)
{
    Node* root = Node::create();
    // Top row: as stored, stored turned (must look the same), tinted, faded.
    root->addChild(sprite("picture.png", {20, 60}));
    root->addChild(sprite("picture_turned.png", {50, 60}));
    Sprite* tinted = sprite("picture.png", {80, 60});
    tinted->setColor(Color3B(255, 120, 120));
    root->addChild(tinted);
    Sprite* faded = sprite("picture.png", {110, 60});
    faded->setOpacity(96);
    root->addChild(faded);
    // Turned 30 degrees clockwise in the plane, and a stored-turned frame
    // turned the same way.
    Sprite* turned = sprite("picture.png", {145, 60});
    turned->setRotation(30);
    root->addChild(turned);
    Sprite* turnedStored = sprite("picture_turned.png", {145, 25});
    turnedStored->setRotation(30);
    root->addChild(turnedStored);
    // Bottom row: flipped x, flipped y, the turned frame flipped both ways, a
    // trimmed frame inside an outline of its untrimmed box, and a cascade fade.
    Sprite* flipX = sprite("picture.png", {20, 25});
    flipX->setFlippedX(true);
    root->addChild(flipX);
    Sprite* flipY = sprite("picture.png", {50, 25});
    flipY->setFlippedY(true);
    root->addChild(flipY);
    Sprite* turnedBoth = sprite("picture_turned.png", {80, 25});
    turnedBoth->setFlippedX(true);
    turnedBoth->setFlippedY(true);
    root->addChild(turnedBoth);
    Sprite* trimmed = sprite("trimmed.png", {112, 25});
    DrawNode* box = DrawNode::create(1.0f);
    // The box is a child of the sprite, so it is drawn in the sprite's own coordinates and shows
    // where the visible pixels sit within the full 32 x 32 area.
    box->drawRect(Vec2(0, 0), Vec2(32, 32), Color4F(1, 1, 1, 0.6f));
    trimmed->addChild(box);
    root->addChild(trimmed);

    // Content size has to be the untrimmed size, or layout would shift with the amount of empty
    // border cut from a frame.
    EXPECT_EQ(trimmed->getContentSize(), Size(32, 32));
    EXPECT_TRUE(golden::matchesGolden(rendertest::renderNode(root, Size(165, 80), 2.0f, kBackdrop), "sprites"));
}

TEST_F(GoldenScenesTest, CardSixtyDegreesIntoAFlip)
{
    // A card face: a white frame, a red diagonal band and a blue corner mark.
    Image face(100, 140, Color4B(250, 250, 245, 255));
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool frame = x < 6 || x >= 94 || y < 6 || y >= 134;
            // Multiplying before dividing keeps the integer slope: x = 50 gives 70, so the band
            // covers y 57 to 83 in that column.
            const bool band = std::abs(x * 140 / 100 - y) < 14;
            // The mark sits in one corner only, so a mirrored or upside-down face shows in the
            // picture.
            const bool mark = x >= 12 && x < 36 && y >= 12 && y < 36;
            // Order decides overlaps: (20, 20) lies in both band and mark (28 - 20 = 8) and comes
            // out blue, while the frame covers both.
            face.setPixel(x, y,
                          frame  ? Color4B(60, 60, 70, 255)
                          : mark ? Color4B(40, 80, 230, 255)
                          : band ? Color4B(220, 40, 40, 255)
                                 : Color4B(250, 250, 245, 255));
        }
    }
    Node* root = Node::create();
    Sprite* flat = Sprite::createWithTexture(Texture::createWithImage(face));
    ASSERT_NE(flat, nullptr);
    // The flat copy is the undistorted reference. At half size it is 50 wide around x = 40, so it
    // ends near 65, clear of the columns measured below.
    flat->setScale(0.5f);
    flat->setPosition(40, 120);
    root->addChild(flat);
    Sprite* card = Sprite::createWithTexture(Texture::createWithImage(face));
    card->setPosition(120, 120);
    card->setRotation3D(Vec3(0, 60, 0));
    root->addChild(card);

    const Image image = rendertest::renderNode(root, Size(240, 240), 1.0f, kBackdrop);
    // Seen from the eye on the centre line: 100 x cos 60 = 50 wide before
    // perspective, which widens the near half (about 32) more than it
    // narrows the far half (about 21); the near edge is much the taller.
    auto columnHeight = [&](int x) {
        // Counts the pixels in a column that differ from the backdrop at all, so a partly blended
        // edge pixel counts as well.
        int h = 0;
        for (int y = 0; y < image.height(); ++y) {
            h += image.pixel(x, y) == kBackdrop ? 0 : 1;
        }
        return h;
    };
    // These starting values make an empty picture fail: with no card found, right - left + 1 is 0
    // - 240 + 1 = -239.
    int left = image.width();
    int right = 0;
    // Starting at 80 leaves the flat copy out of the measurement.
    for (int x = 80; x < image.width(); ++x) {
        if (columnHeight(x) > 0) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // Width alone does not prove perspective: a parallel projection would give 50, which is within
    // the tolerance. The height comparison that follows tells the two apart.
    EXPECT_NEAR(right - left + 1, 52, 4);
    // Measured one column in from each side, where the card's slanted edges are less likely to
    // leave a partly covered column. The absolute value accepts either side as the near one; the
    // golden picture settles which it is.
    EXPECT_GT(std::abs(columnHeight(left + 1) - columnHeight(right - 1)), 50);
    EXPECT_TRUE(golden::matchesGolden(image, "card_flip"));
}

TEST_F(GoldenScenesTest, NineSliceFrames)
{
    Node* root = Node::create();
    // Default insets (the middle third) stretched wide; explicit ones tall.
    Scale9Sprite* wide = Scale9Sprite::createWithSpriteFrameName("frame9.png");
    ASSERT_NE(wide, nullptr);
    wide->setPreferredSize(Size(120, 40));
    wide->setPosition(70, 80);
    root->addChild(wide);
    Scale9Sprite* tall = Scale9Sprite::createWithSpriteFrameName("frame9.png", Rect(5, 5, 20, 20));
    tall->setPreferredSize(Size(40, 50));
    tall->setPosition(35, 30);
    root->addChild(tall);
    // Smaller than its corners: they shrink to fit.
    Scale9Sprite* small = Scale9Sprite::createWithSpriteFrameName("frame9.png");
    small->setPreferredSize(Size(16, 16));
    small->setPosition(100, 30);
    root->addChild(small);
    EXPECT_TRUE(golden::matchesGolden(rendertest::renderNode(root, Size(140, 110), 2.0f, kBackdrop), "nine_slice"));
}

TEST_F(GoldenScenesTest, Gradients)
{
    Node* root = Node::create();
    LayerGradient* vertical = LayerGradient::create(Color4B(230, 40, 40, 255), Color4B(40, 80, 230, 255));
    vertical->setContentSize(Size(60, 80));
    vertical->setPosition(10, 10);
    root->addChild(vertical);
    // The end colour has alpha 0, so this one also checks that opacity is blended along the
    // gradient, letting the backdrop through at one end.
    LayerGradient* diagonal = LayerGradient::create(Color4B(240, 220, 40, 255), Color4B(40, 200, 60, 0), Vec2(1, 1));
    diagonal->setContentSize(Size(60, 80));
    diagonal->setPosition(80, 10);
    root->addChild(diagonal);
    EXPECT_TRUE(golden::matchesGolden(rendertest::renderNode(root, Size(150, 100), 1.0f, kBackdrop), "gradient"));
}

TEST_F(GoldenScenesTest, DiscsAndPolygons)
{
    DrawNode* shapes = DrawNode::create();
    // The fallback cell face: two discs.
    shapes->drawDot(Vec2(30, 90), 27, Color4F(1, 1, 1, 1));
    // Drawn second so that it covers the middle of the white disc, leaving a ring 27 - 24.5 = 2.5
    // wide.
    shapes->drawDot(Vec2(30, 90), 24.5f, Color4F(107 / 255.0f, 111 / 255.0f, 132 / 255.0f, 1));
    // A pointed-top hexagon with an outline.
    std::vector<Vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        // Starting at 90 degrees puts the first corner at the top, (95, 116); the next, at 150
        // degrees, is about (72.5, 103).
        const double a = (90.0 + 60.0 * i) * 3.14159265358979 / 180.0;
        hexagon.push_back(Vec2(95 + 26 * static_cast<float>(std::cos(a)), 90 + 26 * static_cast<float>(std::sin(a))));
    }
    shapes->drawPolygon(hexagon.data(), hexagon.size(), Color4F(0.2f, 0.7f, 0.3f, 1), 3, Color4F(1, 1, 0.4f, 1));
    // A rounded rectangle, a concave arrow, guide-line rectangles, a segment.
    std::vector<Vec2> rounded = roundedRect(50, 30, 8, 6);
    // roundedRect starts at the origin, so the shape is moved to cover 130 to 180 across and 75 to
    // 105 up.
    for (Vec2& p : rounded) {
        p += Vec2(130, 75);
    }
    shapes->drawSolidPoly(rounded.data(), rounded.size(), Color4F(0.9f, 0.5f, 0.1f, 1));
    // The inner corners at (40, 20) and (40, 40) make this concave. A plain triangle fan from (10,
    // 20) would fill the triangle to (40, 20) and (40, 10), which lies outside the arrow.
    const Vec2 arrow[] = {{10, 20}, {40, 20}, {40, 10}, {60, 30}, {40, 50}, {40, 40}, {10, 40}};
    shapes->drawPolygon(arrow, 7, Color4F(0.3f, 0.5f, 1, 1), 0, Color4F());
    shapes->drawSolidRect(Vec2(75, 15), Vec2(125, 25), Color4F(1, 1, 1, 0.35f));
    // Crosses the previous rectangle at x 95 to 105, y 15 to 25. Two layers of 0.35 blend there to
    // about 0.58 coverage (1 - 0.65 x 0.65), so the crossing is brighter.
    shapes->drawSolidRect(Vec2(95, 5), Vec2(105, 50), Color4F(1, 1, 1, 0.35f));
    shapes->drawSegment(Vec2(140, 15), Vec2(175, 50), 4, Color4F(0.9f, 0.2f, 0.6f, 1));
    shapes->setLineWidth(1);
    shapes->drawLine(Vec2(140, 55), Vec2(180, 55), Color4F(1, 1, 1, 1));
    EXPECT_TRUE(golden::matchesGolden(rendertest::renderNode(shapes, Size(190, 125), 2.0f, kBackdrop), "shapes"));
}

TEST_F(GoldenScenesTest, ClippedChildren)
{
    Node* root = Node::create();
    // Children cut to a rounded rectangle stencil.
    DrawNode* stencil = DrawNode::create();
    std::vector<Vec2> rounded = roundedRect(60, 40, 12, 8);
    stencil->drawSolidPoly(rounded.data(), rounded.size(), Color4F(1, 1, 1, 1));
    ClippingNode* rounder = ClippingNode::create(stencil);
    rounder->setPosition(10, 10);
    Sprite* big = sprite("picture.png", {30, 20});
    big->setScale(3.0f);
    rounder->addChild(big);
    DrawNode* disc = DrawNode::create();
    // Centred on the corner of the stencil's bounding box, so at most a quarter of the disc can
    // remain, and the rounding cuts into that.
    disc->drawDot(Vec2(60, 40), 15, Color4F(1, 1, 1, 1));
    rounder->addChild(disc);
    root->addChild(rounder);
    // A turned rectangular clip, nested inside another one.
    ClippingNode* outer = ClippingNode::create();
    outer->setClippingRect(Rect(0, 0, 50, 50));
    outer->setPosition(85, 5);
    ClippingNode* inner = ClippingNode::create();
    // Unturned, this clip would reach x = 25 + 40 = 65 in the outer node, past the outer limit of
    // 50, so the result has to be the overlap of both. Turned, it can no longer be expressed as an
    // upright scissor rectangle.
    inner->setClippingRect(Rect(0, 0, 40, 40));
    inner->setPosition(25, 5);
    inner->setRotation(30);
    Sprite* filler = sprite("picture.png", {20, 20});
    filler->setScale(4.0f);
    inner->addChild(filler);
    outer->addChild(inner);
    root->addChild(outer);
    EXPECT_TRUE(golden::matchesGolden(rendertest::renderNode(root, Size(150, 60), 2.0f, kBackdrop), "clipping"));
}

// Six coloured cells with 1..6 white dots, 40 points square.
class StripSource : public TableViewDataSource, public TableViewDelegate {
public:
    Size tableCellSizeForIndex(TableView*, std::size_t) override { return Size(40, 40); }
    std::size_t numberOfCellsInTableView(TableView*) override { return 6; }
    TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) override
    {
        // A cell is made only when the table has none to hand back, which is what lets `created`
        // measure reuse.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        // A reused cell still holds the face of its earlier index; without this the old dots would
        // stay under the new ones.
        cell->removeAllChildren();
        DrawNode* face = DrawNode::create();
        const float hue = static_cast<float>(idx) / 6.0f;
        face->drawSolidRect(Vec2(2, 2), Vec2(38, 38), Color4F(0.3f + 0.7f * hue, 0.8f - 0.6f * hue, 0.5f, 1));
        // Draws idx + 1 dots. The sixth cell's last dot is at x = 8 + 5 x 5 = 33, still inside the
        // face, which ends at 38.
        for (std::size_t dot = 0; dot <= idx; ++dot) {
            face->drawDot(Vec2(8.0f + 5.0f * static_cast<float>(dot), 20), 2, Color4F(1, 1, 1, 1));
        }
        cell->addChild(face);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched = cell->getIdx(); }

    int created = 0;
    // Signed, so that -1 can stand for "no tap yet" beside the real indexes, which start at 0.
    std::ptrdiff_t touched = -1;
};

TEST_F(GoldenScenesTest, ScrolledTableView)
{
    Director* director = Director::getInstance();
    director->setFrameSize(Size(240, 120));
    // 120 x 60 points on a 240 x 120 frame have the same proportions, so one point is two pixels
    // both ways.
    director->setDesignResolutionSize(120, 60, ResolutionPolicy::FixedWidth);
    auto backend = RenderBackend::createHeadless(240, 120);
    ASSERT_NE(backend, nullptr);
    // Reads the director's scale and origin, so it has to come after the frame and design sizes
    // are set.
    backend->setViewTransform(director->getViewScale(), director->getVisibleOrigin());
    // Captures the local backend by reference, so the callback has to be taken off the director
    // before this test returns.
    director->setRenderCallback([&](const DrawList& list) {
        backend->clear(kBackdrop);
        backend->draw(list);
    });

    // The table is given a pointer to this stack object as both data source and delegate, so it
    // must stay alive while the table can still call it.
    StripSource source;
    Scene* scene = Scene::create();
    TableView* table = TableView::create(&source, Size(100, 40));
    ASSERT_NE(table, nullptr);
    table->setDelegate(&source);
    table->setPosition(10, 10);
    table->reloadData();
    scene->addChild(table);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);

    // Drag 75 points to the left, then tap the cell under x = 60.
    EventDispatcher& events = director->getEventDispatcher();
    events.dispatchTouchBegan(1, Vec2(100, 30));
    for (int step = 1; step <= 5; ++step) {
        // Steps of 15 take the finger from 100 to 25; the release is at that same x, so it adds no
        // movement.
        events.dispatchTouchMoved(1, Vec2(100 - 15.0f * static_cast<float>(step), 30));
    }
    events.dispatchTouchEnded(1, Vec2(25, 30));
    EXPECT_EQ(source.touched, -1) << "a drag is not a tap";
    events.dispatchTouchBegan(2, Vec2(60, 30));
    // The finger slips by one point between press and release, which must still count as a tap.
    events.dispatchTouchEnded(2, Vec2(61, 30));
    director->mainLoop(1.0f / 60);

    // Compared after a further frame, so a strip that kept gliding once the finger lifted would
    // miss -75.
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -75.0f);
    // x = 60 in the scene is 50 into the view, 125 into the strip: cell 3.
    EXPECT_EQ(source.touched, 3);
    // The 100-point view can show parts of four 40-point cells, as at offset 75, where 75 to 175
    // spans cells 1 to 4. The drag passes cells 0 to 4, so making a new cell for each would give
    // five.
    EXPECT_LE(source.created, 4) << "cells are reused as they scroll";
    // The pixels are read before the director is ended, while the backend still holds the scrolled
    // frame.
    const Image image = backend->readPixels();
    director->end();
    // One more pass of the loop follows end() while the source and backend are still alive, in
    // case the shutdown work reaches them.
    director->mainLoop(1.0f / 60);
    // The director is a singleton and would otherwise keep a callback that refers to a destroyed
    // backend.
    director->setRenderCallback(nullptr);
    EXPECT_TRUE(golden::matchesGolden(image, "table_view"));
}

} // namespace
} // namespace pe
