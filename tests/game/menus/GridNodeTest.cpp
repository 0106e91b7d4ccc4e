/*
 * Checks how a grid splits a list of items into pages of 20, where it places them, and how it
 * swaps one page for another over time. makeGrid tags the items from 1 upwards, so the tags of the
 * grid's children tell which page is up and in what order. A new grid shows nothing until
 * setPageIndex is called, and page changes are animated, so tests step past the grow or shrink
 * time before checking the result.
 */
#include "game/app/AppTestFixture.h"

#include "engine/scene/Scene.h"
#include "game/menus/GridNode.h"

#include <gtest/gtest.h>

#include <vector>

using pe::test::AppTest;

namespace {

class GridNodeTest : public AppTest {
protected:
    // A running grid of 4 × 5 cells of 70 points holding `count` plain items.
    GridNode* makeGrid(int count)
    {
        std::vector<pe::Node*> items;
        for (int i = 0; i < count; ++i) {
            pe::Node* item = pe::Node::create();
            // With tags from 1 and 20 items to a page, page n starts at tag 20n + 1.
            item->setTag(i + 1);
            items.push_back(item);
        }
        GridNode* grid = GridNode::create({4.0f, 5.0f}, {70.0f, 70.0f}, items);
        EXPECT_NE(grid, nullptr);
        pe::Scene* scene = pe::Scene::create();
        scene->addChild(grid);
        director->runWithScene(scene);
        step(1.0f / kFramesPerSecond);
        return grid;
    }

    // Tags of the grid's children, in child order.
    static std::vector<int> shownTags(const GridNode* grid)
    {
        std::vector<int> tags;
        for (const pe::Node* child : grid->getChildren())
            tags.push_back(child->getTag());
        return tags;
    }
};

TEST_F(GridNodeTest, TheLevelSelectGridHasElevenPagesAndItsCellCentres)
{
    GridNode* grid = makeGrid(220);
    EXPECT_EQ(grid->getItemsPerPage(), 20);
    EXPECT_EQ(grid->getMaxPages(), 11);
    // Four cells of 70 make 280 and five make 350, so the grid keeps a margin of 5 points at each
    // side and 25 at top and bottom. The first column's centre is 5 + 35 = 40 and the lowest row's
    // is 25 + 35 = 60.
    EXPECT_EQ(grid->getContentSize(), (pe::Size{290.0f, 400.0f}));
    const float xs[] = {40.0f, 110.0f, 180.0f, 250.0f};
    const float ys[] = {340.0f, 270.0f, 200.0f, 130.0f, 60.0f};
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(grid->cellCentre(column, row), (pe::Vec2{xs[column], ys[row]}));
    }
    EXPECT_TRUE(grid->getChildren().empty()) << "no page is shown before one is asked for";
}

TEST_F(GridNodeTest, APageShowsItsItemsInReadingOrderGrowingIn)
{
    GridNode* grid = makeGrid(220);
    grid->setPageIndex(1);
    std::vector<int> expected;
    for (int tag = 21; tag <= 40; ++tag)
        expected.push_back(tag);
    EXPECT_EQ(shownTags(grid), expected);
    // Tag 25 is at offset 4 on page 1; with four columns that is column 0 of row 1.
    const pe::Node* fifth = grid->getChildByTag(25);
    EXPECT_EQ(fifth->getPosition(), (pe::Vec2{40.0f, 270.0f})) << "the fifth item starts the second row";
    EXPECT_FLOAT_EQ(fifth->getScaleX(), 0.0f);
    step(GridNode::kGrowTime + 0.05f);
    EXPECT_FLOAT_EQ(fifth->getScaleX(), 1.0f);
    EXPECT_EQ(grid->getPageIndex(), 1);
}

TEST_F(GridNodeTest, TurningThePageShrinksTheOldItemsAwayAndRemovesThem)
{
    GridNode* grid = makeGrid(220);
    grid->setPageIndex(0);
    step(0.5f);
    grid->setPageIndex(1);
    // 20 old items and 20 new ones are children together until the shrinking ends.
    EXPECT_EQ(grid->getChildrenCount(), 40u) << "the old page is still shrinking";
    step(GridNode::kShrinkTime + 0.05f);
    EXPECT_EQ(grid->getChildrenCount(), 20u);
    EXPECT_EQ(grid->getChildren().front()->getTag(), 21);
    EXPECT_EQ(grid->getItems().size(), 220u) << "the grid still holds every item";
}

TEST_F(GridNodeTest, APageOutsideTheRangeIsIgnored)
{
    GridNode* grid = makeGrid(220);
    // Pages run from 0 to 10, so 11 is the first one past the end. The index is 0 before any page
    // is shown too, which is why the children are checked as well.
    for (int index : {-1, 11, 12}) {
        grid->setPageIndex(index);
        EXPECT_EQ(grid->getPageIndex(), 0) << index;
        EXPECT_TRUE(grid->getChildren().empty()) << index;
    }
}

TEST_F(GridNodeTest, TheLastPageHoldsWhatIsLeft)
{
    // 45 items fill two pages of 20 and leave 5 for a third.
    GridNode* grid = makeGrid(45);
    EXPECT_EQ(grid->getMaxPages(), 3);
    grid->setPageIndex(2);
    EXPECT_EQ(shownTags(grid), (std::vector<int>{41, 42, 43, 44, 45}));
}

} // namespace
