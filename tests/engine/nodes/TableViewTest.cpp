/*
 * Checks that TableView keeps cells only for the part in view, reuses them while scrolling, limits
 * its offset to the content and tells taps from drags. Source acts as both data source and
 * delegate and records what the table asks for and reports. make() sets up and loads a table,
 * shown() lists the indices that have a cell at the moment, and enter() puts a table on the stage
 * for the touch test. The offset is zero or negative in the horizontal tests, because it is the
 * position of the content relative to the view.
 */
#include "engine/nodes/TableView.h"

#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace pe {
namespace {

// Cells of given lengths along the scrolling axis, 30 points across.
class Source : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Source(std::vector<float> lengths, bool horizontal = true)
        : m_lengths(std::move(lengths)), m_horizontal(horizontal)
    {
    }

    Size tableCellSizeForIndex(TableView*, std::size_t idx) override
    {
        // The index is not checked, so the table may only ask for indices below
        // numberOfCellsInTableView().
        return m_horizontal ? Size(m_lengths[idx], 30) : Size(30, m_lengths[idx]);
    }
    std::size_t numberOfCellsInTableView(TableView*) override { return m_lengths.size(); }
    TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) override
    {
        // Each request is recorded, whether or not a used cell is found, while created counts only
        // the requests that found none. The difference between the two shows the reuse.
        asked.push_back(idx);
        // A null result means that no scrolled-out cell is waiting, and a new one has to be made.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableViewDidScroll(TableView*) override { ++scrolls; }

    std::vector<std::size_t> asked;
    std::vector<std::ptrdiff_t> touched;
    int created = 0;
    int scrolls = 0;

private:
    std::vector<float> m_lengths;
    bool m_horizontal;
};

class TableViewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Matches each onEnter() made by enter(). Doing it here covers a test that an ASSERT ended
        // early.
        for (TableView* table : m_onStage) {
            table->onExit();
        }
        rendertest::endFrame();
    }

    TableView* make(Source& source, Size view, TableView::Direction direction = TableView::Direction::Horizontal)
    {
        TableView* table = TableView::create(&source, view);
        EXPECT_NE(table, nullptr);
        // The direction and delegate are set before the load, so the cells are laid out along the
        // right axis from the start.
        table->setDirection(direction);
        table->setDelegate(&source);
        table->reloadData();
        return table;
    }
    // Puts the table on the stage so that it takes touches.
    void enter(TableView* table)
    {
        table->onEnter();
        m_onStage.push_back(table);
    }
    static std::vector<std::ptrdiff_t> shown(TableView* table)
    {
        std::vector<std::ptrdiff_t> out;
        for (std::size_t i = 0; i < table->getNumberOfCells(); ++i) {
            // cellAtIndex() gives null for an index without a cell, so the result holds just the
            // live cells, in ascending order.
            if (table->cellAtIndex(i)) {
                out.push_back(static_cast<std::ptrdiff_t>(i));
            }
        }
        return out;
    }

    std::vector<TableView*> m_onStage;
};

TEST_F(TableViewTest, OnlyCellsInViewExistAndScrolledOutCellsAreReused)
{
    Source source({40, 40, 40, 40, 40, 40, 40, 40, 40, 40});
    TableView* table = make(source, Size(100, 30));
    // The view ends at 100 and the third cell spans 80 to 120, so a cell that is only partly
    // visible counts as well.
    EXPECT_EQ(shown(table), (std::vector<std::ptrdiff_t>{0, 1, 2}));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(40, 0));
    EXPECT_EQ(table->getContainerSize(), Size(400, 30));

    // Small steps make cells leave and enter one at a time, as in real scrolling. The end, -300,
    // is the view width less the content: 100 - 400.
    for (float x = 0; x >= -300; x -= 10) {
        table->setContentOffset(Vec2(x, 0));
    }
    EXPECT_EQ(shown(table), (std::vector<std::ptrdiff_t>{7, 8, 9}));
    // At an offset of -30 the view covers 30 to 130 and touches cells 0 to 3, which is why four
    // are allowed.
    EXPECT_LE(source.created, 4) << "at most one more cell than fit in view";
    EXPECT_GT(source.scrolls, 0);
    // Scrolling past either end stops at the end.
    table->setContentOffset(Vec2(-1000, 0));
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -300.0f);
    table->setContentOffset(Vec2(50, 0));
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0.0f);
}

TEST_F(TableViewTest, VerticalTablesStartWithTheFirstCellAtTheTop)
{
    Source source({20, 30, 40, 50}, false);
    TableView* table = make(source, Size(30, 60), TableView::Direction::Vertical);
    EXPECT_EQ(shown(table), (std::vector<std::ptrdiff_t>{0, 1, 2}));
    // Cell 0's top edge is the view's top edge.
    TableViewCell* first = table->cellAtIndex(0);
    // Cell 0 is 20 long, so y = 20 in its own coordinates is its top edge.
    EXPECT_FLOAT_EQ(first->convertToWorldSpace(Vec2(0, 20)).y, 60.0f);
    // Scrolled to the end, the last cell's bottom is the view's bottom.
    table->setContentOffset(Vec2(0, 1000));
    // The offset stops at its limit, where the view shows the last 60 of 140 points, from 80 on.
    // Cell 2 spans 50 to 90 and is still partly in view.
    EXPECT_EQ(shown(table), (std::vector<std::ptrdiff_t>{2, 3}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(3)->convertToWorldSpace(Vec2()).y, 0.0f);
}

TEST_F(TableViewTest, PositionPlacesTheLowerLeftCornerWhateverTheAnchor)
{
    Source source({40, 40});
    TableView* table = make(source, Size(100, 30));
    table->setAnchorPoint(Vec2(0.5f, 0.0f));
    table->setPosition(20, 10);
    // If the anchor counted, the corner would lie at 20 - 0.5 * 100 = -30.
    EXPECT_EQ(table->convertToWorldSpace(Vec2()), Vec2(20, 10));
}

TEST_F(TableViewTest, ShortContentDoesNotScroll)
{
    Source source({30, 30});
    TableView* table = make(source, Size(100, 30));
    table->setContentOffset(Vec2(-20, 0));
    // 60 points of content in a view of 100 leave nothing to scroll, so the only possible offset
    // is 0.
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0.0f);
    EXPECT_EQ(shown(table), (std::vector<std::ptrdiff_t>{0, 1}));
}

TEST_F(TableViewTest, TapsTouchCellsAndDragsScroll)
{
    Source source({40, 40, 40, 40, 40});
    TableView* table = make(source, Size(100, 30));
    table->setPosition(10, 10);
    enter(table);

    // A tap with a little jitter touches the cell under it.
    ASSERT_TRUE(table->onTouchBegan(Vec2(65, 20)));
    table->onTouchMoved(Vec2(68, 21));
    table->onTouchEnded(Vec2(68, 21));
    EXPECT_EQ(source.touched, (std::vector<std::ptrdiff_t>{1}));

    // A drag scrolls by the finger's travel and touches nothing.
    ASSERT_TRUE(table->onTouchBegan(Vec2(100, 20)));
    table->onTouchMoved(Vec2(80, 20));
    table->onTouchMoved(Vec2(40, 25));
    table->onTouchEnded(Vec2(40, 25));
    // The finger went from 100 to 40, and all 60 points count: the first move, which decides that
    // this is a drag, is not lost.
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -60.0f);
    EXPECT_EQ(source.touched.size(), 1u);

    // Outside the view, or while hidden, the table takes no touch.
    EXPECT_FALSE(table->onTouchBegan(Vec2(5, 20)));
    // The view ends at y = 10 + 30 = 40, so this point is just above it; the one before is left of
    // x = 10.
    EXPECT_FALSE(table->onTouchBegan(Vec2(50, 45)));
    table->setVisible(false);
    // This point is inside the view, so only the hidden state can turn it down.
    EXPECT_FALSE(table->onTouchBegan(Vec2(50, 20)));
}

TEST_F(TableViewTest, ReloadAsksAgainFromTheStart)
{
    Source source({40, 40, 40, 40, 40});
    TableView* table = make(source, Size(100, 30));
    // Scrolled away first, since otherwise the offset of 0 after the reload would prove nothing.
    table->setContentOffset(Vec2(-100, 0));
    // Forgets the requests from loading and scrolling, so that only those of the reload are
    // compared.
    source.asked.clear();
    table->reloadData();
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0.0f);
    EXPECT_EQ(source.asked, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(shown(table), (std::vector<std::ptrdiff_t>{0, 1, 2}));
}

} // namespace
} // namespace pe
