/*
 * Checks the scene node: drawing order, enter and exit hooks, opacity and colour handed down to
 * children, transforms, lookup, pausing and removal. Many tests build a small tree and ask it
 * directly; those about hooks, actions, timers or touches put it into a running scene and step
 * frames. Recording nodes write their hooks and draws to a journal that shows the order. A node
 * from create() that no parent and no RefPtr holds is freed when a frame ends, so tests keep a
 * reference where a node has to outlive its removal.
 */
#include "support/SceneTestSupport.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "support/LogCapture.h"

#include <cmath>

namespace pe::test {
namespace {

class NodeTest : public SceneTest {
protected:
    std::vector<std::string> journal;

    RecordingNode* make(const std::string& name) { return RecordingNode::create(name, &journal); }

    // Visits the tree directly, without a director or a running scene. The journal is cleared
    // first so that it holds this visit's draws alone, and a copy is returned because the next
    // call clears it again.
    std::vector<std::string> drawOrder(Node* root)
    {
        journal.clear();
        DrawList list;
        root->visit(list, Mat4::identity(), true);
        return journal;
    }
};

TEST_F(NodeTest, VisitDrawsNegativeZThenSelfThenOthersInArrivalOrder)
{
    RecordingNode* parent = make("p");
    parent->addChild(make("a"), 0);
    parent->addChild(make("b"), -1);
    parent->addChild(make("c"), 0);
    parent->addChild(make("d"), 2);
    parent->addChild(make("e"), -1);
    // By z this is -1 for b and e, then the parent itself, 0 for a and c, and 2 for d.
    EXPECT_EQ(drawOrder(parent),
              (std::vector<std::string>{"b:draw", "e:draw", "p:draw", "a:draw", "c:draw", "d:draw"}));

    // Re-setting a z-order counts as a new arrival among equals.
    parent->getChildren().back()->getParent(); // children sorted now
    // The visit above left the children sorted as b, e, a, c, d, so index 2 is a.
    Node* a = parent->getChildren()[2];
    a->setLocalZOrder(0);
    EXPECT_EQ(drawOrder(parent),
              (std::vector<std::string>{"b:draw", "e:draw", "p:draw", "c:draw", "a:draw", "d:draw"}));
}

TEST_F(NodeTest, HiddenNodeSkipsItsSubtree)
{
    RecordingNode* parent = make("p");
    RecordingNode* hidden = make("h");
    hidden->addChild(make("hc"));
    parent->addChild(hidden);
    parent->addChild(make("v"));
    hidden->setVisible(false);
    // Neither the hidden node nor its child is drawn, though the child is itself visible.
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"p:draw", "v:draw"}));
}

TEST_F(NodeTest, ChildrenEnterBeforeParentAndParentStopsBeforeChildrenExit)
{
    Scene* scene = runScene();
    RecordingNode* parent = make("p");
    parent->addChild(make("c"));
    // The tree was put together off stage; only what adding it to the scene causes is compared.
    journal.clear();
    scene->addChild(parent);
    // Two passes over the tree: all of it has entered before the first enterDone is sent.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enter", "p:enter", "c:enterDone", "p:enterDone"}));
    journal.clear();
    parent->removeFromParent();
    // Again two passes, but with the parent ahead of its child.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:exitStart", "c:exitStart", "p:exit", "c:exit"}));
}

// The enter hook of a derived node runs after the base handling: children
// are on stage and the node's own actions and timers already run.
class EnterProbe : public Node {
public:
    static EnterProbe* create()
    {
        auto* n = new EnterProbe();
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override
    {
        Node::onEnter();
        // The size test guards the index, as a probe without children has no first one.
        childRunning = getChildren().size() == 1 && getChildren()[0]->isRunning();
        selfActive = isActive();
    }
    bool childRunning = false;
    bool selfActive = false;
};

TEST_F(NodeTest, EnterHookSeesChildrenOnStageAndSchedulesLive)
{
    Scene* scene = runScene();
    EnterProbe* probe = EnterProbe::create();
    probe->addChild(Node::create());
    int ticks = 0;
    // Scheduled off stage, so the timer waits until the probe enters.
    probe->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    scene->addChild(probe);
    EXPECT_TRUE(probe->childRunning);
    EXPECT_TRUE(probe->selfActive);
    frames(2);
    // An interval of 0 gives one tick for each frame.
    EXPECT_EQ(ticks, 2);
}

// Adds a sibling from its enter hook, as dialogs and menus do when they build on entering.
class SiblingMaker : public Node {
public:
    static SiblingMaker* create()
    {
        auto* n = new SiblingMaker();
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override
    {
        Node::onEnter();
        // Makes one sibling only, even if the node enters again later.
        if (!made) {
            made = Node::create();
            // The parent is going through its children at this moment to let them enter, so that
            // walk has to cope with the list growing under it.
            getParent()->addChild(made);
        }
    }
    // Not an owning pointer: the parent holds the node.
    Node* made = nullptr;
};

TEST_F(NodeTest, SiblingAddedFromAnEnterHookAlsoEnters)
{
    Scene* scene = runScene();
    Node* parent = Node::create();
    SiblingMaker* maker = SiblingMaker::create();
    parent->addChild(maker);
    scene->addChild(parent);
    ASSERT_NE(maker->made, nullptr);
    EXPECT_TRUE(maker->made->isRunning());
}

// With cascading on, the expected value is parent times child over 255: 128 * 128 / 255 = 64.25,
// shown as 64. With it off, it is the child's own value.
struct CascadeCase {
    bool cascade;
    std::uint8_t parentOpacity;
    std::uint8_t childOpacity;
    std::uint8_t expected;
};

void PrintTo(const CascadeCase& c, std::ostream* os)
{
    *os << (c.cascade ? "cascading " : "not cascading ") << int(c.parentOpacity) << " over " << int(c.childOpacity);
}

class CascadeOpacityTest : public SceneTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CascadeOpacityTest, ChildShowsOwnTimesParentWhenCascading)
{
    const CascadeCase c = GetParam();
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->setCascadeOpacityEnabled(c.cascade);
    // On in every case, so the grandchild, whose own opacity is full, shows just what the child
    // shows.
    child->setCascadeOpacityEnabled(true);
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(c.parentOpacity);
    child->setOpacity(c.childOpacity);
    EXPECT_EQ(child->getDisplayedOpacity(), c.expected);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), c.expected);
    // The displayed value is kept apart from the child's own, which the parent must not change.
    EXPECT_EQ(child->getOpacity(), c.childOpacity);
}

// The row with a parent of 0 and no cascading checks that an invisible parent leaves its child's
// 200 alone.
INSTANTIATE_TEST_SUITE_P(Table, CascadeOpacityTest,
                         ::testing::Values(CascadeCase{true, 255, 255, 255}, CascadeCase{true, 0, 255, 0},
                                           CascadeCase{true, 128, 255, 128}, CascadeCase{true, 128, 128, 64},
                                           CascadeCase{false, 0, 200, 200}, CascadeCase{false, 128, 128, 128}));

TEST_F(NodeTest, CascadeFollowsParentChangesAndEndsWithRemovalOrSwitchOff)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(100);
    parent->setColor({255, 0, 128});
    // The parent was faded and coloured before this, so the child has to take over both on being
    // added.
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));

    child->setColor({128, 255, 255});
    // Each channel is multiplied by the parent's and divided by 255: 128 * 255, 255 * 0 and 255 *
    // 128 give 128, 0 and 128.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));

    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
    parent->removeChild(child, true);
    // Off its parent the child shows its own opacity again. It can still be read because no frame
    // has ended since it was made.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, TransformsPlaceAnchorAtPositionAndConvertBothWays)
{
    Node* parent = Node::create();
    parent->setPosition(100.0f, 50.0f);
    Node* child = Node::create();
    child->setContentSize({40.0f, 20.0f});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10.0f, 10.0f);
    child->setScale(2.0f);
    parent->addChild(child);

    // The anchor (20, 10) sits at the parent's (10, 10), world (110, 60).
    const Vec2 anchorWorld = child->convertToWorldSpace({20.0f, 10.0f});
    EXPECT_FLOAT_EQ(anchorWorld.x, 110.0f);
    EXPECT_FLOAT_EQ(anchorWorld.y, 60.0f);
    // At scale 2 the corner lies twice the anchor's (20, 10) from world (110, 60), which is (70,
    // 40).
    const Vec2 corner = child->convertToNodeSpace({70.0f, 40.0f});
    EXPECT_NEAR(corner.x, 0.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-4f);
    // Measured from the anchor instead of the corner, so the anchor's own place gives 0.
    const Vec2 ar = child->convertToNodeSpaceAR({110.0f, 60.0f});
    EXPECT_NEAR(ar.x, 0.0f, 1e-4f);

    // In the parent's coordinates: from 10 - 40 = -30 and 10 - 20 = -10, with the doubled size of
    // 80 x 40.
    const Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, -30.0f);
    EXPECT_FLOAT_EQ(box.origin.y, -10.0f);
    EXPECT_FLOAT_EQ(box.size.width, 80.0f);
    EXPECT_FLOAT_EQ(box.size.height, 40.0f);
}

TEST_F(NodeTest, RotationIsClockwiseAndBoundingBoxCoversTurnedContent)
{
    Node* node = Node::create();
    node->setContentSize({40.0f, 20.0f});
    node->setRotation(90.0f);
    // Clockwise on screen: the local +x axis points down (-y).
    const Vec2 p = node->convertToWorldSpace({10.0f, 0.0f});
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, -10.0f, 1e-4f);
    const Rect box = node->getBoundingBox();
    // A quarter turn swaps the sides of the 40 x 20 content.
    EXPECT_NEAR(box.size.width, 20.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 40.0f, 1e-4f);
}

TEST_F(NodeTest, IgnoredAnchorPlacesLowerLeftCornerButPivotsAboutAnchor)
{
    Node* node = Node::create();
    node->setContentSize({100.0f, 50.0f});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setIgnoreAnchorPointForPosition(true);
    node->setPosition(10.0f, 20.0f);
    Vec2 corner = node->convertToWorldSpace({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(corner.x, 10.0f);
    EXPECT_FLOAT_EQ(corner.y, 20.0f);
    node->setScale(2.0f);
    // Scaling keeps the anchor in place at (10 + 50, 20 + 25) = (60, 45), while the corner moves
    // out to (-40, -5).
    const Vec2 centre = node->convertToWorldSpace({50.0f, 25.0f});
    EXPECT_FLOAT_EQ(centre.x, 60.0f);
    EXPECT_FLOAT_EQ(centre.y, 45.0f);
}

TEST_F(NodeTest, TouchLocationConvertsIntoNodeSpace)
{
    Node* node = Node::create();
    node->setPosition(100.0f, 200.0f);
    Touch* touch = Touch::create(1, {130.0f, 210.0f});
    const Vec2 local = node->convertTouchToNodeSpace(touch);
    // 130 - 100 and 210 - 200, the touch less the node's position.
    EXPECT_FLOAT_EQ(local.x, 30.0f);
    EXPECT_FLOAT_EQ(local.y, 10.0f);
}

TEST_F(NodeTest, ThreeDRotationGivesDepthAndVisitRefreshesWorldAfterHiddenMove)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    DrawList list;
    // Gives the child a world transform that is out of date once the parent moves.
    parent->visit(list, Mat4::identity(), false);
    child->setVisible(false);
    parent->setPosition(5.0f, 0.0f);
    // The hidden child is skipped here, so this visit must not make it count as up to date; the
    // next one still has to refresh it.
    parent->visit(list, Mat4::identity(), false);
    child->setVisible(true);
    parent->visit(list, Mat4::identity(), false);
    // Element 12 holds the x translation.
    EXPECT_FLOAT_EQ(child->getWorldTransform().m[12], 5.0f);

    // A turn about y moves points out of the screen plane, one about z keeps them in it.
    parent->setRotation3D({0.0f, 45.0f, 0.0f});
    EXPECT_TRUE(parent->getNodeToParentTransform().hasDepth());
    parent->setRotation3D({0.0f, 0.0f, 45.0f});
    EXPECT_FALSE(parent->getNodeToParentTransform().hasDepth());
}

TEST_F(NodeTest, TouchOnANodeTurnedIn3DLandsWhereTheNodeIsSeen)
{
    // A taller window: the design area grows to 320 x 640 and the camera
    // with it, so a camera of the design size alone would miss.
    director()->setFrameSize({320.0f, 640.0f});
    Scene* scene = runScene();
    Node* card = Node::create();
    card->setContentSize({100.0f, 60.0f});
    card->setPosition(160.0f, 200.0f);
    card->setAnchorPoint({0.5f, 0.5f});
    card->setRotation3D({0.0f, 50.0f, 0.0f});
    scene->addChild(card);
    // One frame is needed for the world transform and for the camera of the draw list used below.
    frames(1);
    const DrawList& drawn = director()->getDrawList();
    // The third point is the anchor on the turning axis. The other two lie on either side of it,
    // where one is nearer to the camera than the other.
    for (const Vec2 local : {Vec2{10.0f, 10.0f}, Vec2{90.0f, 50.0f}, Vec2{50.0f, 30.0f}}) {
        // Goes from the node to the screen by the drawing's own camera and back by the node's
        // conversion; the two must undo each other.
        const Vec2 seen = drawn.project(card->getWorldTransform(), local);
        const Vec2 back = card->convertToNodeSpace(seen);
        EXPECT_NEAR(back.x, local.x, 1e-2f);
        EXPECT_NEAR(back.y, local.y, 1e-2f);
    }
}

TEST_F(NodeTest, ChildLookupAndRemovalByTagAndName)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // The second child has no tag, and so holds this very value, but asking for it must not find
    // that child.
    EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);
    EXPECT_EQ(b->getTag(), Node::kInvalidTag);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeChildByTag(7); // gone already: nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, PauseStopsOwnActionsTimersAndListenersOnly)
{
    Scene* scene = runScene();
    RecordingNode* node = make("n");
    node->setContentSize({50.0f, 50.0f});
    Node* child = Node::create();
    node->addChild(child);
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    child->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    node->listenTouches(true, true);

    node->pause();
    // Half a second, in which an action that is not paused covers 30 of its 60 units.
    frames(30);
    // Drops what entering and the frames recorded, so that only the touch counts.
    journal.clear();
    director()->getEventDispatcher().dispatchTouchBegan(1, {10.0f, 10.0f});
    director()->getEventDispatcher().dispatchTouchEnded(1, {10.0f, 10.0f});
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_NEAR(child->getPositionX(), 30.0f, 1e-3f); // the child is not paused

    node->resume();
    frames(30);
    journal.clear();
    director()->getEventDispatcher().dispatchTouchBegan(2, {10.0f, 10.0f});
    // The action goes on from where it stood: only the 30 frames since resume() count, and the
    // paused time is not made up.
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(journal, (std::vector<std::string>{"n:began"}));
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersWithoutKeepsThem)
{
    Scene* scene = runScene();
    Node* cleaned = Node::create();
    Node* kept = Node::create();
    for (Node* n : {cleaned, kept}) {
        scene->addChild(n);
        n->runAction(MoveBy::create(1.0f, {10.0f, 0.0f}));
        n->schedule([](float) {}, 1.0f, "k");
    }
    // The scene lets go of both nodes below, so something else has to keep them for the checks.
    RefPtr<Node> holdKept(kept);
    RefPtr<Node> holdCleaned(cleaned);
    cleaned->removeFromParentAndCleanup(true);
    kept->removeFromParentAndCleanup(false);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("k"));
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("k"));
    // The node is off stage, so its remaining action and timer wait and do not run.
    EXPECT_FALSE(kept->isRunning());
}

TEST_F(NodeTest, BadHierarchyCallsAreLoggedAndHarmless)
{
    test::LogCapture log;
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->addChild(child); // already has a parent
    child->addChild(parent); // would make a cycle
    parent->addChild(nullptr);
    // The one proper removal. The child can be used in the calls after it because it is freed only
    // when a frame ends.
    parent->removeChild(child);
    parent->removeChild(child); // twice
    child->removeFromParent();  // no parent any more
    scene->removeChild(child);  // not a child of the scene
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Three lines, which fits the three refused additions; removing what is not there is then
    // silent.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(NodeTest, NodesNeverAddedAreFreedWithTheirActionsAtFrameEnd)
{
    const int before = RecordingNode::alive();
    {
        RecordingNode* loose = make("loose");
        loose->runAction(MoveBy::create(1.0f, {10.0f, 0.0f})); // off stage: waits
        loose->schedule([](float) {}, 0.5f, "k");
        EXPECT_EQ(RecordingNode::alive(), before + 1);
    }
    frames(1);
    EXPECT_EQ(RecordingNode::alive(), before);
    // Neither the action nor the timer kept the node alive, and neither may remain once it is
    // gone, or they would refer to a freed node.
    EXPECT_EQ(director()->getActionManager().getTargetCount(), 0u);
    EXPECT_EQ(director()->getScheduler().getTimerCount(), 0u);
}

TEST_F(NodeTest, RemovingANodeFromItsOwnActionCallbackIsSafe)
{
    Scene* scene = runScene();
    const int before = RecordingNode::alive();
    RecordingNode* node = make("n");
    scene->addChild(node);
    bool after = false;
    // The first step removes the node, with cleanup, while its own sequence is being run. The
    // action and the node have to last until that step returns, and the sequence must not go on to
    // the next one.
    node->runAction(Sequence::create({CallFunc::createWithNode([](Node* n) { n->removeFromParent(); }),
                                      CallFunc::create([&] { after = true; }), MoveBy::create(0.1f, {10.0f, 0.0f})}));
    frames(3);
    EXPECT_FALSE(after); // cleanup stopped the rest of the sequence
    // The node was held by the scene alone, so it is freed once the frame is over.
    EXPECT_EQ(RecordingNode::alive(), before);
}

} // namespace
} // namespace pe::test
