/*
 * Checks when ExtensionNode runs its hooks and how far pausing and visibility travel down a
 * hierarchy. RecordingNode writes its hook calls into a vector owned by the test, which is then
 * compared as a whole, so both order and number of calls count. Tree offers a fixed hierarchy in
 * which one branch goes through an extension node and the other through a plain one; the
 * difference between the two grandchildren is what the propagation tests look at. Nodes are
 * reference counted, and the pool is drained after each test.
 */
#include "game/ui/ExtensionNode.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records its lifecycle calls, and what was on stage when they ran.
class RecordingNode : public ExtensionNode {
public:
    // Follows the engine's factory pattern. init() leads to onInit(), and when that returns false
    // the reference taken by new is released and null is returned. On success the reference goes
    // to the autorelease pool, so a caller who needs the node beyond the next drain has to retain
    // it.
    static RecordingNode* create(std::vector<std::string>& calls, bool initSucceeds = true)
    {
        auto* node = new RecordingNode(calls, initSucceeds);
        if (!node->init()) {
            node->release();
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    bool onInit() override
    {
        m_calls.push_back("onInit");
        return m_initSucceeds;
    }
    void beginning() override { m_calls.push_back(std::string("beginning") + stageState()); }
    void endding() override { m_calls.push_back(std::string("endding") + stageState()); }

private:
    // Private, so that a node cannot be made without going through create() and its init() check.
    RecordingNode(std::vector<std::string>& calls, bool initSucceeds) : m_calls(calls), m_initSucceeds(initSucceeds) {}

    // Whether this node and its first child are running at the time of the call.
    std::string stageState() const
    {
        // The empty() test must come first, since front() on an empty list is undefined. A node
        // without children therefore reports "child off".
        const bool childRunning = !getChildren().empty() && getChildren().front()->isRunning();
        return std::string(isRunning() ? " self on" : " self off") + (childRunning ? ", child on" : ", child off");
    }

    // A reference to a local of the test. The pool may free the node later, in TearDown, when that
    // vector is gone, so a destructor added here must not record anything.
    std::vector<std::string>& m_calls;
    bool m_initSucceeds;
};

class ExtensionNodeTest : public ::testing::Test {
protected:
    // Frees the autoreleased nodes of one test before the next one starts.
    void TearDown() override { pe::AutoreleasePool::instance().drain(); }
};

TEST_F(ExtensionNodeTest, LifecycleRunsAroundTheEnginesStageHandling)
{
    std::vector<std::string> calls;
    pe::RefPtr<RecordingNode> node = RecordingNode::create(calls);
    ASSERT_TRUE(node);
    node->addChild(pe::Node::create());
    EXPECT_EQ(calls, (std::vector<std::string>{"onInit"}));

    // Entering and leaving twice runs the hooks twice; onInit stays once.
    for (int round = 0; round < 2; ++round) {
        node->onEnter();
        node->onExit();
    }
    // Both hooks see the node and its child running. So beginning() comes after the engine has
    // started the whole subtree, and endding() comes before it stops it. Calling the engine's part
    // in the other order would turn "on" into "off" here.
    EXPECT_EQ(calls, (std::vector<std::string>{"onInit", "beginning self on, child on", "endding self on, child on",
                                               "beginning self on, child on", "endding self on, child on"}));
    // endding() still saw both nodes on, so they must have been stopped after the hook, within the
    // same onExit().
    EXPECT_FALSE(node->isRunning());
    EXPECT_FALSE(node->getChildren().front()->isRunning());
}

TEST_F(ExtensionNodeTest, AFailingOnInitMakesTheFactoryFail)
{
    std::vector<std::string> calls;
    EXPECT_EQ(RecordingNode::create(calls, false), nullptr);
    // The node is gone by now, but its record survives in the test's vector: onInit did run, and
    // no stage hook followed.
    EXPECT_EQ(calls, (std::vector<std::string>{"onInit"}));
    EXPECT_NE(ExtensionNode::create(), nullptr);
}

// root (extension)
//   extChild (extension)
//     extGrandchild (plain)
//   plainChild (plain)
//     plainGrandchild (plain)
struct Tree {
    // Only the root is held by a RefPtr. The others belong to the pool until addChild() makes
    // their parent keep them, so the pool must not be drained while a Tree is being built.
    pe::RefPtr<ExtensionNode> root = ExtensionNode::create();
    ExtensionNode* extChild = ExtensionNode::create();
    pe::Node* extGrandchild = pe::Node::create();
    pe::Node* plainChild = pe::Node::create();
    pe::Node* plainGrandchild = pe::Node::create();

    Tree()
    {
        root->addChild(extChild);
        extChild->addChild(extGrandchild);
        root->addChild(plainChild);
        plainChild->addChild(plainGrandchild);
    }
};

// One row of a table of nodes. "reached" means paused in one test and visible in the other; the
// name goes into the trace, so that a failure inside the loop tells which node it was.
struct Expectation {
    const char* name;
    pe::Node* node;
    bool reached;
};

TEST_F(ExtensionNodeTest, PauseReachesGrandchildrenThroughExtensionChildren)
{
    Tree tree;
    tree.root->pause();
    const std::vector<Expectation> paused = {
        {"root", tree.root.get(), true},
        {"extension child", tree.extChild, true},
        {"its grandchild", tree.extGrandchild, true},
        // A plain child is paused but does not pass it on.
        {"plain child", tree.plainChild, true},
        {"plain grandchild", tree.plainGrandchild, false},
    };
    for (const Expectation& e : paused) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.node->isPaused(), e.reached);
    }
    // Resuming has to undo every pause made above. The plain grandchild was never paused, so for
    // it the loop merely confirms that nothing changed.
    tree.root->resume();
    for (const Expectation& e : paused) {
        SCOPED_TRACE(e.name);
        EXPECT_FALSE(e.node->isPaused());
    }
}

TEST_F(ExtensionNodeTest, VisibilityReachesGrandchildrenAndOverridesTheirOwn)
{
    Tree tree;
    // Two nodes are hidden on their own account first, one at each depth. If showing the root
    // restored earlier states, these two would stay hidden at the end.
    tree.extGrandchild->setVisible(false);
    tree.plainChild->setVisible(false);

    tree.root->setVisible(false);
    for (pe::Node* node : std::vector<pe::Node*>{tree.root.get(), tree.extChild, tree.extGrandchild, tree.plainChild}) {
        EXPECT_FALSE(node->isVisible());
    }
    // Below a plain child the change does not travel.
    EXPECT_TRUE(tree.plainGrandchild->isVisible());

    // Showing shows every child again, including those hidden before.
    tree.root->setVisible(true);
    // All rows expect true, for two reasons: the first four nodes were shown by the call on the
    // root, while the plain grandchild was never hidden.
    const std::vector<Expectation> shown = {
        {"root", tree.root.get(), true},
        {"extension child", tree.extChild, true},
        {"grandchild hidden before", tree.extGrandchild, true},
        {"plain child hidden before", tree.plainChild, true},
        {"plain grandchild", tree.plainGrandchild, true},
    };
    for (const Expectation& e : shown) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.node->isVisible(), e.reached);
    }
}

} // namespace
