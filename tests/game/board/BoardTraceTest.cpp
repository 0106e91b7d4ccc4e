#include "game/board/BoardTrace.h"

#include "game/drive/BoardAutoplay.h"

#include "game/board/BoardTestFixture.h"
#include "game/model/rules/RulesTestFixture.h"

#include "engine/base/Log.h"
#include "support/TempDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using pe::test::BoardTest;
using pe::test::drawLevel;

namespace {

class BoardTraceTest : public BoardTest {
protected:
    // The trace is reached through static calls and so is not tied to one test; closing it first
    // keeps the fixture's teardown and later tests out of this file.
    void TearDown() override
    {
        BoardTrace::close();
        BoardTest::TearDown();
    }

    // Outside the writable directory (m_dir), where a trace may not go.
    pe::test::TempDirectory m_out;

    // The trace's lines without their time, which depends on the frames run
    // before.
    std::vector<std::string> untimedLines() const
    {
        std::vector<std::string> result;
        std::ifstream in(m_out.file("trace.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const std::size_t comma = line.find(',');
            EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
            result.push_back(line.substr(comma + 1));
        }
        return result;
    }
};

// One line per event, in the keys' order, coins as [index, column, row] by
// index, powered cells sorted, written as they happen.
TEST_F(BoardTraceTest, EveryEventIsOneLine)
{
    ASSERT_TRUE(BoardTrace::open(m_out.file("trace.jsonl")));
    _Level_Data_ level = drawLevel(0, {"...", "...", "..."}, {{2, 2, DIRECTION_L}, {0, 0, DIRECTION_D}});
    level.id = 7;
    play(level);
    drag(2, 2, 2, 1);
    drag(0, 0, {310.0f, 470.0f});
    board()->undo();
    seconds(2.5f);
    drag(0, 0, 1, 0);
    drag(2, 2, 2, 0, 2.0f);
    const std::vector<std::string> expected = {
        R"("event":"level","level":7,"moves":0,"coins":[],"powered":[]})",
        R"("event":"restart","level":7,"moves":0,"coins":[],"powered":[]})",
        R"("event":"ready","level":7,"moves":0,"coins":[[0,2,2],[1,0,0]],"powered":[[0,1],[0,2],[1,2]]})",
        R"("event":"move","level":7,"moves":1,"coins":[[0,2,1],[1,0,0]],"powered":[[0,1],[0,2],[1,1]]})",
        R"("event":"reject","level":7,"moves":1,"coins":[[0,2,1],[1,0,0]],"powered":[[0,1],[0,2],[1,1]]})",
        R"("event":"undo","level":7,"moves":0,"coins":[[0,2,2],[1,0,0]],"powered":[[0,1],[0,2],[1,2]]})",
        R"("event":"move","level":7,"moves":1,"coins":[[0,2,2],[1,1,0]],"powered":[[0,2],[1,1],[1,2]]})",
    };
    const std::vector<std::string> lines = untimedLines();
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

// A board that restarts or leaves while a rejected coin flies home cancels
// the flight: no "reject" reaches the trace after the board has moved on,
// and nothing it had pending brings coins back onto a leaving board.
TEST_F(BoardTraceTest, ABoardThatMovesOnReportsNoPendingReturn)
{
    for (bool leaving : {false, true}) {
        SCOPED_TRACE(leaving ? "destroyed" : "restarted");
        ASSERT_TRUE(BoardTrace::open(m_out.file("trace.jsonl")));
        play(drawLevel(0, {"...", "..."}, {{0, 0, DIRECTION_R}}));
        // A second restart while the first still brings its coins in: one set.
        board()->restart();
        seconds(0.2f);
        board()->restart();
        seconds(BoardMove::kReadyDelay + 0.1f);
        ASSERT_TRUE(board()->isReadyToPlay());
        EXPECT_EQ(board()->getCoins().size(), 1u);
        drag(0, 0, {310.0f, 470.0f}, 0.0f);
        ASSERT_TRUE(board()->getIsReturning());
        if (leaving)
            board()->destroy();
        else
            board()->restart();
        EXPECT_FALSE(board()->getIsReturning());
        seconds(2.0f);
        const std::vector<std::string> lines = untimedLines();
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("\"reject\""), std::string::npos) << line;
        if (leaving) {
            EXPECT_EQ(lines.back().find("\"ready\""), std::string::npos) << "a leaving board is not made ready";
            EXPECT_TRUE(board()->getCoins().empty());
            EXPECT_EQ(board()->getChildrenCount(), 0u) << "no coin came back";
        } else {
            EXPECT_EQ(board()->getCoins().size(), 1u);
            expectMatchesRules("restarted during a return");
        }
        BoardTrace::close();
        m_board->removeFromParent();
    }
}

// Reduced motion changes how things move, never what happens: a level
// played the same way with it off and on writes the same events in the same
// order, with the same coins, powered cells and counts.
TEST_F(BoardTraceTest, ReducedMotionKeepsTheTrace)
{
    const std::vector<_Level_Data_>& levels = pe::test::shippedLevels();
    const auto found =
        std::find_if(levels.begin(), levels.end(), [](const _Level_Data_& level) { return level.hints.size() >= 4; });
    ASSERT_NE(found, levels.end());
    std::vector<std::string> traces[2];
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        director()->setReducedMotion(reduced);
        srand48(5);
        controller()->getModel().setMoveCount(0);
        ASSERT_TRUE(BoardTrace::open(m_out.file("trace.jsonl")));
        play(*found);
        // A drop off the board flies back; a move, and its undo.
        const GridData_ step = found->hints.front();
        const RealCoin* hinted = coin(step.value);
        ASSERT_NE(hinted, nullptr);
        const pe::Vec2 home = hinted->getGridPos();
        drag(static_cast<int>(home.x), static_cast<int>(home.y), {310.0f, 470.0f});
        drag(static_cast<int>(home.x), static_cast<int>(home.y), step.x, step.y);
        board()->undo();
        seconds(2.5f);
        BoardAutoplay autoplay(BoardAutoplay::Mode::Hints, 0);
        autoplay.setBoard(board());
        for (int frame = 0; frame < 60 * 60 && board()->isReadyToPlay(); ++frame) {
            autoplay.update();
            frames(1);
        }
        seconds(1.0f);
        BoardTrace::close();
        traces[reduced ? 1 : 0] = untimedLines();
        m_board->removeFromParent();
        frames(1);
    }
    director()->setReducedMotion(false);
    ASSERT_GE(traces[0].size(), found->hints.size() + 5);
    EXPECT_NE(std::find_if(traces[0].begin(), traces[0].end(),
                           [](const std::string& line) { return line.find("\"solved\"") != std::string::npos; }),
              traces[0].end());
    EXPECT_EQ(traces[1], traces[0]);
}

TEST_F(BoardTraceTest, AFileThatCannotBeMadeIsRefused)
{
    EXPECT_FALSE(BoardTrace::open(m_out.file("missing/folder/trace.jsonl")));
    EXPECT_FALSE(BoardTrace::isOpen());
}

// A trace named among the player's files, or through a link, would write
// over what it names: `--trace DATA/settings.plist` lost the stars.
TEST_F(BoardTraceTest, APathInTheDataFolderOrALinkIsRefusedAndLeftAlone)
{
    const std::string settings = m_dir.write("settings.plist", "the player's progress");
    const std::string victim = m_out.write("victim.txt", "someone else's file");
    std::filesystem::create_symlink(victim, m_out.file("link.jsonl"));
    std::filesystem::create_directories(m_dir.file("inner"));
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {settings, "inside the data folder"},
        {m_dir.file("inner/new.jsonl"), "inside the data folder"},
        {m_out.file("link.jsonl"), "symbolic link"},
        {m_out.path(), "folder"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(BoardTrace::open(c.path, &why)) << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
        EXPECT_FALSE(BoardTrace::isOpen()) << c.path;
    }
    EXPECT_EQ(pe::test::TempDirectory::read(settings), "the player's progress");
    EXPECT_EQ(pe::test::TempDirectory::read(victim), "someone else's file");
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("inner/new.jsonl")));
}

// A device that refuses writes (a full disk alike): the first failed line
// closes the trace, is said once, and the run's status becomes a failure.
TEST_F(BoardTraceTest, AWriteThatFailsStopsTheTraceAndIsSaidOnce)
{
    std::vector<std::string> notices;
    const pe::LogSink previous = pe::setNoticeSink([&](const std::string& line) { notices.push_back(line); });
    ASSERT_TRUE(BoardTrace::open("/dev/full"));
    EXPECT_FALSE(BoardTrace::hasFailed());
    _Level_Data_ level = drawLevel(0, {"...", "...", "..."}, {{2, 2, DIRECTION_L}, {0, 0, DIRECTION_D}});
    play(level);
    drag(2, 2, 2, 1);
    pe::setNoticeSink(previous);
    EXPECT_TRUE(BoardTrace::hasFailed());
    EXPECT_FALSE(BoardTrace::isOpen());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("/dev/full"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("No space left on device"), std::string::npos) << notices[0];
    // A trace opened afresh starts without the failure.
    ASSERT_TRUE(BoardTrace::open(m_out.file("trace.jsonl")));
    EXPECT_FALSE(BoardTrace::hasFailed());
}

} // namespace
