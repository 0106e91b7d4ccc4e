/*
 * Checks how a Director changes scenes, what it draws meanwhile, and how it maps the frame's
 * pixels to design points. The scene tests ask for a change, advance time with frames(), and
 * compare the hooks that recording scenes wrote into a shared journal. The drawing tests copy the
 * draw list in the render callback and look at its batches afterwards. Callbacks that refer to a
 * fixture or to local variables are taken off the director before those go away. Parameterised
 * tests cover the kinds of transition and the frame sizes.
 */
#include "support/SceneTestSupport.h"

#include "engine/actions/MoveBy.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/nodes/TransitionSlideInR.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>

namespace pe::test {
namespace {

class DirectorTest : public SceneTest {
protected:
    // The scenes are given a pointer to this one list, so the entries of different scenes stand in
    // the order in which they happened.
    std::vector<std::string> journal;

    RecordingScene* scene(const std::string& name) { return RecordingScene::create(name, &journal); }

    // Hooks only (no draws, no updates).
    std::vector<std::string> hooks() const
    {
        // Entries have the form name:event. Those for drawing and updating depend on the number of
        // frames run, so they are filtered out to leave a sequence that can be compared exactly.
        std::vector<std::string> out;
        for (const std::string& e : journal) {
            if (e.find(":draw") == std::string::npos && e.find(":update") == std::string::npos) {
                out.push_back(e);
            }
        }
        return out;
    }
};

// A transition's maker and its name; the test is named after the transition.
struct TransitionKind {
    const char* name;
    // Takes the duration in seconds and the incoming scene.
    std::function<TransitionScene*(float, Scene*)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const TransitionKind& kind, std::ostream* os)
{
    *os << kind.name;
}

class TransitionOrderTest : public DirectorTest, public ::testing::WithParamInterface<TransitionKind> {};

TEST_P(TransitionOrderTest, NewSceneEntersBeforeOldExitsAndFinishesAfter)
{
    // The count is taken before the test makes a scene, so the final check is relative and does
    // not depend on scenes that others left alive.
    const int before = RecordingScene::alive();
    director()->runWithScene(scene("A"));
    frames(1);
    journal.clear();

    director()->replaceScene(GetParam().make(0.5f, scene("B")));
    frames(1);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"A:exitStart", "B:enter"}));
    EXPECT_FALSE(director()->getEventDispatcher().isEnabled());

    // The transition lasts 0.5 s, which is 30 frames of 1/60 s. The frame that starts it adds no
    // time, so after 1 + 29 frames it stands at 29/60 s; the two frames after that carry it past
    // the end.
    frames(29);
    EXPECT_EQ(hooks().size(), 2u); // still running at 29/60 s
    frames(2);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"A:exitStart", "B:enter", "A:exit", "B:enterDone"}));
    EXPECT_TRUE(director()->getEventDispatcher().isEnabled());
    // The transition is itself a scene on the stack while it runs. Afterwards the incoming scene
    // has taken its place, so the count stays at one.
    EXPECT_EQ(director()->getSceneCount(), 1u);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    // A slide moves the scene and a flip turns it, so both position and rotation must be back at
    // zero once the scene runs on its own.
    EXPECT_EQ(director()->getRunningScene()->getPosition(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(director()->getRunningScene()->getRotation3D(), (Vec3{}));
    EXPECT_EQ(RecordingScene::alive(), before + 1); // A is gone
}

// The last argument turns each parameter into the end of the test's name, for example CrossFade.
// GoogleTest requires these names to be unique within the suite and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionOrderTest,
    ::testing::Values(
        TransitionKind{"CrossFade",
                       [](float d, Scene* s) -> TransitionScene* { return TransitionCrossFade::create(d, s); }},
        TransitionKind{"FlipX", [](float d, Scene* s) -> TransitionScene* { return TransitionFlipX::create(d, s); }},
        TransitionKind{"SlideInR",
                       [](float d, Scene* s) -> TransitionScene* { return TransitionSlideInR::create(d, s); }}),
    [](const ::testing::TestParamInfo<TransitionKind>& info) { return std::string(info.param.name); });

// Mid-way pictures of the three transitions, read from the frame's draw list:
// scene A shows a red quad, scene B a blue one. Each scene is drawn into a
// picture of its own (no backend draws these lists, so the pictures are
// taken again every frame) and the pictures are then drawn as quads.
class TransitionDrawingTest : public DirectorTest {
protected:
    // Copies of the last frame's list. A batch points into the indices, and these point into the
    // vertices, so the three must come from the same frame.
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawBatch> batches;

    void SetUp() override
    {
        DirectorTest::SetUp();
        // The callback replaces the copies on every frame and captures this fixture, which is why
        // TearDown removes it before the base class cleans up.
        director()->setRenderCallback([this](const DrawList& list) {
            vertices = list.getVertices();
            indices = list.getIndices();
            batches = list.getBatches();
        });
    }
    void TearDown() override
    {
        director()->setRenderCallback(nullptr);
        DirectorTest::TearDown();
    }

    static Scene* coloured(Color4B colour)
    {
        Scene* s = Scene::create();
        // One layer over the whole 320x480 design area, so a scene can be recognised in the draw
        // list by the colour of its vertices.
        s->addChild(LayerColor::create(colour, 320.0f, 480.0f));
        return s;
    }

    // A plain function pointer is taken, so the lambdas passed in may not capture anything and
    // must spell out TransitionScene* as their return type.
    void startHalfWay(TransitionScene* (*make)(float, Scene*))
    {
        director()->runWithScene(coloured({255, 0, 0, 255}));
        frames(1);
        director()->replaceScene(make(1.0f, coloured({0, 0, 255, 255})));
        frames(1);
        frames(24); // 0.4 s into the 1 s transition
    }

    // The picture the quad of that colour was drawn into; null when none was.
    Texture* pictureOf(std::uint8_t red, std::uint8_t blue) const
    {
        for (const DrawBatch& batch : batches) {
            // The target is tested in the loop condition, so batches drawn on the frame itself are
            // skipped and only those drawn into a picture are searched.
            for (std::uint32_t i = 0; batch.target && i < batch.indexCount; ++i) {
                const DrawVertex& v = vertices[vertexIndex(batch, i)];
                if (v.color.r == red && v.color.b == blue) {
                    return batch.target;
                }
            }
        }
        return nullptr;
    }

    // The batches drawn on the frame itself, after the pictures.
    std::vector<DrawBatch> onFrame() const
    {
        std::vector<DrawBatch> out;
        // Empty batches are left out and the order is kept, so the first element is the one
        // furthest back.
        std::copy_if(batches.begin(), batches.end(), std::back_inserter(out),
                     [](const DrawBatch& b) { return b.target == nullptr && b.indexCount > 0; });
        return out;
    }

    std::vector<DrawVertex> verticesOf(const DrawBatch& batch) const
    {
        // One entry per index, not per vertex: a plain quad of two triangles gives six entries,
        // with its shared corners repeated. That does no harm to the minimum and maximum searches.
        std::vector<DrawVertex> out;
        for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
            out.push_back(vertices[vertexIndex(batch, i)]);
        }
        return out;
    }

    // Two steps: the batch's first index plus i selects an entry of the index list, and that entry
    // is the position in the vertex list.
    std::uint32_t vertexIndex(const DrawBatch& batch, std::uint32_t i) const { return indices[batch.firstIndex + i]; }
};

TEST_F(TransitionDrawingTest, CrossFadeDrawsTheNewSceneUnderTheFadingOldPicture)
{
    startHalfWay([](float d, Scene* s) -> TransitionScene* { return TransitionCrossFade::create(d, s); });
    Texture* oldPicture = pictureOf(255, 0);
    ASSERT_NE(oldPicture, nullptr);
    EXPECT_EQ(pictureOf(0, 255), nullptr) << "the new scene is drawn as it is, animations and all";
    const std::vector<DrawBatch> frame = onFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].texture, nullptr); // new scene first, opaque
    EXPECT_EQ(verticesOf(frame[0])[0].color, (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(frame[1].texture, oldPicture); // old scene over it, 40 % faded
    // After 0.4 of the fade, 0.6 of the opacity is left: 0.6 * 255 = 153, give or take 2 for
    // rounding.
    EXPECT_NEAR(verticesOf(frame[1])[0].color.a, 0.6f * 255.0f, 2.0f);
}

TEST_F(TransitionDrawingTest, FlipShowsOnlyTheOldPictureTurningInTheFirstHalf)
{
    startHalfWay([](float d, Scene* s) -> TransitionScene* { return TransitionFlipX::create(d, s); });
    // In the first half the new scene must not have been drawn into a picture at all.
    EXPECT_EQ(pictureOf(0, 255), nullptr);
    std::vector<DrawBatch> frame = onFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].texture, pictureOf(255, 0));
    // A flat quad needs six indices. More of them mean that the picture was cut into smaller
    // pieces.
    EXPECT_GT(frame[0].indexCount, 6u); // turned: subdivided
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const DrawVertex& v : verticesOf(frame[0])) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_LT(maxX - minX, 320.0f); // foreshortened
    // 24 + 30 frames make 54/60 = 0.9 s of the 1 s transition, well past the middle, so the roles
    // of the two pictures are exchanged.
    frames(30);                     // second half: the new scene turns in
    EXPECT_EQ(pictureOf(255, 0), nullptr);
    frame = onFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].texture, pictureOf(0, 255));
}

TEST_F(TransitionDrawingTest, SlideInRightMovesTheNewSceneOverTheOldPicture)
{
    startHalfWay([](float d, Scene* s) -> TransitionScene* { return TransitionSlideInR::create(d, s); });
    const std::vector<DrawBatch> frame = onFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].texture, pictureOf(255, 0)); // old scene underneath, in place
    float oldLeft = 1e9f;
    for (const DrawVertex& v : verticesOf(frame[0])) {
        oldLeft = std::min(oldLeft, v.position.x);
    }
    EXPECT_EQ(oldLeft, 0.0f);
    EXPECT_EQ(frame[1].texture, nullptr); // the new scene itself
    // Starts far beyond any real position so that the first vertex replaces it. The edge is
    // expected at 320 * 0.36 = 115.2.
    float newLeft = 1e9f;
    for (const DrawVertex& v : verticesOf(frame[1])) {
        EXPECT_EQ(v.color.b, 255);
        newLeft = std::min(newLeft, v.position.x);
    }
    // Quadratic ease-out at 0.4: 1 - 0.6^2 = 0.64 of the way in.
    EXPECT_NEAR(newLeft, 320.0f * 0.36f, 0.5f);
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopBringsItBack)
{
    RecordingScene* a = scene("A");
    director()->runWithScene(a);
    frames(1);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    journal.clear();

    // Without a transition the old scene leaves completely before the new one enters, unlike the
    // order in the transition test.
    director()->pushScene(scene("B"));
    frames(1);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"A:exitStart", "A:exit", "B:enter", "B:enterDone"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);
    // Read after the push has taken effect, so ticks counted before the scene left the stage do
    // not disturb the comparison.
    const int ticksBelow = ticks;
    frames(5);
    EXPECT_EQ(ticks, ticksBelow); // off stage: its timer waits
    journal.clear();

    director()->popScene();
    frames(1);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"B:exitStart", "B:exit", "A:enter", "A:enterDone"}));
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(a->isScheduled("tick")); // a pushed-over scene is not cleaned up
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector)
{
    const int before = RecordingScene::alive();
    director()->runWithScene(scene("A"));
    frames(1);
    // The stack holds a single scene, so there is nothing to return to. The frame that follows
    // carries out the pop, ends the director and lets the scene go.
    director()->popScene();
    frames(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(RecordingScene::alive(), before);
}

// What a game-side director subclass does with the protected stack: pop with
// a slide-in of the scene below.
class StackDirector : public Director {
public:
    void popWithSlide(float duration)
    {
        m_scenesStack.pop_back();
        // Checked before the top is used, since back() on an empty vector is undefined.
        if (m_scenesStack.empty()) {
            end();
            return;
        }
        // The slide is built around the scene that is now on top and only then takes its place in
        // the stack. The order matters, because overwriting the slot drops the stack's own
        // reference to that scene.
        TransitionScene* slide = TransitionSlideInR::create(duration, m_scenesStack.back().get());
        m_scenesStack.back() = slide;
        // The popped scene does not return, so it is marked for cleanup, unlike a scene that
        // another was merely pushed over. The slide is then set as the next scene, and the test
        // sees it start on the following frame.
        m_sendCleanupToScene = true;
        m_nextScene = slide;
    }
};

TEST_F(DirectorTest, SubclassReachesTheStackToPopWithATransition)
{
    // Installs the subclass in place of the fixture's director. The cast confirms that
    // getInstance() now hands out this object.
    Director::setInstance(new StackDirector());
    auto* stack = dynamic_cast<StackDirector*>(Director::getInstance());
    ASSERT_NE(stack, nullptr);
    stack->setFrameSize({320.0f, 480.0f});
    const int before = RecordingScene::alive();
    RecordingScene* a = scene("A");
    stack->runWithScene(a);
    frames(1);
    stack->pushScene(scene("B"));
    frames(1);
    journal.clear();

    stack->popWithSlide(0.5f);
    frames(1);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"B:exitStart", "A:enter"}));
    EXPECT_GT(a->getPositionX(), 0.0f); // sliding in from the right
    // The slide takes 0.5 s, or 30 frames, so 32 more are enough to finish it.
    frames(32);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"B:exitStart", "A:enter", "B:exit", "A:enterDone"}));
    EXPECT_EQ(stack->getRunningScene(), a);
    EXPECT_EQ(stack->getSceneCount(), 1u);
    EXPECT_EQ(a->getPositionX(), 0.0f);
    EXPECT_EQ(RecordingScene::alive(), before + 1);

    // One scene is left, so popWithSlide() takes its early branch and ends the director without
    // making a slide.
    stack->popWithSlide(0.5f); // the last one: the application ends
    frames(1);
    EXPECT_TRUE(stack->isEnded());
}

TEST_F(DirectorTest, InstallingADirectorRetiresTheOneInUse)
{
    const int before = RecordingScene::alive();
    RecordingScene* a = scene("A");
    director()->runWithScene(a);
    frames(1);
    a->schedule([](float) {}, 0.1f, "tick");
    // No scene owns this node, so the RefPtr keeps it alive while the directors are exchanged.
    RefPtr<Node> loose = Node::create(); // off stage, still animated
    loose->runAction(MoveBy::create(1.0f, {1.0f, 0.0f}));
    journal.clear();

    Director::setInstance(new StackDirector());
    // No frame is run in between: installing the new director itself makes the old scene exit.
    // After this the pointer a must not be used, as the next check shows that the scene is gone.
    EXPECT_EQ(hooks(), (std::vector<std::string>{"A:exitStart", "A:exit"}));
    EXPECT_EQ(RecordingScene::alive(), before);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getActionManager().getTargetCount(), 0u);
    loose->runAction(MoveBy::create(1.0f, {1.0f, 0.0f})); // the node works with the new one
    EXPECT_EQ(fresh->getActionManager().getTargetCount(), 1u);
}

TEST_F(DirectorTest, ReplacingAnUnfinishedTransitionStillEntersTheNewScene)
{
    const int before = RecordingScene::alive();
    director()->runWithScene(scene("A"));
    frames(1);
    director()->replaceScene(TransitionCrossFade::create(0.5f, scene("B")));
    // Five of the 30 frames, so both scenes are still part of the transition when the third one
    // replaces it.
    frames(5);
    journal.clear();
    director()->replaceScene(scene("C"));
    frames(1);
    // Kept in a variable because hooks() returns a new vector at each call, and begin and end must
    // come from the same one. The checks ask whether the hooks ran, not in which order.
    const auto h = hooks();
    EXPECT_NE(std::find(h.begin(), h.end(), "C:enter"), h.end());
    EXPECT_NE(std::find(h.begin(), h.end(), "B:exit"), h.end());
    EXPECT_NE(std::find(h.begin(), h.end(), "A:exit"), h.end());
    EXPECT_TRUE(director()->getEventDispatcher().isEnabled());
    // Longer than the interrupted transition would still have needed. Nothing of it may come back:
    // the scene has no children and is the one left alive.
    frames(40);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(RecordingScene::alive(), before + 1);
}

TEST_F(DirectorTest, TheShownSceneIsToldOnceItRunsOnItsOwn)
{
    std::vector<std::string> shown;
    director()->setSceneShownCallback([&shown](Scene* s) { shown.push_back(s->getName()); });
    Scene* a = scene("A");
    a->setName("A");
    director()->runWithScene(a);
    frames(1);
    Scene* b = scene("B");
    b->setName("B");
    director()->replaceScene(TransitionCrossFade::create(0.5f, b));
    // Half of the transition's 30 frames, so the incoming scene must not have been reported yet.
    frames(15);
    EXPECT_EQ(shown, (std::vector<std::string>{"A"})) << "not while the transition runs";
    frames(30);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B"})) << "the incoming scene, once, when the transition is done";
    Scene* c = scene("C");
    c->setName("C");
    director()->pushScene(c);
    frames(1);
    director()->popScene();
    frames(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "B"})) << "a push and the pop back to the scene below";
    // The callback refers to the local vector, so it is removed before the test returns.
    director()->setSceneShownCallback(nullptr);
}

struct ViewCase {
    Size frame;
    float scale;
    Size visible;
};

void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << c.frame.width << "x" << c.frame.height;
}

class ViewGeometryTest : public SceneTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewGeometryTest, FixedWidthKeepsDesignWidthAndFollowsAspect)
{
    const ViewCase c = GetParam();
    director()->setFrameSize(c.frame);
    director()->setDesignResolutionSize(320.0f, 480.0f, ResolutionPolicy::FixedWidth);
    // The scale is the frame width over the design width, and the visible height follows from it:
    // 720 / 320 = 2.25 and 1280 / 2.25 = 568.8889.
    EXPECT_FLOAT_EQ(director()->getViewScale(), c.scale);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, c.visible.width);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_EQ(director()->getVisibleOrigin(), (Vec2{0.0f, 0.0f}));
    // The top-left pixel is the top-left design point.
    const Vec2 topLeft = director()->convertToDesign({0.0f, 0.0f});
    EXPECT_NEAR(topLeft.y, c.visible.height, 1e-3f);
    // Frame coordinates grow downwards and design coordinates upwards, so the frame's bottom edge
    // is at design height 0.
    const Vec2 bottomRight = director()->convertToDesign({c.frame.width, c.frame.height});
    EXPECT_NEAR(bottomRight.x, 320.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
}

// The last case is wider in shape than the design: 768 / 320 = 2.4 gives a height of 1024 / 2.4 =
// 426.6667, so part of the 480 design height is out of view.
INSTANTIATE_TEST_SUITE_P(Frames, ViewGeometryTest,
                         ::testing::Values(ViewCase{{320.0f, 480.0f}, 1.0f, {320.0f, 480.0f}},
                                           ViewCase{{640.0f, 960.0f}, 2.0f, {320.0f, 480.0f}},
                                           ViewCase{{640.0f, 1136.0f}, 2.0f, {320.0f, 568.0f}},
                                           ViewCase{{720.0f, 1280.0f}, 2.25f, {320.0f, 568.8889f}},
                                           ViewCase{{768.0f, 1024.0f}, 2.4f, {320.0f, 426.6667f}}));

struct FitCase {
    Size frame;
    float scale;
    Vec2 origin;
    Size visible;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.frame.width << "x" << c.frame.height;
}

class FitInsideTest : public SceneTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitInsideTest, TheWholeDesignAreaFitsCentredAndTheVisibleAreaIsTheFrame)
{
    const FitCase c = GetParam();
    director()->setFrameSize(c.frame);
    director()->setDesignResolutionSize(320.0f, 480.0f, ResolutionPolicy::FitInside);
    // The smaller ratio wins. For 1280x720 it is min(1280/320, 720/480) = 1.5, which shows
    // 853.3333 x 480 points. The 533.3333 extra points are split evenly, so the origin lies at
    // -266.6667.
    EXPECT_FLOAT_EQ(director()->getViewScale(), c.scale);
    EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-3f);
    EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-3f);
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3f);
    // The frame's corners are the visible area's; the design area's corners
    // land inside the frame, as far from both edges on each axis.
    const Vec2 topLeft = director()->convertToDesign({0.0f, 0.0f});
    EXPECT_NEAR(topLeft.x, c.origin.x, 1e-3f);
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-3f);
    const Vec2 designBottomLeft = director()->convertToFrame({0.0f, 0.0f});
    const Vec2 designTopRight = director()->convertToFrame({320.0f, 480.0f});
    // In the 1280x720 case the design area starts at 266.6667 * 1.5 = 400 and ends at 880, which
    // leaves 400 pixels on the right as well.
    EXPECT_NEAR(designBottomLeft.x, c.frame.width - designTopRight.x, 1e-2f);
    EXPECT_NEAR(designTopRight.y, c.frame.height - designBottomLeft.y, 1e-2f);
    EXPECT_GE(designBottomLeft.x, -1e-2f);
    EXPECT_LE(designBottomLeft.y, c.frame.height + 1e-2f);
    // convertToFrame undoes convertToDesign.
    const Vec2 back = director()->convertToDesign(director()->convertToFrame({100.0f, 300.0f}));
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 300.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Frames, FitInsideTest,
                         ::testing::Values(FitCase{{640.0f, 960.0f}, 2.0f, {0.0f, 0.0f}, {320.0f, 480.0f}},
                                           FitCase{{1280.0f, 720.0f}, 1.5f, {-266.6667f, 0.0f}, {853.3333f, 480.0f}},
                                           FitCase{{780.0f, 1688.0f}, 2.4375f, {0.0f, -106.2564f}, {320.0f, 692.5128f}},
                                           FitCase{{600.0f, 600.0f}, 1.25f, {-80.0f, 0.0f}, {480.0f, 480.0f}}));

TEST_F(DirectorTest, MainLoopDrawsIntoTheCallbackAndIdlesWhenStopped)
{
    Scene* s = runScene();
    s->addChild(LayerColor::create({255, 0, 0, 255}, 10.0f, 10.0f));
    std::size_t triangles = 0;
    director()->setRenderCallback([&](const DrawList& list) { triangles = list.getTriangleCount(); });
    frames(1);
    // One rectangle is drawn as two triangles.
    EXPECT_EQ(triangles, 2u);

    const auto framesBefore = director()->getTotalFrames();
    director()->stopAnimation();
    frames(3);
    // A stopped director still has its loop called but does not count frames, and the count goes
    // on from the same number after the restart.
    EXPECT_EQ(director()->getTotalFrames(), framesBefore);
    director()->startAnimation();
    frames(1);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore + 1);
    director()->setRenderCallback(nullptr);
}

TEST_F(DirectorTest, StatsDrawOneBarPerRecentFrameScaledByItsTime)
{
    runScene();
    std::vector<DrawVertex> vertices;
    director()->setRenderCallback([&](const DrawList& list) { vertices = list.getVertices(); });
    director()->setDisplayStats(true);
    frames(59);
    frames(1, 0.05f); // a slow frame: 50 ms
    director()->setDisplayStats(false);
    // 59 normal frames and a slow one give 60 bars of four corners each. ASSERT guards the
    // indexing below, which needs that exact size.
    ASSERT_EQ(vertices.size(), 60u * 4u);
    const DrawVertex& lastTop = vertices.back(); // newest bar, top-right corner
    // A millisecond is one unit high, so the difference between the newest bar's top and its first
    // corner is 50. The oldest bar, at the front of the list, is 1000/60 = 16.67 high.
    EXPECT_NEAR(lastTop.position.y - vertices[vertices.size() - 4].position.y, 50.0f, 1e-3f);
    EXPECT_EQ(lastTop.color.r, 220); // over the interval
    EXPECT_NEAR(vertices[3].position.y - vertices[0].position.y, 1000.0f / 60.0f, 1e-3f);
    EXPECT_EQ(vertices[0].color.g, 200);
    // With the statistics off the list is empty, which shows that the vertices counted above were
    // those of the bars.
    frames(1);
    EXPECT_TRUE(vertices.empty());
    director()->setRenderCallback(nullptr);
}

TEST_F(DirectorTest, NullScenesAndBadSizesAreRefused)
{
    director()->runWithScene(nullptr);
    director()->replaceScene(nullptr);
    director()->pushScene(nullptr);
    director()->popScene();
    // A width of zero and an interval of zero are both refused, and the earlier values of 320x480
    // and 1/60 s must stay.
    director()->setFrameSize({0.0f, 100.0f});
    director()->setAnimationInterval(0.0);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getFrameSize(), (Size{320.0f, 480.0f}));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(TransitionCrossFade::create(0.5f, nullptr), nullptr);

    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    // Negative, not-a-number and infinite steps must not move the action.
    director()->mainLoop(-1.0f);
    director()->mainLoop(std::nanf(""));
    director()->mainLoop(std::numeric_limits<float>::infinity());
    EXPECT_EQ(n->getPositionX(), 0.0f);
    frames(1);
    // A normal frame covers 1/60 of the 60 unit move, which is 1. The exact result also shows that
    // the refused steps left no time behind in the action.
    EXPECT_NEAR(n->getPositionX(), 1.0f, 1e-4f);
}

} // namespace
} // namespace pe::test
