/*
 * Drives timers and per-frame updates with fixed time steps and checks when they fire. The first
 * tests call update() on a scheduler of their own, where a timer is identified by its key together
 * with an opaque target pointer. The last ones go through nodes and the director's scheduler,
 * where a timer's life is tied to its node. With steps of 1/60 s, intervals turn into whole
 * frames: 0.2 s is 12 frames and 0.5 s is 30.
 */
#include "engine/base/Scheduler.h"

#include "support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pe::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void run(Scheduler& s, int frames, float dt = kDt)
{
    for (int i = 0; i < frames; ++i) {
        s.update(dt);
    }
}

// Two distinct opaque target identities.
const int kTargets[2] = {};
// Both point into one array, so the two addresses are certain to differ.
const void* const kTargetA = &kTargets[0];
const void* const kTargetB = &kTargets[1];

TEST(SchedulerTest, ReschedulingAWaitingKeyKeepsItsElapsedTime)
{
    // The completion-check pattern: a 1 s timer that unschedules itself,
    // armed again half-way; it still fires once, 1 s after the first arming.
    Scheduler s;
    int fired = 0;
    int firedAtFrame = -1;
    int frame = 0;
    auto arm = [&] {
        s.schedule(
            [&](float) {
                ++fired;
                firedAtFrame = frame;
                s.unschedule("checkCompleted", kTargetA);
            },
            kTargetA, 1.0f, false, "checkCompleted");
    };
    arm();
    for (frame = 1; frame <= 150; ++frame) {
        // Had the second arming started the timer afresh, it would fire at frame 89 instead of 60.
        // The loop runs to 150 so that a second firing would be seen too.
        if (frame == 30) {
            arm();
        }
        s.update(kDt);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAtFrame, 60);
    EXPECT_FALSE(s.isScheduled("checkCompleted", kTargetA));
}

TEST(SchedulerTest, ReschedulingChangesOnlyTheInterval)
{
    Scheduler s;
    std::vector<int> firedAt;
    int frame = 0;
    s.schedule([&](float) { firedAt.push_back(frame); }, kTargetA, 0.2f, false, "poll");
    for (frame = 1; frame <= 60; ++frame) {
        if (frame == 13) {
            // Records -1 so that a callback that replaced the first one would show up in the list.
            s.schedule([&](float) { firedAt.push_back(-1); }, kTargetA, 0.5f, false, "poll");
        }
        s.update(kDt);
    }
    // 12 (0.2 s); then the interval is 0.5 s from there: 42. The callback is the first one.
    EXPECT_EQ(firedAt, (std::vector<int>{12, 42}));
    // The same key and target address the same timer, so no second one was added.
    EXPECT_EQ(s.getTimerCount(), 1u);
}

// The repeat count does not include the first call, so a repeat of 2 gives three calls. An
// interval of 0 means a call every frame.
struct FireCase {
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    int expectedCalls;
};

void PrintTo(const FireCase& c, std::ostream* os)
{
    *os << "every " << c.interval << " s, repeat " << c.repeat << ", delay " << c.delay << " s";
}

class SchedulerFireTest : public ::testing::TestWithParam<FireCase> {};

TEST_P(SchedulerFireTest, CallsCountedOverFrames)
{
    const FireCase c = GetParam();
    Scheduler s;
    int calls = 0;
    s.schedule([&](float) { ++calls; }, kTargetA, c.interval, c.repeat, c.delay, false, "k");
    run(s, c.frames);
    EXPECT_EQ(calls, c.expectedCalls);
}

// Over 60 frames, 0.2 s fits five times and 0.3 s (18 frames) three times. The last row stops one
// frame short of its first second, so it expects no call.
INSTANTIATE_TEST_SUITE_P(Table, SchedulerFireTest,
                         ::testing::Values(FireCase{0.0f, Scheduler::kRepeatForever, 0.0f, 60, 60},
                                           FireCase{0.2f, Scheduler::kRepeatForever, 0.0f, 60, 5},
                                           FireCase{0.3f, Scheduler::kRepeatForever, 0.0f, 60, 3},
                                           FireCase{0.0f, 0, 0.5f, 60, 1},  // once after a delay
                                           FireCase{0.1f, 2, 0.5f, 120, 3}, // delay, then two repeats
                                           FireCase{0.1f, 0, 0.0f, 120, 1},
                                           FireCase{1.0f, Scheduler::kRepeatForever, 0.0f, 59, 0}));

TEST(SchedulerTest, LongFrameFiresOnceAndKeepsTheRemainder)
{
    Scheduler s;
    std::vector<float> elapsed;
    s.schedule([&](float e) { elapsed.push_back(e); }, kTargetA, 0.2f, false, "k");
    // Two and a half intervals pass in this frame, yet the callback runs once and is told the full
    // 0.5 s. The two whole intervals are used up and only 0.1 s stays on the timer.
    s.update(0.5f);
    EXPECT_EQ(elapsed.size(), 1u);
    s.update(0.1f); // 0.1 s left over from the long frame, plus 0.1 s
    ASSERT_EQ(elapsed.size(), 2u);
    EXPECT_FLOAT_EQ(elapsed[0], 0.5f);
    EXPECT_NEAR(elapsed[1], 0.2f, 1e-5f);
}

TEST(SchedulerTest, PausedTargetsKeepTheirTime)
{
    Scheduler s;
    int a = 0;
    int b = 0;
    s.schedule([&](float) { ++a; }, kTargetA, 0.5f, false, "k");
    s.schedule([&](float) { ++b; }, kTargetB, 0.5f, false, "k");
    run(s, 20);
    // The first target has 20 of its 30 frames behind it and keeps them through the pause. The
    // second runs on to frame 120 and fires four times.
    s.pauseTarget(kTargetA);
    EXPECT_TRUE(s.isTargetPaused(kTargetA));
    run(s, 100);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 4);
    s.resumeTarget(kTargetA);
    run(s, 10);
    EXPECT_EQ(a, 1); // 20 + 10 frames of running time
}

TEST(SchedulerTest, CallbacksMayUnscheduleOthersAndScheduleNewOnes)
{
    Scheduler s;
    std::vector<std::string> calls;
    s.schedule(
        [&](float) {
            calls.push_back("first");
            // The second timer is due in this same update and must be skipped. The timers are thus
            // removed and added while the scheduler is still going through them.
            s.unschedule("second", kTargetA);
            s.schedule([&](float) { calls.push_back("late"); }, kTargetB, 0.0f, false, "late");
        },
        kTargetA, 0.0f, false, "first");
    s.schedule([&](float) { calls.push_back("second"); }, kTargetA, 0.0f, false, "second");
    s.update(kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})); // the new one starts next frame
    // Without this the first timer would run again in the next update and add its name once more.
    s.unscheduleAllForTarget(kTargetA);
    s.update(kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(SchedulerTest, UpdatesRunByPriorityThenArrival)
{
    Scheduler s;
    std::vector<int> order;
    const int targets[4] = {};
    s.scheduleUpdate([&](float) { order.push_back(0); }, &targets[0], 0, false);
    s.scheduleUpdate([&](float) { order.push_back(1); }, &targets[1], -5, false);
    s.scheduleUpdate([&](float) { order.push_back(2); }, &targets[2], 0, false);
    s.scheduleUpdate([&](float) { order.push_back(3); }, &targets[3], 3, false);
    // A target has one update entry, and asking again changes neither its callback nor its
    // priority: 99 never appears, and target 0 keeps its place.
    s.scheduleUpdate([&](float) { order.push_back(99); }, &targets[0], -10, false); // already scheduled
    s.update(kDt);
    // Lower numbers run first, and the two targets with priority 0 keep the order in which they
    // were added.
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 3}));
}

class NodeSchedulerTest : public SceneTest {
protected:
    std::vector<std::string> journal; // outlives the nodes: they are released after TearDown's purge
};

TEST_F(NodeSchedulerTest, TimerOfAReleasedNodeIsGoneWithIt)
{
    Scene* scene = runScene();
    // A baseline, so the later checks look only at the node made here.
    const int before = RecordingNode::alive();
    RecordingNode* node = RecordingNode::create("n", &journal);
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    node->scheduleUpdate();
    frames(2);
    node->removeFromParentAndCleanup(false); // no cleanup: the timer stays until the node dies
    // Nothing holds the node after its removal, so it is released during these frames. The tick
    // count stays at 2, and the timer count below shows that no entry is left pointing at a dead
    // node.
    frames(3);
    EXPECT_EQ(RecordingNode::alive(), before);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director()->getScheduler().getTimerCount(), 0u);
}

TEST_F(NodeSchedulerTest, TimerMayRemoveItsOwnNode)
{
    Scene* scene = runScene();
    const int before = RecordingNode::alive();
    RecordingNode* node = RecordingNode::create("n", &journal);
    scene->addChild(node);
    int ticks = 0;
    // The callback removes the node that its own timer belongs to, so the scheduler has to get
    // through the call while the timer goes away. In 30 frames a surviving timer would have fired
    // again. The pointer is captured by value because it is a local variable.
    node->schedule(
        [&ticks, node](float) {
            ++ticks;
            node->removeFromParent();
        },
        0.1f, "suicide");
    frames(30);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(RecordingNode::alive(), before);
}

TEST_F(NodeSchedulerTest, UpdateHookRunsEveryFrameWhileOnStage)
{
    Scene* scene = runScene();
    // Held by a RefPtr because the node spends two frames outside the scene, with no parent to
    // keep it.
    RefPtr<RecordingNode> node = RecordingNode::create("n", &journal);
    node->scheduleUpdate();
    frames(2);
    EXPECT_TRUE(journal.empty()); // not on stage yet
    scene->addChild(node.get());
    // Entering the stage may write entries of its own, so the journal is emptied before the frames
    // that count.
    journal.clear();
    frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n:update"), 2);
}

} // namespace
} // namespace pe::test
