/*
 * Feeds dictionaries of strings to the StageUtils functions that place, colour and build nodes,
 * then inspects the nodes they return. Building goes through the same placement rules as setting
 * up an existing node, with the new parent as the reference for its children and labels, and the
 * 320 x 480 visible area standing in where no reference or size is given. The last test covers
 * helpers that take plain values and actions, stepping time to see each stage.
 */
#include "game/ui/NodeDescriptions.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>

namespace pe::test {
namespace {

class NodeDescriptionsTest : public UiTest {
protected:
    // A 200 x 100 reference node.
    pe::Node* reference()
    {
        pe::Node* node = pe::Node::create();
        node->setContentSize({200.0f, 100.0f});
        return node;
    }
};

TEST_F(NodeDescriptionsTest, PlacementFollowsPositionThenAnchorPosThenTheNodesOwnAnchorPlusOffset)
{
    struct Case {
        const char* what;
        pe::Value description;
        pe::Vec2 anchor;
        pe::Vec2 position;
    };
    // Worked on the 200 x 100 reference. In "position wins" the offset is still added: (7 + 1, 8 +
    // 2) = (8, 10), while "AnchorPos" is ignored. In "offset" the fractions give (50, 50), moved
    // by (-5, 5) to (45, 55).
    const Case cases[] = {
        {"own anchor", dict({{"Anchor", "top-right"}}), {1.0f, 1.0f}, {200.0f, 100.0f}},
        {"default centre", dict({}), {0.5f, 0.5f}, {100.0f, 50.0f}},
        {"anchor position",
         dict({{"Anchor", "bottom-left"}, {"AnchorPos", "top-center"}}),
         {0.0f, 0.0f},
         {100.0f, 100.0f}},
        {"position wins",
         dict({{"Position", "7,8"}, {"AnchorPos", "top-center"}, {"Offset", "1,2"}}),
         {0.5f, 0.5f},
         {8.0f, 10.0f}},
        {"offset", dict({{"AnchorPos", "0.25,0.5"}, {"Offset", "-5,5"}}), {0.5f, 0.5f}, {45.0f, 55.0f}},
    };
    for (const Case& c : cases) {
        pe::Node* node = pe::Node::create();
        StageUtils::setNodeFromDict(node, c.description, reference());
        // "AnchorPos" picks a point in the reference and leaves the node's own anchor alone.
        // Without "Anchor" that stays at the centre.
        EXPECT_EQ(node->getAnchorPoint(), c.anchor) << c.what;
        EXPECT_EQ(node->getPosition(), c.position) << c.what;
    }
    pe::Node* onScreen = pe::Node::create();
    StageUtils::setNodeFromDict(onScreen, dict({{"AnchorPos", "top-right"}}));
    EXPECT_EQ(onScreen->getPosition(), pe::Vec2(320.0f, 480.0f)) << "without a reference: the visible rectangle";
}

TEST_F(NodeDescriptionsTest, OptionalKeysChangeOnlyWhatTheyName)
{
    pe::Node* node = pe::Node::create();
    // Opacity and visibility start away from their usual values, so a key that is absent can be
    // seen to leave them alone rather than reset them.
    node->setOpacity(90);
    node->setVisible(false);
    StageUtils::setNodeFromDict(node,
                                dict({{"Color", "FF000080"}, {"Name", "play"}, {"Zorder", "4"}, {"Rotate", "30"}}));
    EXPECT_FALSE(node->isVisible()) << "\"Visible\" absent leaves it as it was";
    EXPECT_EQ(node->getColor(), pe::Color3B(255, 0, 0));
    EXPECT_EQ(node->getOpacity(), 90) << "the colour's alpha digits are ignored";
    EXPECT_EQ(node->getName(), "play");
    EXPECT_EQ(node->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
    // This dictionary has no "Name", which clears the name set before. Code that applies a second
    // description must repeat the name if the node is looked up by it later.
    StageUtils::setNodeFromDict(node, dict({{"Visible", "true"}, {"CascadeOpacityEnabled", "1"}}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    EXPECT_EQ(node->getName(), "") << "the name is always set";
    StageUtils::setNodeFromDict(node, dict({{"Visible", "false"}}));
    EXPECT_FALSE(node->isVisible());

    pe::Sprite* sprite = pe::Sprite::createWithSpriteFrameName("ui_test_small.png");
    StageUtils::setNodeFromDict(sprite, dict({{"FlipX", "true"}, {"FlipY", "false"}}));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
}

TEST_F(NodeDescriptionsTest, NodesAreSpritesOrColouredShapesOrNothing)
{
    pe::Node* sprite = StageUtils::createNodeFromDict(dict({{"Sprite", "ui_test_small.png"}, {"Color", "00FF00FF"}}));
    ASSERT_NE(dynamic_cast<pe::Sprite*>(sprite), nullptr) << "\"Sprite\" wins";

    // The shape holds its colour in a fill layer of the same size. The alpha digits count here, 44
    // becoming the fill's opacity, whereas setNodeFromDict ignores them.
    auto* shape =
        dynamic_cast<ShapeNode*>(StageUtils::createNodeFromDict(dict({{"Size", "30,20"}, {"Color", "11223344"}})));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getContentSize(), pe::Size(30.0f, 20.0f));
    auto* fill = dynamic_cast<pe::LayerColor*>(shape->getChildren().at(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getContentSize(), pe::Size(30.0f, 20.0f));
    EXPECT_EQ(fill->getColor(), pe::Color3B(0x11, 0x22, 0x33));
    EXPECT_EQ(fill->getOpacity(), 0x44);

    auto* full = StageUtils::createNodeFromDict(dict({{"Color", "000000FF"}}));
    EXPECT_EQ(full->getContentSize(), pe::Size(320.0f, 480.0f)) << "no size: the visible size";
    // A size alone is not enough to build a shape. This and the next two cases return null, so
    // callers have to check the result before using it.
    EXPECT_EQ(StageUtils::createNodeFromDict(dict({{"Size", "30,20"}})), nullptr);
    EXPECT_EQ(StageUtils::createNodeFromDict(dict({{"Sprite", "missing.png"}})), nullptr);
    EXPECT_EQ(StageUtils::createNodeFromDict(pe::Value("text")), nullptr);
}

TEST_F(NodeDescriptionsTest, ChildsAndLabelsAreBuiltInsideTheNodeKeepingTheirZOrder)
{
    // The second child has neither sprite nor colour and so builds nothing, and the third is no
    // dictionary. Neither stops the rest from being built.
    const pe::Value description = plist(R"(<dict>
        <key>Size</key><string>100,50</string><key>Color</key><string>202020FF</string>
        <key>Childs</key><array>
            <dict><key>Sprite</key><string>ui_test_small.png</string><key>Zorder</key><string>5</string>
                  <key>Anchor</key><string>bottom-left</string></dict>
            <dict><key>Size</key><string>1,1</string></dict>
            <string>not a node</string>
        </array>
        <key>Labels</key><array>
            <dict><key>Text</key><string>GREETING</string><key>Offset</key><string>0,10</string>
                  <key>AnchorPos</key><string>top-center</string><key>Name</key><string>hello</string></dict>
            <dict><key>Name</key><string>blank</string></dict>
        </array></dict>)");
    pe::Node* node = StageUtils::createNodeFromDict(description);
    ASSERT_NE(node, nullptr);
    // The sprite is looked for by type because the fill and the labels are children of the same
    // node, so its index says little.
    pe::Node* child = nullptr;
    for (pe::Node* c : node->getChildren())
        if (dynamic_cast<pe::Sprite*>(c))
            child = c;
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getLocalZOrder(), 5);
    EXPECT_EQ(child->getPosition(), pe::Vec2(0.0f, 0.0f)) << "placed in the node, not on the screen";
    EXPECT_TRUE(logged("\"Childs\" item 1")) << "the child that builds nothing is named";

    auto* hello = dynamic_cast<pe::Label*>(node->getChildByName("hello"));
    ASSERT_NE(hello, nullptr);
    // "Text" holds a text key, and the label shows the string found for it. The top centre of the
    // 100 x 50 node is (50, 50), and two offsets of 10 lift the label to y 70.
    EXPECT_EQ(hello->getString(), "Hello");
    // The label's "Offset" is added by the attribute and again by the description.
    EXPECT_EQ(hello->getPosition(), pe::Vec2(50.0f, 70.0f));
    auto* blank = dynamic_cast<pe::Label*>(node->getChildByName("blank"));
    ASSERT_NE(blank, nullptr);
    // A label without "Text" is still created and gets a single space, so it can be found by name
    // and filled later.
    EXPECT_EQ(blank->getString(), " ");
}

TEST_F(NodeDescriptionsTest, GradientsTakeTheirColoursDirectionAndSizeButNoPlacement)
{
    pe::LayerGradient* gradient = StageUtils::createGradientFromDict(dict({{"StartColor", "FF0000FF"},
                                                                           {"EndColor", "0000FF80"},
                                                                           {"Direction", "center-right"},
                                                                           {"Size", "50,60"},
                                                                           {"Position", "10,10"}}));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), pe::Color4B(255, 0, 0, 255));
    EXPECT_EQ(gradient->getEndColor(), pe::Color4B(0, 0, 255, 128));
    // "center-right" is read as the point (1, 0.5) and used as the gradient's direction.
    EXPECT_EQ(gradient->getVector(), pe::Vec2(1.0f, 0.5f));
    EXPECT_EQ(gradient->getContentSize(), pe::Size(50.0f, 60.0f));
    // "Position" was given but has no effect: placing the gradient is left to the caller.
    EXPECT_EQ(gradient->getPosition(), pe::Vec2(0.0f, 0.0f));
    // Unlike createNodeFromDict, an empty dictionary still yields a layer here, as large as the
    // visible area.
    EXPECT_EQ(StageUtils::createGradientFromDict(dict({}))->getContentSize(), pe::Size(320.0f, 480.0f));
}

TEST_F(NodeDescriptionsTest, PlacementHelpersAndActions)
{
    pe::Node* node = pe::Node::create();
    node->setContentSize({100.0f, 40.0f});
    pe::Label* label = pe::Label::create();
    StageUtils::nodeAddLabel(node, label, {10.0f, 0.0f}, {0.5f, 1.0f}, 77);
    EXPECT_EQ(label->getTag(), 77);
    // Half the node's width of 100 plus the offset of 10 gives x 60. The y stays at 0, so the pair
    // (0.5, 1) does not lift the label to the node's top at 40.
    EXPECT_EQ(label->getPosition(), pe::Vec2(60.0f, 0.0f));
    pe::Label* tagged = pe::Label::create();
    tagged->setTag(3);
    StageUtils::nodeAddLabel(node, tagged, {}, {0.0f, 0.0f}, 77);
    EXPECT_EQ(tagged->getTag(), 3) << "a label that has a tag keeps it";
    // A null node is accepted, and the call just has to return.
    StageUtils::nodeAddLabel(nullptr, label, {}, {}, 1);

    pe::Node* placed = StageUtils::setNode(pe::Node::create(), {1.0f, 0.0f}, false, false, 0.0f, node);
    // The fractions (1, 0) are taken of the 100 x 40 reference, which gives its bottom right
    // corner. setNode returns the node it was given, so it can wrap a create call.
    EXPECT_EQ(placed->getPosition(), pe::Vec2(100.0f, 0.0f));
    EXPECT_EQ(StageUtils::setNode(nullptr, {}, {}, false, false, 0.0f, nullptr), nullptr);

    layer->addChild(node);
    StageUtils::flipAnimate(node, 0.4f, true);
    step(0.5f);
    // The last argument, true, makes the turn run to -360, and the angle is not wrapped back to 0.
    EXPECT_NEAR(node->getRotation3D().y, -360.0f, 1e-3f);
    int called = 0;
    StageUtils::runActionAndCall(nullptr, nullptr, pe::CallFunc::create([&] { ++called; }));
    EXPECT_EQ(called, 1) << "without a node the call-back runs at once";

    pe::Label* text = pe::Label::create();
    text->setString("old");
    layer->addChild(text);
    // The text changes between the two fades. At 0.1 s the old text is still fading out, at 0.3 s
    // the new one is fading in, and at 0.5 s both fades of 0.2 s are over and the label is opaque.
    StageUtils::labelUpdateString(text, "new", pe::FadeOut::create(0.2f), pe::FadeIn::create(0.2f));
    step(0.1f);
    EXPECT_EQ(text->getString(), "old");
    step(0.2f);
    EXPECT_EQ(text->getString(), "new");
    step(0.2f);
    EXPECT_EQ(text->getOpacity(), 255);
    // With no fade-out to wait for, the text is replaced before the call returns.
    StageUtils::labelUpdateString(text, "now", nullptr, pe::FadeIn::create(0.2f));
    EXPECT_EQ(text->getString(), "now");
}

} // namespace
} // namespace pe::test
