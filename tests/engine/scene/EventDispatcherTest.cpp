/*
 * Sends touches and keys straight to the director's dispatcher and checks who hears them and in
 * which order. Recording nodes, fixed-priority listeners and key layers write to one journal,
 * which is mostly compared whole, so an entry too many fails as surely as a missing one. Listeners
 * with a negative priority are asked first, then those of the scene graph from front to back, then
 * those with a positive priority. One that claims a touch hears its later events, and one that
 * also swallows it keeps it from the listeners after it.
 */
#include "support/SceneTestSupport.h"

#include "engine/input/EventListenerKeyboard.h"
#include "engine/nodes/Layer.h"

namespace pe::test {
namespace {

class EventDispatcherTest : public SceneTest {
protected:
    std::vector<std::string> journal;
    Scene* scene = nullptr;

    void SetUp() override
    {
        // First, because runScene() needs the director of the base fixture.
        SceneTest::SetUp();
        scene = runScene();
    }

    // Without a parent the node goes into the running scene. Every call empties the journal, so a
    // test makes its nodes before it sends the events it compares.
    RecordingNode* node(const std::string& name, int z = 0, Node* parent = nullptr)
    {
        RecordingNode* n = RecordingNode::create(name, &journal);
        (parent ? parent : scene)->addChild(n, z);
        journal.clear(); // only what touches cause is compared
        return n;
    }

    EventDispatcher& dispatcher() { return director()->getEventDispatcher(); }

    // The three events share one id, by which the dispatcher finds the claimers of the touch
    // again.
    void tap(int id = 1)
    {
        dispatcher().dispatchTouchBegan(id, {10.0f, 10.0f});
        dispatcher().dispatchTouchMoved(id, {12.0f, 10.0f});
        dispatcher().dispatchTouchEnded(id, {12.0f, 10.0f});
    }

    // A fixed-priority listener that records under `name` and claims.
    EventListenerTouchOneByOne* fixed(const std::string& name, int priority, bool swallow)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name is captured by value because the callback outlives this call. Returning true
        // claims the touch; whether listeners further back are still asked depends on the swallow
        // flag alone.
        l->onTouchBegan = [this, name](Touch*) {
            journal.push_back(name + ":began");
            return true;
        };
        l->onTouchEnded = [this, name](Touch*) { journal.push_back(name + ":ended"); };
        dispatcher().addEventListenerWithFixedPriority(l, priority);
        return l;
    }
};

TEST_F(EventDispatcherTest, FrontMostClaimerSwallowsAndAloneHearsMovesAndEnd)
{
    // The first flag makes the node claim the touch, the second makes it swallow it.
    node("back", 0)->listenTouches(true, true);
    node("front", 1)->listenTouches(true, true);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
}

TEST_F(EventDispatcherTest, DrawOrderDecidesAmongEqualZAndNestedNodes)
{
    RecordingNode* first = node("first");
    node("second")->listenTouches(false, false);
    // The listeners are registered in an order that is neither the expected one nor its reverse,
    // so only the draw order can explain the result.
    first->listenTouches(false, false);
    node("behindFirst", -1, first)->listenTouches(false, false);
    node("onFirst", 0, first)->listenTouches(false, false);
    dispatcher().dispatchTouchBegan(1, {0.0f, 0.0f});
    // Drawing goes behindFirst, first, onFirst, second, and touches are offered the other way
    // round. At equal z the node added later is drawn on top.
    EXPECT_EQ(journal, (std::vector<std::string>{"second:began", "onFirst:began", "first:began", "behindFirst:began"}));
}

TEST_F(EventDispatcherTest, NonSwallowingClaimersAllHearTheTouchButRefusersDoNot)
{
    node("back", 0)->listenTouches(true, false);
    node("middle", 1)->listenTouches(false, false);
    node("front", 2)->listenTouches(true, false);
    tap();
    // The middle node refused, so its began is all it hears.
    EXPECT_EQ(journal, (std::vector<std::string>{"front:began", "middle:began", "back:began", "front:moved",
                                                 "back:moved", "front:ended", "back:ended"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesBracketTheSceneGraph)
{
    // Registered out of order on purpose: -10, -1, scene graph, 5 has to come from sorting.
    fixed("after", 5, false);
    node("graph")->listenTouches(true, false);
    fixed("first", -10, false);
    fixed("before", -1, false);
    dispatcher().dispatchTouchBegan(1, {0.0f, 0.0f});
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began", "before:began", "graph:began", "after:began"}));
}

TEST_F(EventDispatcherTest, ATouchScopeLimitsTheSceneGraphToOneSubtree)
{
    RecordingNode* above = node("above", 30); // drawn above the scope, outside it
    above->listenTouches(true, true);
    RecordingNode* scope = node("scope", 20);
    scope->listenTouches(true, false);
    node("inside", 0, scope)->listenTouches(true, false);
    fixed("fixed", -1, false);
    dispatcher().setTouchScope(scope);
    dispatcher().dispatchTouchBegan(1, {0.0f, 0.0f});
    // Fixed-priority listeners are not held back by the scope; of the scene graph only the scope
    // node and what lies under it are asked.
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed:began", "inside:began", "scope:began"}));
    journal.clear();
    dispatcher().setTouchScope(nullptr);
    // A new id, as touch 1 has not ended.
    dispatcher().dispatchTouchBegan(2, {0.0f, 0.0f});
    // With the scope lifted the node on top is asked again and swallows the touch before the
    // others hear it.
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed:began", "above:began"}));
}

TEST_F(EventDispatcherTest, ModalListenerMovedToPriorityMinusOneTakesEveryTouch)
{
    RecordingNode* button = node("button", 30); // drawn above the modal layer
    button->listenTouches(true, true);
    RecordingNode* modal = node("modal", 20);
    EventListenerTouchOneByOne* l = modal->listenTouches(true, true);
    // Turns a scene-graph listener into a fixed one, which puts it ahead of the button although
    // the button is drawn above it.
    dispatcher().setPriority(l, -1);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"modal:began", "modal:moved", "modal:ended"}));

    journal.clear();
    modal->pause(); // it keeps its node: a paused modal layer hears nothing
    tap();
    // Only the first entry matters: the button is asked again as soon as the modal node is paused.
    EXPECT_EQ(journal.front(), "button:began");
}

TEST_F(EventDispatcherTest, ListenersOfPausedOrOffStageNodesHearNothing)
{
    RecordingNode* paused = node("paused", 3);
    paused->listenTouches(true, true);
    paused->pause();
    RefPtr<RecordingNode> offStage = RecordingNode::create("offStage", &journal);
    offStage->listenTouches(true, true);
    RecordingNode* removed = node("removed", 2);
    removed->listenTouches(true, true);
    // Holds the node after its removal, so that its silence comes from being off stage and not
    // from being gone.
    RefPtr<RecordingNode> keep(removed);
    // Removed without cleanup, so its listener is not thrown away along with the actions and
    // timers.
    removed->removeFromParentAndCleanup(false);
    node("live", 1)->listenTouches(true, true);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"live:began", "live:moved", "live:ended"}));
}

TEST_F(EventDispatcherTest, ClaimerRemovedMidTouchHearsNoEndAndNothingBreaks)
{
    const int before = RecordingNode::alive();
    RecordingNode* n = node("n");
    n->listenTouches(true, true);
    dispatcher().dispatchTouchBegan(1, {0.0f, 0.0f});
    n->removeFromParent();
    frames(1); // the node dies
    dispatcher().dispatchTouchMoved(1, {1.0f, 0.0f});
    dispatcher().dispatchTouchEnded(1, {1.0f, 0.0f});
    // The exit hooks are in the journal because the removal happened after node() last cleared it;
    // no moved or ended follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"n:began", "n:exitStart", "n:exit"}));
    EXPECT_EQ(RecordingNode::alive(), before);
    // An end without a beginning must be ignored.
    dispatcher().dispatchTouchEnded(42, {0.0f, 0.0f}); // never began
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItselfAndOthersWhileBeingAsked)
{
    RecordingNode* back = node("back", 0);
    back->listenTouches(true, true);
    RecordingNode* front = node("front", 1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*) {
        journal.push_back("front:began");
        dispatcher().removeEventListenersForTarget(back);
        // Removes the listener whose callback is running at this moment, so the dispatcher has to
        // keep it alive until the callback returns.
        dispatcher().removeEventListenersForTarget(front);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, front);
    tap();
    // The back listener was still registered when the touch began, yet it must not be asked once
    // removed.
    EXPECT_EQ(journal, (std::vector<std::string>{"front:began"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, TouchCarriesLocationsAndDisabledDispatcherDeliversNothing)
{
    Vec2 start;
    Vec2 previous;
    Vec2 now;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*) { return true; };
    l->onTouchMoved = [&](Touch* t) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    dispatcher().addEventListenerWithFixedPriority(l, 1);
    dispatcher().dispatchTouchBegan(1, {1.0f, 2.0f});
    dispatcher().dispatchTouchMoved(1, {3.0f, 4.0f});
    dispatcher().dispatchTouchMoved(1, {5.0f, 7.0f});
    EXPECT_EQ(start, (Vec2{1.0f, 2.0f}));
    // The previous location is that of the event just before, while the start stays where the
    // touch began.
    EXPECT_EQ(previous, (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(now, (Vec2{5.0f, 7.0f}));

    dispatcher().setEnabled(false);
    dispatcher().dispatchTouchMoved(1, {9.0f, 9.0f});
    // Still the old value, so the callback was not run.
    EXPECT_EQ(now, (Vec2{5.0f, 7.0f}));
    dispatcher().setEnabled(true);
}

// Writes the key's number into the journal, so the tests also pin down the numeric value of the
// code.
class KeyLayer : public Layer {
public:
    static KeyLayer* create(std::vector<std::string>* journal, std::string name)
    {
        auto* layer = new KeyLayer();
        // Set before the keyboard is switched on, since the handlers use the pointer without
        // checking it.
        layer->m_journal = journal;
        layer->m_name = std::move(name);
        layer->init();
        layer->setKeyboardEnabled(true);
        layer->autorelease();
        return layer;
    }
    void onKeyPressed(KeyCode code) override { m_journal->push_back(m_name + ":down" + std::to_string(int(code))); }
    void onKeyReleased(KeyCode code) override { m_journal->push_back(m_name + ":up" + std::to_string(int(code))); }

private:
    std::vector<std::string>* m_journal = nullptr;
    std::string m_name;
};

TEST_F(EventDispatcherTest, KeyboardReachesEnabledLayersOnStageWithBackAsSix)
{
    KeyLayer* below = KeyLayer::create(&journal, "below");
    KeyLayer* modal = KeyLayer::create(&journal, "modal");
    scene->addChild(below);
    below->addChild(modal, 20);
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    dispatcher().dispatchKeyPressed(KeyCode::Back);
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    // Front to back as with touches, but nobody swallows a key: both layers hear it.
    EXPECT_EQ(journal, (std::vector<std::string>{"modal:down6", "below:down6", "modal:up6", "below:up6"}));

    journal.clear();
    below->setKeyboardEnabled(false); // the modal layer switches the one below off
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    // Switching a layer off does not silence its child, which has a listener of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"modal:up6"}));
    below->setKeyboardEnabled(true);
    EXPECT_TRUE(below->isKeyboardEnabled());

    journal.clear();
    modal->pause();
    // Its keyboard is enabled, but it was never added to the scene.
    RefPtr<KeyLayer> offStage = KeyLayer::create(&journal, "offStage");
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(journal, (std::vector<std::string>{"below:up6"}));
}

} // namespace
} // namespace pe::test
