/*
 * Runs actions on nodes of a live scene, frame by frame, and checks what they leave behind. One
 * table pairs each action with the node state expected at its end, and a parameterised test plays
 * that table at six frame lengths, comparing exactly. Separate tests then cover what end states
 * cannot show: leftover time, zero lengths, call-backs, tags, stopping, cloning, reversing and
 * nodes off stage. A last table checks the easing curves as plain functions, without a scene. The
 * frame counts in the separate tests rest on a default frame of 1/60 s, so 6 frames make 0.1 s.
 */
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Easing.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "support/SceneTestSupport.h"

#include <functional>
#include <ostream>
#include <tuple>

namespace pe::test {
namespace {

// The node's animated state, compared exactly.
struct State {
    Vec2 position;
    float scaleX;
    float scaleY;
    Vec3 rotation;
    std::uint8_t opacity;
    Color3B color;
    // The floats are compared without tolerance, so an action that stops a rounding error away
    // from its target fails the end value test.
    bool operator==(const State&) const = default;
};

// The values are listed in the order in which State declares its fields; a field added to State
// has to be added here at the same place.
State stateOf(const Node* n)
{
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation3D(), n->getOpacity(), n->getColor()};
}

// GoogleTest finds this by its name and parameter types when a comparison fails. The int casts are
// needed because 8-bit values would be streamed as characters.
void PrintTo(const State& s, std::ostream* os)
{
    *os << "pos(" << s.position.x << "," << s.position.y << ") scale(" << s.scaleX << "," << s.scaleY << ") rot("
        << s.rotation.x << "," << s.rotation.y << "," << s.rotation.z << ") opacity " << int(s.opacity) << " color("
        << int(s.color.r) << "," << int(s.color.g) << "," << int(s.color.b) << ")";
}

// Every node starts at position (3, 4), scale 1, no rotation, opacity 200, colour (100, 100, 100).
State start()
{
    // The end value test sets position, opacity and colour on its node by hand and relies on a new
    // node's scale and rotation for the rest, so a change here has to be made there as well.
    return {{3.0f, 4.0f}, 1.0f, 1.0f, {}, 200, {100, 100, 100}};
}

// The action and the expected state are kept as functions, not as values, so each of the runs at
// different frame lengths makes an action of its own when its test runs, not when the table is
// built.
struct EndCase {
    const char* name;
    std::function<Action*()> make;
    std::function<State()> expected;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds an expected state from the starting one, so a case names just the fields its action
// changes. The untouched fields are compared too, which catches an action that disturbs something
// else.
State with(std::function<void(State&)> change)
{
    State s = start();
    change(s);
    return s;
}

const EndCase kEndCases[] = {
    {"MoveTo",
     [] {
         return MoveTo::create(0.3f, {10.1f, -7.3f});
     },
     [] { return with([](State& s) {
              s.position = {10.1f, -7.3f};
          }); }},
    {"MoveBy",
     [] {
         return MoveBy::create(0.3f, {0.7f, 0.1f});
     },
     [] { return with([](State& s) {
              // The sum is done in float as the action would do it, since a literal such as 3.7
              // may round to a different value and fail the exact comparison.
              s.position = Vec2{3.0f, 4.0f} + Vec2{0.7f, 0.1f};
          }); }},
    {"ScaleTo", [] { return ScaleTo::create(0.25f, 0.85f, 1.15f); },
     [] {
         // The two axes get different values so that swapped or shared axes show up.
         return with([](State& s) {
             s.scaleX = 0.85f;
             s.scaleY = 1.15f;
         });
     }},
    {"ScaleBy", [] { return ScaleBy::create(0.25f, 3.0f); },
     [] { return with([](State& s) { s.scaleX = s.scaleY = 3.0f; }); }},
    {"RotateTo", [] { return RotateTo::create(0.4f, 270.0f); },
     [] { return with([](State& s) { s.rotation.z = 270.0f; }); }},
    {"RotateBy3D",
     [] {
         // A full turn has to end at 360 degrees; wrapping it round to 0 would fail.
         return RotateBy::create(0.4f, Vec3{0.0f, 360.0f, 0.0f});
     },
     [] { return with([](State& s) { s.rotation.y = 360.0f; }); }},
    {"FadeTo", [] { return FadeTo::create(0.15f, 143); }, [] { return with([](State& s) { s.opacity = 143; }); }},
    {"FadeOut", [] { return FadeOut::create(0.25f); }, [] { return with([](State& s) { s.opacity = 0; }); }},
    {"FadeIn", [] { return FadeIn::create(0.125f); }, [] { return with([](State& s) { s.opacity = 255; }); }},
    {"TintTo", [] { return TintTo::create(0.2f, 166, 166, 166); },
     [] { return with([](State& s) {
              s.color = {166, 166, 166};
          }); }},
    {"TintBy", [] { return TintBy::create(0.2f, -100, 50, 200); },
     [] { return with([](State& s) {
              // Each channel is added to the starting 100 and held within 0 to 255: 100 - 100 = 0,
              // 100 + 50 = 150, and 100 + 200 = 300 becomes 255 instead of overflowing the byte.
              s.color = {0, 150, 255};
          }); }},
    {"Sequence",
     [] {
         // The first step takes x from 3 to 33, but the last one is absolute, so nothing of the
         // earlier move may remain at the end.
         return Sequence::create(
             {MoveBy::create(0.3f, {30.0f, 0.0f}), DelayTime::create(0.1f), MoveTo::create(0.3f, {1.0f, 2.0f})});
     },
     [] { return with([](State& s) {
              s.position = {1.0f, 2.0f};
          }); }},
    {"Spawn",
     [] {
         // The three lengths differ on purpose: the turn is over after 0.2 s and the fade after
         // 0.35 s, and both must hold their end values until the move finishes at 0.5 s.
         return Spawn::create({MoveTo::create(0.5f, {9.0f, 9.0f}), RotateBy::create(0.2f, Vec3{0.0f, -90.0f, 0.0f}),
                               FadeTo::create(0.35f, 0)});
     },
     [] {
         return with([](State& s) {
             s.position = {9.0f, 9.0f};
             s.rotation.y = -90.0f;
             s.opacity = 0;
         });
     }},
    {"Repeat",
     [] {
         return Repeat::create(MoveBy::create(0.1f, {1.0f, 0.0f}), 3);
     },
     [] { return with([](State& s) {
              // The additions are made one round at a time, because each round starts from where
              // the one before it ended: 3, 4, 5, 6.
              s.position = {((3.0f + 1.0f) + 1.0f) + 1.0f, 4.0f};
          }); }},
    {"EaseIn",
     [] {
         return ActionEase::createIn(MoveTo::create(0.5f, {50.0f, 60.0f}), 0.1f);
     },
     [] { return with([](State& s) {
              s.position = {50.0f, 60.0f};
          }); }},
    {"EaseOut", [] { return ActionEase::createOut(ScaleTo::create(0.5f, 2.0f), 3.0f); },
     [] { return with([](State& s) { s.scaleX = s.scaleY = 2.0f; }); }},
    {"BackOut",
     [] {
         // This curve overshoots, with a value of about 1.0877 at half time, so the node passes
         // its target and has to come back to it exactly.
         return ActionEase::createBackOut(MoveTo::create(0.4f, {-5.0f, 5.0f}));
     },
     [] { return with([](State& s) {
              s.position = {-5.0f, 5.0f};
          }); }},
    {"BounceIn",
     [] {
         return ActionEase::createBounceIn(MoveTo::create(0.4f, {7.0f, 0.0f}));
     },
     [] { return with([](State& s) {
              s.position = {7.0f, 0.0f};
          }); }},
    {"BounceOut", [] { return ActionEase::createBounceOut(FadeTo::create(0.4f, 17)); },
     [] { return with([](State& s) { s.opacity = 17; }); }},
    {"EasedSequence",
     [] {
         // The bounce reaches 1 early and falls back, for instance to 0.765625 at half time, so
         // the sequence inside can be asked for an earlier time than it has already reached. Both
         // steps must still end on their values.
         return ActionEase::createBounceOut(
             Sequence::create({MoveTo::create(0.2f, {0.0f, 0.0f}), ScaleTo::create(0.2f, 0.5f)}));
     },
     [] {
         return with([](State& s) {
             s.position = {0.0f, 0.0f};
             s.scaleX = s.scaleY = 0.5f;
         });
     }},
};

// The parameter is a table case together with a frame length in seconds.
class ActionEndValueTest : public SceneTest, public ::testing::WithParamInterface<std::tuple<EndCase, float>> {};

TEST_P(ActionEndValueTest, EndsExactlyOnItsEndValueWhateverTheFrameLength)
{
    const auto& [c, dt] = GetParam();
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setPosition(3.0f, 4.0f);
    node->setOpacity(200);
    node->setColor({100, 100, 100});
    scene->addChild(node);
    node->runAction(c.make());
    int guard = 0;
    // The guard turns an action that never finishes into a failed check below instead of a hang.
    // The longest case lasts 0.7 s, about 42 frames of 1/60 s, so 1000 frames leave ample room.
    while (node->getNumberOfRunningActions() > 0 && guard++ < 1000) {
        frames(1, dt);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(stateOf(node), c.expected()) << c.name << " with frames of " << dt << " s";
}

// The lengths run from ordinary frames to a stall. At 0.07 s many actions end in the middle of a
// frame, at 0.35 s several short steps fall into one frame, and at 1 s or 10 s a single frame
// covers the longest case.
INSTANTIATE_TEST_SUITE_P(Table, ActionEndValueTest,
                         ::testing::Combine(::testing::ValuesIn(kEndCases),
                                            ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f, 0.07f, 0.35f, 1.0f, 10.0f)),
                         [](const auto& info) {
                             // Each case name occurs once per frame length, so the running index
                             // is appended to keep the test names unique, as GoogleTest requires.
                             return std::string(std::get<0>(info.param).name) + "_" + std::to_string(info.index);
                         });

// Gives each test a node already on a running scene, so its actions advance at once. Unlike in the
// table above, the node keeps its default state and starts at position (0, 0).
class ActionTest : public SceneTest {
protected:
    Node* node = nullptr;
    void SetUp() override
    {
        SceneTest::SetUp();
        Scene* scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
};

// One frame of 0.35 s uses 0.3 s for the first move and hands the remaining 0.05 s to the second,
// which covers 0.05 / 0.3 of 30, that is 5. Dropping the remainder would leave y at 0.
TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextStepOfASequence)
{
    node->runAction(Sequence::create({MoveBy::create(0.3f, {30.0f, 0.0f}), MoveBy::create(0.3f, {0.0f, 30.0f})}));
    frames(1, 0.35f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4f);
}

// A length of 0 gives no ratio of elapsed time to work with, so such a step has to apply its end
// value directly and pass control on in the same frame, in order.
TEST_F(ActionTest, ZeroLengthStepsAllCompleteWithinOneFrame)
{
    std::vector<int> calls;
    node->runAction(Sequence::create({CallFunc::create([&] { calls.push_back(1); }), DelayTime::create(0.0f),
                                      CallFunc::create([&] { calls.push_back(2); }), MoveTo::create(0.0f, {5.0f, 5.0f}),
                                      CallFunc::create([&] { calls.push_back(3); })}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getPosition(), (Vec2{5.0f, 5.0f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EveryStepEndsWithTheSequenceWhateverTheRoundingOfTheirLengths)
{
    // 0.1 + 0.05 + 0.075 + 0.05 summed in single precision leaves the last
    // step a hair short of its end when the sequence ends.
    int calls = 0;
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), TintTo::create(0.05f, 1, 2, 3), DelayTime::create(0.075f),
                          TintTo::create(0.05f, 4, 5, 6), CallFunc::create([&] { ++calls; })}));
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getColor(), (Color3B{4, 5, 6}));
}

// The call-back records the position it sees, which shows that the move was completed before the
// call. The 20 frames run well past the 0.1 s, so a repeated call would be counted.
TEST_F(ActionTest, CallbackAtTheEndOfASequenceRunsOnceAfterThePrecedingStep)
{
    int calls = 0;
    Vec2 seen;
    node->runAction(Sequence::create({MoveTo::create(0.1f, {8.0f, 0.0f}), CallFunc::createWithNode([&](Node* n) {
                                          ++calls;
                                          seen = n->getPosition();
                                      })}));
    frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, (Vec2{8.0f, 0.0f}));
}

// Six steps whose times add up to 1.4 s, a whole number of frames: the last
// step's own time rounds to just short of its end when the sequence ends,
// and the call-back after it must still run.
TEST_F(ActionTest, CallbackAfterStepsThatEndOnAFrameRuns)
{
    int calls = 0;
    node->runAction(
        Sequence::create({ScaleTo::create(0.1f, 0.85f), ScaleTo::create(0.166f, 1.15f), ScaleTo::create(0.2f, 1.2f),
                          ScaleTo::create(0.267f, 0.95f), DelayTime::create(0.3f), ScaleTo::create(0.367f, 1.0f),
                          CallFunc::create([&] { ++calls; })}));
    // The sequence is over after 84 frames; the other 16 would reveal a second call.
    frames(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getScale(), 1.0f);
}

// The first action lasts 1.4 s, or 84 frames, so it outlives the stopping of the other one and is
// gone after 90. A tag that no action carries gives a count of 0 and a null action.
TEST_F(ActionTest, TagsFindCountAndStopRunningActions)
{
    Action* scaling = ScaleTo::create(1.4f, 1.0f);
    scaling->setTag(8192);
    node->runAction(scaling);
    Action* other = MoveBy::create(1.0f, {1.0f, 0.0f});
    other->setTag(512);
    node->runAction(other);
    EXPECT_EQ(node->getActionByTag(8192), scaling);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(8192), 1u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(513), 0u);
    node->stopActionByTag(512);
    EXPECT_EQ(node->getActionByTag(512), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(90);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(8192), 0u);
}

TEST_F(ActionTest, StoppedActionObjectCanBeRunAgainFromItsStart)
{
    // The holder keeps the action alive between the two runs, when the node no longer has it.
    RefPtr<Action> idle =
        RepeatForever::create(Sequence::create({ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.2f, 1.0f)}));
    idle->setTag(512);
    node->runAction(idle.get());
    frames(6);
    node->stopActionByTag(512);
    EXPECT_EQ(idle->getTarget(), nullptr);
    // Stopping leaves the scale where the action had brought it, so it is put back before the
    // second run takes its starting value.
    node->setScale(1.0f);
    node->runAction(idle.get());
    frames(6);
    // Six frames are 0.1 s, half of the first step, so the scale is halfway from 1 to 0.95, at
    // 0.975. An action that went on from where it was stopped would have reached 0.95.
    EXPECT_NEAR(node->getScaleX(), 1.0f - 0.05f * 0.5f, 1e-4f);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverAndSurvivesZeroLengthRounds)
{
    node->runAction(RepeatForever::create(MoveBy::create(0.2f, {10.0f, 0.0f})));
    // One frame of 0.5 s holds two whole rounds of 0.2 s, worth 20, and half of a third, worth 5.
    frames(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    int calls = 0;
    // A round without length uses up no time, so repeating until the frame's time is spent would
    // never end. The count shows one round per frame.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(3);
    EXPECT_EQ(calls, 3);
}

// The copy is compared but never run. The 30 frames are 0.5 s, enough for the 0.4 s sequence, and
// its reverse then has to bring both position and rotation back to 0.
TEST_F(ActionTest, CloneIsIndependentAndReverseUndoes)
{
    RefPtr<ActionInterval> move =
        Sequence::create({MoveBy::create(0.2f, {10.0f, 0.0f}), RotateBy::create(0.2f, 45.0f)});
    move->setTag(77);
    ActionInterval* copy = move->clone();
    EXPECT_EQ(copy->getTag(), 77);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);
    node->runAction(move.get());
    frames(30);
    node->runAction(move->reverse());
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4f);

    node->setOpacity(255);
    node->runAction(FadeIn::create(0.1f)->reverse());
    frames(10);
    EXPECT_EQ(node->getOpacity(), 0);
    auto* easeIn = ActionEase::createIn(MoveBy::create(0.1f, {1.0f, 0.0f}), 2.0f);
    // Reversing an eased action also swaps the curve, so that the motion is retraced in time: a
    // slow start becomes a slow end.
    EXPECT_EQ(easeIn->reverse()->getCurve(), ActionEase::Curve::Out);
}

// The first 10 frames would be enough to finish the 0.1 s move, so x still being 0 shows that no
// time passed for it. After the node enters the stage the whole move is played.
TEST_F(ActionTest, ActionOnANodeOffStageWaitsUntilItEnters)
{
    RefPtr<Node> loose = Node::create(); // a holder keeps it past the frame's pool drain
    loose->runAction(MoveBy::create(0.1f, {10.0f, 0.0f}));
    frames(10);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    node->addChild(loose.get());
    frames(10);
    EXPECT_EQ(loose->getPositionX(), 10.0f);
}

// The call-back stops the very sequence that is running it, and another node's action, in the
// middle of a frame. The 5 s move after it must not start, while the move begun inside the
// call-back must play to its end.
TEST_F(ActionTest, CallbacksMayStopOrStartActionsOnTheirNode)
{
    Node* other = Node::create();
    node->addChild(other);
    other->runAction(MoveBy::create(1.0f, {10.0f, 0.0f}));
    node->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] {
                                          other->stopAllActions();
                                          node->stopAllActions();
                                          node->runAction(MoveTo::create(0.1f, {2.0f, 2.0f}));
                                      }),
                                      MoveTo::create(5.0f, {100.0f, 100.0f})}));
    frames(30);
    EXPECT_EQ(node->getPosition(), (Vec2{2.0f, 2.0f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // At 10 points a second the other node has moved about 0.5 when it is stopped at 0.05 s; left
    // running it would be near 5 by now.
    EXPECT_LT(other->getPositionX(), 1.0f);
}

// The input t is progress from 0 to 1, but the expected value may lie outside that range for the
// back curves. Cases for the back and bounce curves pass a rate of 0.
struct EaseCase {
    ActionEase::Curve curve;
    float rate;
    float t;
    float expected;
};

void PrintTo(const EaseCase& c, std::ostream* os)
{
    *os << "curve " << int(c.curve) << " rate " << c.rate << " at " << c.t;
}

class EasingTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingTest, CurveValues)
{
    const EaseCase c = GetParam();
    // The tolerance matches the table, where some expected values are rounded to four decimals.
    EXPECT_NEAR(ActionEase::ease(c.curve, c.rate, c.t), c.expected, 1e-4f);
}

using C = ActionEase::Curve;
// The rate is an exponent: In gives 0.5 ^ 2 = 0.25, and Out uses its inverse, 0.25 ^ (1 / 2) =
// 0.5. The other In curves mirror their Out curves about the middle: 1 - 1.0877 = -0.0877 and 1 -
// 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Table, EasingTest,
    ::testing::Values(EaseCase{C::In, 2.0f, 0.5f, 0.25f}, EaseCase{C::In, 0.1f, 0.0f, 0.0f},
                      EaseCase{C::In, 0.1f, 1.0f, 1.0f}, EaseCase{C::Out, 2.0f, 0.25f, 0.5f},
                      EaseCase{C::Out, 0.1f, 1.0f, 1.0f}, EaseCase{C::BackOut, 0, 0.0f, 0.0f},
                      EaseCase{C::BackOut, 0, 0.5f, 1.0877f}, EaseCase{C::BackOut, 0, 1.0f, 1.0f},
                      EaseCase{C::BackIn, 0, 0.5f, -0.0877f}, EaseCase{C::BounceOut, 0, 0.0f, 0.0f},
                      EaseCase{C::BounceOut, 0, 1.0f / 2.75f, 1.0f}, EaseCase{C::BounceOut, 0, 0.5f, 0.765625f},
                      EaseCase{C::BounceOut, 0, 1.0f, 1.0f}, EaseCase{C::BounceIn, 0, 0.5f, 0.234375f},
                      EaseCase{C::BounceIn, 0, 1.0f, 1.0f}));

} // namespace
} // namespace pe::test
