#include "engine/scene/NodeTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pe {
namespace {

void expectNear(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 40 x 20 content box: where its corners and centre land in the parent.
struct PlacementCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    Vec2 scale;
    float rotation; // degrees, clockwise
    Vec2 local;
    Vec2 inParent;
};

TEST(NodeTransform, PlacesScalesAndTurnsAboutTheAnchor)
{
    // In the quarter-turn row the pivot (20,10) lands on (100,50); the point (40,10) lies 20 to
    // its right, and clockwise that becomes 20 below, giving (100,30). In the last row the corner
    // sits at the position, so the pivot stays at (20,10) and a half turn carries (0,0) to
    // (40,20).
    const PlacementCase cases[] = {
        {"identity", {0, 0}, {0, 0}, false, {1, 1}, 0, {40, 20}, {40, 20}},
        {"anchor at the position", {100, 50}, {0.5f, 0.5f}, false, {1, 1}, 0, {20, 10}, {100, 50}},
        {"lower-left corner at the position", {100, 50}, {0.5f, 0.5f}, true, {1, 1}, 0, {0, 0}, {100, 50}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, false, {2, 3}, 0, {40, 20}, {140, 80}},
        {"a quarter turn is clockwise", {100, 50}, {0.5f, 0.5f}, false, {1, 1}, 90, {40, 10}, {100, 30}},
        {"ignored anchor still pivots about it", {0, 0}, {0.5f, 0.5f}, true, {1, 1}, 180, {0, 0}, {40, 20}},
    };
    for (const PlacementCase& c : cases) {
        NodeTransform t;
        t.setContentSize({40, 20});
        t.setAnchorPoint(c.anchor);
        t.setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        t.setPosition(c.position);
        t.setScale(c.scale.x, c.scale.y);
        t.setRotation3D({0, 0, c.rotation});
        expectNear(t.getMatrix().transformPoint(c.local), c.inParent, c.name);
        EXPECT_TRUE(t.isPlanar()) << c.name;
    }
}

TEST(NodeTransform, TheTwoDimensionalShortcutAgreesWithTheFullProduct)
{
    NodeTransform t;
    t.setContentSize({30, 50});
    t.setAnchorPoint({0.25f, 0.75f});
    t.setPosition({12, -7});
    t.setScale(1.5f, -0.5f);
    t.setRotation3D({0, 0, 33});
    // Read from the right: the anchor, 0.25 * 30 = 7.5 and 0.75 * 50 = 37.5, goes to the origin,
    // then come scale, turn and position. The angle is negated because the transform counts
    // clockwise and rotationZ the other way. The scale is uneven and partly negative, so swapping
    // scale and turn would show.
    const Mat4 full = Mat4::translation(12, -7) * Mat4::rotationZ(-33) * Mat4::scaling(1.5f, -0.5f)
                      * Mat4::translation(-7.5f, -37.5f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(t.getMatrix().m[i], full.m[i], 1e-4f) << i;
    }
}

TEST(NodeTransform, DepthOrATurnOutOfThePlaneIsNotPlanar)
{
    NodeTransform lifted;
    lifted.setPositionZ(5);
    EXPECT_FALSE(lifted.isPlanar());
    NodeTransform turned;
    turned.setContentSize({10, 10});
    turned.setAnchorPoint({0.5f, 0.5f});
    turned.setRotation3D({0, 90, 0});
    EXPECT_FALSE(turned.isPlanar());
    // Edge-on: the far edge goes into the depth, the near one towards the viewer.
    const Vec3 right = turned.getMatrix().transformPoint(Vec3{10, 5, 0});
    // The point is 5 to the right of the pivot (5,5), which lands on the origin as no position is
    // set. The turn about y moves that 5 from x into z; fabs leaves the sign open.
    EXPECT_NEAR(right.x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(right.z), 5.0f, 1e-4f);
}

// A node that shows no back face reads the same way at every stage of a
// turn: past the quarter it draws its front, as at the mirrored angle
// before the quarter (x across, y up, both about its centre).
TEST(NodeTransform, ANodeWithoutABackFaceShowsItsFrontPastTheQuarterTurn)
{
    struct Case {
        const char* name;
        Vec3 turned;
        Vec3 front; // the turn whose picture it must match
    };
    const Case cases[] = {
        {"135 about the vertical axis", {0, 135, 0}, {0, 45, 0}},
        {"-180 about the vertical axis, the start of a fly-back", {0, -180, 0}, {0, 0, 0}},
        {"260 about the vertical axis", {0, 260, 0}, {0, -80, 0}},
        {"120 about the horizontal axis", {120, 0, 0}, {60, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool showsBack : {true, false}) {
            NodeTransform turned;
            turned.setContentSize({40, 20});
            turned.setAnchorPoint({0.5f, 0.0f});
            turned.setPosition({100, 50});
            turned.setShowsBackFace(showsBack);
            turned.setRotation3D(c.turned);
            NodeTransform front;
            front.setContentSize({40, 20});
            front.setAnchorPoint({0.5f, 0.0f});
            front.setPosition({100, 50});
            front.setRotation3D(c.front);
            const Mat4& m = turned.getMatrix();
            const float handedness = m.m[0] * m.m[5] - m.m[1] * m.m[4];
            if (showsBack) {
                EXPECT_LT(handedness, -1e-3f) << "drawn mirrored";
                continue;
            }
            EXPECT_GT(handedness, 1e-3f) << "never mirrored";
            for (Vec2 corner : {Vec2{0, 0}, Vec2{40, 0}, Vec2{0, 20}, Vec2{40, 20}}) {
                expectNear(turned.getMatrix().transformPoint(corner), front.getMatrix().transformPoint(corner),
                           "a corner lands where the front's does");
            }
        }
    }
}

// Reduced motion: a turn about the vertical or horizontal axis is drawn
// flat and fades instead, by how far it has turned; the rotation itself is
// kept, and switching back draws the turn again.
TEST(NodeTransform, FlattenedTurnsDrawFlatAndFade)
{
    NodeTransform turned;
    turned.setContentSize({40, 20});
    turned.setAnchorPoint({0.5f, 0.5f});
    turned.setPosition({100, 50});
    turned.setRotation3D({0, 60, 0});
    const Mat4 parent;
    turned.updateWorld(parent, false);
    EXPECT_NEAR(turned.getWorld().transformPoint(Vec2{40, 10}).x, 110.0f, 1e-3f) << "turned: half as wide";
    EXPECT_FLOAT_EQ(turned.turnFade(), 1.0f);

    NodeTransform::setTurnsFlattened(true);
    EXPECT_TRUE(turned.updateWorld(parent, false)) << "made again for the new way of drawing";
    EXPECT_NEAR(turned.getWorld().transformPoint(Vec2{40, 10}).x, 120.0f, 1e-3f) << "flat";
    EXPECT_NEAR(turned.turnFade(), 0.5f, 1e-4f);
    EXPECT_EQ(turned.getRotation3D().y, 60.0f);
    turned.setRotation3D({0, 90, 0});
    EXPECT_NEAR(turned.turnFade(), 0.0f, 1e-4f) << "edge-on: gone";
    turned.setRotation3D({180, 0, 30});
    EXPECT_NEAR(turned.turnFade(), 1.0f, 1e-4f) << "a half turn shows the node whole";

    NodeTransform::setTurnsFlattened(false);
    turned.setRotation3D({0, 60, 0});
    turned.updateWorld(parent, false);
    EXPECT_NEAR(turned.getWorld().transformPoint(Vec2{40, 10}).x, 110.0f, 1e-3f);
    EXPECT_FLOAT_EQ(turned.turnFade(), 1.0f);
}

TEST(NodeTransform, TheMatrixIsMadeAgainOnlyAfterAChange)
{
    NodeTransform t;
    t.setPosition({3, 4});
    const Mat4* first = &t.getMatrix();
    // Copied as a number, since the pointer leads into the transform's own storage, which a later
    // getMatrix call may rewrite.
    const float before = first->m[12];
    EXPECT_EQ(&t.getMatrix(), first); // cached storage
    t.setPosition({10, 4});
    EXPECT_EQ(before, 3.0f);
    EXPECT_EQ(t.getMatrix().m[12], 10.0f);
    // The anchor in points follows later content-size changes.
    t.setAnchorPoint({0.5f, 0.5f});
    t.setContentSize({8, 6});
    EXPECT_EQ(t.getAnchorPointInPoints().x, 4.0f);
    EXPECT_EQ(t.getAnchorPointInPoints().y, 3.0f);
    // Position 10 less the anchor's 0.5 * 8 = 4 gives 6, so a new content size has to renew the
    // matrix too, not just the anchor in points.
    EXPECT_EQ(t.getMatrix().m[12], 6.0f);
}

TEST(NodeTransform, TheWorldMatrixFollowsOwnAndParentChangesOnly)
{
    NodeTransform t;
    t.setPosition({5, 0});
    const Mat4 parent = Mat4::translation(100, 0);
    // The result tells whether the world matrix was made again; the second argument tells whether
    // the parent's matrix changed.
    EXPECT_TRUE(t.updateWorld(parent, false)); // first update
    EXPECT_EQ(t.getWorld().m[12], 105.0f);
    EXPECT_FALSE(t.updateWorld(parent, false)); // nothing changed
    EXPECT_TRUE(t.updateWorld(Mat4::translation(200, 0), true));
    EXPECT_EQ(t.getWorld().m[12], 205.0f);
    t.setPosition({6, 0});
    // The transform's own change is enough, even with the parent flag false: 200 + 6 = 206.
    EXPECT_TRUE(t.updateWorld(Mat4::translation(200, 0), false));
    EXPECT_EQ(t.getWorld().m[12], 206.0f);
    // A parent change while hidden is kept for the next update.
    t.missParentChange(true);
    EXPECT_TRUE(t.updateWorld(Mat4::translation(300, 0), false));
    EXPECT_EQ(t.getWorld().m[12], 306.0f);
    t.missParentChange(false);
    // The update before used up the remembered change, and passing false to missParentChange adds
    // no new one, so nothing is left to do.
    EXPECT_FALSE(t.updateWorld(Mat4::translation(300, 0), false));
}

} // namespace
} // namespace pe
