/*
 * Checks how PageProbe finds a node by a path of names and tags, and how it turns a node's box
 * into page coordinates as JSON text. Both parts build small trees by hand.
 */
#include "game/drive/PageProbe.h"
#include "engine/scene/Node.h"
#include "support/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace pe {
namespace {

class PageProbeTest : public test::SceneTest {};

TEST_F(PageProbeTest, PathsFollowNamesAndTagsAtAnyDepth)
{
    // The row between "Menu" and its two children has neither name nor tag. "Menu/PlayButton" must
    // still match, so a path step may skip levels.
    Node* root = Node::create();
    Node* menu = Node::create();
    menu->setName("Menu");
    Node* row = Node::create();
    Node* play = Node::create();
    play->setName("PlayButton");
    Node* cell = Node::create();
    cell->setTag(5);
    row->addChild(play);
    row->addChild(cell);
    menu->addChild(row);
    root->addChild(menu);

    struct Case {
        const char* path;
        Node* expected;
    };
    // "#5" asks for tag 5. A tag that is no number, an empty path and an empty step as in
    // "Menu//#5" all give nullptr.
    const Case cases[] = {
        {"PlayButton", play},      {"Menu/PlayButton", play}, {"Menu/#5", cell}, {"#5", cell},
        {"Menu/Missing", nullptr}, {"#x", nullptr},           {"#", nullptr},    {"", nullptr},
        {"Menu//#5", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageProbe::find(root, c.path), c.expected) << c.path;
}

TEST_F(PageProbeTest, TheBoxIsInCssPixelsFromTheTopLeft)
{
    Scene* scene = runScene();
    Node* button = Node::create();
    button->setName("PlayButton");
    button->setContentSize({40, 20});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition({160, 100});
    scene->addChild(button);
    const float top = Director::getInstance()->getVisibleSize().height;
    char expected[160];
    // Centred at (160, 100) and 40 x 20 in size, the button has its left edge at 140 and its upper
    // edge at 110. Stage y runs upwards and page y downwards, hence top - 110. The scale of 2 then
    // makes the size 80 x 40.
    std::snprintf(expected, sizeof expected, "{\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}", 140 * 2.0f,
                  (top - 110) * 2.0f, 80.0f, 40.0f);
    EXPECT_EQ(PageProbe::boxOnPage("PlayButton", 2.0f), expected);
    EXPECT_EQ(PageProbe::boxOnPage("Nowhere", 2.0f), "null");
}

} // namespace
} // namespace pe
