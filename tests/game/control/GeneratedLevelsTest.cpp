/*
 * Runs the shared GeneratedLevels object through its whole path: a request queues an id, a worker
 * makes the level, the result is stored as a line of text in the test's folder, and later lookups
 * are answered from there. Because making happens on another thread, the tests call waitIdle
 * before they expect a finished level. Calling reset stands in for a new run of the program. The
 * last test goes through the model and the controller instead of asking for the level directly.
 */
#include "game/control/ControlTestFixture.h"

#include "game/control/GeneratedLevels.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/model/rules/EndlessLadder.h"

#include <fstream>

using pe::test::ControlTest;

namespace {

class GeneratedLevelsTest : public ControlTest {
protected:
    // The object is shared by the whole process, so it is reset before and after each test;
    // otherwise statuses from one test would show up in the next.
    void SetUp() override
    {
        ControlTest::SetUp();
        GeneratedLevels::getInstance().reset();
    }
    void TearDown() override
    {
        GeneratedLevels::getInstance().reset();
        ControlTest::TearDown();
    }
    GeneratedLevels& generated() { return GeneratedLevels::getInstance(); }
    // The id is 1,000,000 plus the day number: 2027-01-04 is day 20822, which gives 1020822.
    const std::uint32_t kMonday = levels::DailyPuzzle::levelId(*levels::DailyPuzzle::parseDay("2027-01-04"));
};

} // namespace

TEST_F(GeneratedLevelsTest, MakesALevelOnTheWorkerAndStoresIt)
{
    EXPECT_EQ(generated().status(kMonday), GeneratedLevels::Status::Unknown);
    EXPECT_FALSE(generated().find(kMonday));
    generated().request(kMonday);
    generated().request(kMonday); // asked twice, made once
    generated().waitIdle();
    EXPECT_EQ(generated().status(kMonday), GeneratedLevels::Status::Ready);
    const std::optional<_Level_Data_> level = generated().find(kMonday);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->id, kMonday);
    EXPECT_EQ(level->hints.size(), 3U);

    // The next run reads the stored line instead of making it again.
    std::ifstream stored(m_dir.file(GeneratedLevels::fileName(kMonday)));
    std::string line;
    ASSERT_TRUE(std::getline(stored, line));
    // The fields are id, board type, width, height, cells by row, coins and hints. The hints have
    // an order: coin 0 leaves (2,1) for (0,0) first, and only then can coin 2 move onto (2,1).
    EXPECT_EQ(line, "1020822 | 0 | 4 | 4 | 0:0,2,3;1:0,1,2,3;2:0,3;3:0,3 | 2,1:D;3,1:D;3,2:U,L | 0:0,0;2:2,1;1:3,0");
    generated().reset();
    // Nothing was requested since the reset, so Ready can only come from the stored file.
    EXPECT_EQ(generated().status(kMonday), GeneratedLevels::Status::Ready);
}

TEST_F(GeneratedLevelsTest, ADamagedFileIsSetAsideAndTheLevelMadeAgain)
{
    {
        std::ofstream damaged(m_dir.file(GeneratedLevels::fileName(kMonday)));
        // The id and size are fine, but the coin at (9,9) is off the 4 by 4 board and Q is no
        // direction.
        damaged << "1020822 | 0 | 4 | 4 | 0:0,2,3 | 9,9:Q |\n";
    }
    pe::test::LogCapture log;
    EXPECT_FALSE(generated().find(kMonday));
    EXPECT_TRUE(log.contains("is damaged"));
    EXPECT_TRUE(std::filesystem::exists(m_dir.file(GeneratedLevels::fileName(kMonday) + ".corrupt")));
    generated().request(kMonday);
    generated().waitIdle();
    EXPECT_TRUE(generated().find(kMonday));
}

TEST_F(GeneratedLevelsTest, OnlyDailyAndEndlessIdsAreGenerated)
{
    for (const std::uint32_t id : {1U, 220U, 1'000'000U + 3'000'000U}) {
        generated().request(id);
        // No waitIdle is needed, since a refused id never enters the queue.
        EXPECT_EQ(generated().status(id), GeneratedLevels::Status::Unknown) << id;
    }
    EXPECT_TRUE(GeneratedLevels::isGeneratedId(levels::EndlessLadder::kFirstId));
    EXPECT_TRUE(GeneratedLevels::isGeneratedId(kMonday));
}

TEST_F(GeneratedLevelsTest, StoppingDropsTheQueueAndKeepsWhatWasMade)
{
    generated().request(levels::EndlessLadder::levelId(0));
    // Level 0 has to be finished before the queue fills, or stop could drop it too.
    generated().waitIdle();
    for (long step = 1; step < 40; ++step) {
        generated().request(levels::EndlessLadder::levelId(step));
    }
    generated().stop();
    EXPECT_TRUE(generated().find(levels::EndlessLadder::levelId(0)));
    // How far the worker got depends on timing, so the test only rules out a level left as Making
    // for good.
    EXPECT_NE(generated().status(levels::EndlessLadder::levelId(39)), GeneratedLevels::Status::Making);
}

TEST_F(GeneratedLevelsTest, TheModelPlaysAGeneratedLevelOnceItIsMade)
{
    MoveGameModel& model = GameController::getInstance()->getModel();
    // The answer is false, yet asking also starts the making: the wait below is enough without a
    // request of its own.
    EXPECT_FALSE(model.isPrepareLevelData(static_cast<std::int32_t>(kMonday)));
    generated().waitIdle();
    EXPECT_TRUE(model.isPrepareLevelData(static_cast<std::int32_t>(kMonday)));
    GameController::getInstance()->setLevelIndex(static_cast<std::int32_t>(kMonday));
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), static_cast<std::int32_t>(kMonday));
    EXPECT_EQ(GameController::getInstance()->getLevelTitle(), "2027-01-04");
    EXPECT_TRUE(GameController::getInstance()->isLastLevel());
}
