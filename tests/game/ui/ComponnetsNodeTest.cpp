/*
 * Builds node trees from property-list descriptions and checks what comes out. ComponnetsNode
 * turns a dictionary with "Components" into typed children, and GroupNode places the columns of
 * its "Lines" and sizes itself around them. The tests parse an inline plist, pass it to a create
 * call and then look nodes up by name, type or index. Where a background exists, the components
 * hang below it and not directly below the tree, so lookups have to start from the right parent.
 */
#include "game/ui/ComponnetsNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/GroupNode.h"
#include "game/ui/Letters.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>

namespace pe::test {
namespace {

class ComponnetsNodeTest : public UiTest {};

TEST_F(ComponnetsNodeTest, ComponentsAreBuiltByTypeIntoTheBackgroundWithZOrderOne)
{
    // The entries cover a typed component, a nested array, a plain node with its own components, a
    // type that matches nothing and a bare integer. No expectation names the integer; it is there
    // to show that an entry which is neither dictionary nor array does not stop the tree from
    // being built.
    const pe::Value description = plist(R"(<dict>
        <key>Color</key><string>102030FF</string><key>Name</key><string>menu</string>
        <key>Components</key><array>
          <dict><key>Type</key><string>Button</string><key>Name</key><string>play</string><key>Zorder</key><string>5</string>
                <key>Normal</key><string>ui_test_button.png</string><key>Selected</key><string>ui_test_button_on.png</string>
                <key>Childs</key><array><dict><key>Sprite</key><string>ui_test_small.png</string>
                  <key>Zorder</key><string>5</string><key>Name</key><string>badge</string></dict></array></dict>
          <dict><key>Type</key><string>Label</string><key>Name</key><string>caption</string><key>Text</key><string>GREETING</string></dict>
          <dict><key>Type</key><string>Letters</string><key>Name</key><string>title</string><key>Text</key><string>GREETING</string>
                <key>Space</key><string>2</string><key>WidthRaio</key><string>0.9</string></dict>
          <array>
            <dict><key>Type</key><string>GradientColor</string><key>Name</key><string>shade</string></dict>
            <dict><key>Type</key><string>FoldingMenu</string><key>Name</key><string>options</string>
                  <key>Nodes</key><dict><key>Type</key><string>Flat</string><key>Sprite</key><string>ui_test_small.png</string></dict></dict>
          </array>
          <dict><key>Name</key><string>box</string><key>Size</key><string>20,20</string><key>Color</key><string>FFFFFFFF</string>
                <key>Components</key><array><dict><key>Sprite</key><string>ui_test_small.png</string><key>Name</key><string>inner</string></dict></array></dict>
          <dict><key>Type</key><string>button</string><key>Name</key><string>lowercase</string></dict>
          <integer>7</integer>
        </array></dict>)");
    ComponnetsNode* tree = ComponnetsNode::create(description);
    ASSERT_NE(tree, nullptr);
    // The description has no "Size", so the tree comes out at 320 x 480. The next test gives
    // "100,80" and gets exactly that.
    EXPECT_EQ(tree->getContentSize(), pe::Size(320.0f, 480.0f));
    EXPECT_EQ(tree->getName(), "menu");
    // The background is the tree's sole child. This has to hold before at(0) below may be used,
    // hence ASSERT and not EXPECT.
    ASSERT_EQ(tree->getChildrenCount(), 1u);
    auto* background = dynamic_cast<ShapeNode*>(tree->getChildren().at(0));
    ASSERT_NE(background, nullptr) << "\"Color\" makes a background";

    auto* play = dynamic_cast<ButtonControl*>(background->getChildByName("play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLocalZOrder(), 1) << "a component's z-order is 1 whatever \"Zorder\" says";
    ASSERT_NE(play->getChildByName("badge"), nullptr);
    EXPECT_EQ(play->getChildByName("badge")->getLocalZOrder(), 5) << "a \"Childs\" entry keeps its own";
    EXPECT_NE(dynamic_cast<pe::Label*>(background->getChildByName("caption")), nullptr);
    auto* title = dynamic_cast<Letters*>(background->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    // "Text" holds a message key, not the text to show: GREETING is looked up and comes back as
    // "Hello".
    EXPECT_EQ(title->getText(), "Hello");
    EXPECT_FLOAT_EQ(title->getLetterSpace(), 2.0f);
    EXPECT_FLOAT_EQ(title->getLetterWidthRatio(), 0.9f);
    EXPECT_EQ(title->getAnchorPoint(), pe::Vec2(0.5f, 0.5f));
    // The gradient has to be counted by its class. Its description says "shade", but the name is
    // not applied, so getChildByName could not find it.
    int gradients = 0;
    for (const pe::Node* child : background->getChildren())
        gradients += dynamic_cast<const pe::LayerGradient*>(child) != nullptr;
    EXPECT_EQ(gradients, 1) << "nested arrays are walked (a gradient takes no placement keys, not even a name)";
    EXPECT_NE(dynamic_cast<FoldingMenu*>(background->getChildByName("options")), nullptr);
    pe::Node* box = background->getChildByName("box");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->getChildByName("inner"), nullptr) << "a component's own components go inside it";
    // "button" is not "Button", so the entry is treated as a plain node. It has neither a colour
    // nor a sprite to show, so nothing is added and the log quotes the name of the entry.
    EXPECT_EQ(background->getChildByName("lowercase"), nullptr) << "types match exactly; a plain node needs a look";
    EXPECT_TRUE(logged("\"lowercase\""));
}

TEST_F(ComponnetsNodeTest, WithoutABackgroundComponentsGoIntoTheTreeItself)
{
    // Without "Color" there is no background, and the sprite becomes a direct child of the tree.
    ComponnetsNode* tree = ComponnetsNode::create(plist(R"(<dict><key>Size</key><string>100,80</string>
        <key>Components</key><array><dict><key>Sprite</key><string>ui_test_small.png</string>
        <key>Anchor</key><string>top-right</string></dict></array></dict>)"));
    EXPECT_EQ(tree->getContentSize(), pe::Size(100.0f, 80.0f));
    ASSERT_EQ(tree->getChildrenCount(), 1u);
    // "top-right" is the fraction (1, 1) of the parent's size: 1 x 100 and 1 x 80 give (100, 80).
    EXPECT_EQ(tree->getChildren().at(0)->getPosition(), pe::Vec2(100.0f, 80.0f)) << "placed in the tree";
    // A null description still yields a node, only one without children, so the call can be
    // followed directly.
    EXPECT_EQ(ComponnetsNode::create(pe::Value())->getChildrenCount(), 0u);
}

TEST_F(ComponnetsNodeTest, GroupLinesLayOutTopDownAndLeftToRight)
{
    GroupNode* group = GroupNode::create(plist(R"(<dict><key>Lines</key><array>
        <dict><key>Offset</key><string>0,0</string><key>Cols</key><array>
          <dict><key>Color</key><string>FF0000FF</string><key>Size</key><string>10,20</string></dict>
          <dict><key>Color</key><string>00FF00FF</string><key>Size</key><string>10,20</string></dict>
        </array></dict></array></dict>)"));
    // Two columns of 10 x 20 side by side make a group of 20 x 20. Children are placed by their
    // centres: the first at x 10 / 2 = 5, the second at 10 + 5 = 15, both at y 20 / 2 = 10.
    ASSERT_EQ(group->getChildrenCount(), 2u);
    EXPECT_EQ(group->getContentSize(), pe::Size(20.0f, 20.0f));
    EXPECT_EQ(group->getChildren()[0]->getPosition(), pe::Vec2(5.0f, 10.0f));
    EXPECT_EQ(group->getChildren()[1]->getPosition(), pe::Vec2(15.0f, 10.0f));
    EXPECT_EQ(group->getChildren()[1]->getAnchorPoint(), pe::Vec2(0.5f, 0.5f));

    // A line's "Offset" shifts the whole line, while a column's "Offset" shifts that column within
    // its line. Both kinds are used here with different numbers, so that mixing them up changes
    // the result.
    GroupNode* two = GroupNode::create(plist(R"(<dict><key>Lines</key><array>
        <dict><key>Offset</key><string>5,0</string><key>Cols</key><array>
          <dict><key>Color</key><string>FF0000FF</string><key>Size</key><string>10,20</string></dict></array></dict>
        <dict><key>Offset</key><string>0,4</string><key>Cols</key><array>
          <dict><key>Color</key><string>FF0000FF</string><key>Size</key><string>30,10</string>
                <key>Offset</key><string>2,0</string></dict></array></dict>
        </array></dict>)"));
    // Line 1: 10 x 20 at x 5; line 2 4 lower, 30 x 10 after a gap of 2. Height 20 + 4 + 10.
    EXPECT_EQ(two->getContentSize(), pe::Size(32.0f, 34.0f));
    EXPECT_EQ(two->getChildren()[0]->getPosition(), pe::Vec2(10.0f, 24.0f));
    EXPECT_EQ(two->getChildren()[1]->getPosition(), pe::Vec2(17.0f, 5.0f));

    GroupNode* empty = GroupNode::create(plist(R"(<dict><key>Lines</key><array>
        <dict><key>Offset</key><string>0,9</string><key>Cols</key><array/></dict></array></dict>)"));
    EXPECT_FLOAT_EQ(empty->getContentSize().height, 0.0f) << "an empty line sets the height to 0";
    // "Lines" is a string here instead of an array, and the group is still created, with no size.
    EXPECT_EQ(GroupNode::create(dict({{"Lines", "x"}}))->getContentSize(), pe::Size(0.0f, 0.0f));
}

} // namespace
} // namespace pe::test
