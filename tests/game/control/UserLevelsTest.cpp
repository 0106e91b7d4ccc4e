/*
 * Checks the list of levels made by the player, which is kept in one text file, along with the ids
 * and stars that belong to it. Saving without an id appends a level under a new id, and saving
 * with an id replaces that level in place. The tests call restart to drop the list in memory, so
 * that what follows has to come from the file. Stars are stored apart from the list under the
 * level's id, so replacing and removing must keep the two in step.
 */
#include "game/control/ControlTestFixture.h"

#include "game/control/GameController.h"
#include "game/control/Progress.h"
#include "game/control/UserLevels.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/model/rules/EndlessLadder.h"
#include "game/model/rules/LevelText.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using pe::test::ControlTest;

namespace {

// Four cells in a row; coins on the two ends, the first with a hint.
_Level_Data_ rowLevel(int coinAt = 3)
{
    _Level_Data_ level;
    level.size = pe::Size(4, 1);
    for (int x = 0; x < 4; ++x)
        level.cells.push_back({x, 0, 0});
    level.coins.push_back({0, DIRECTION_R, 0, 0, 0, 0});
    level.coins.push_back({2, DIRECTION_L, 0, 0, static_cast<std::uint32_t>(coinAt), 0});
    level.hints.push_back({1, 0, 0});
    return level;
}

class UserLevelsTest : public ControlTest {
protected:
    // This method shares its name with the levels namespace. Both work side by side, because a
    // name in front of :: is never looked up as a function.
    UserLevels& levels() { return UserLevels::getInstance(); }
    std::string filePath() const { return m_dir.file(UserLevels::kFileName); }
    std::string fileText() const
    {
        std::ifstream in(filePath());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const std::string& text) const { std::ofstream(filePath()) << text; }
    // As on the next run: the list is read from the file again.
    void restart() { levels().reset(); }
};

TEST_F(UserLevelsTest, IdsCollideWithNoOtherLevels)
{
    // Takes ids from each kind of level, mostly at the ends of their ranges, where an overlap
    // would show first.
    const struct {
        std::uint32_t id;
        bool user;
    } cases[] = {
        {1, false},
        {220, false},
        {levels::EndlessLadder::kLastId, false},
        {levels::DailyPuzzle::levelId(levels::DailyPuzzle::kLastDay), false},
        {UserLevels::kFirstId, true},
        {UserLevels::kLastId, true},
        {MoveGameModel::kPlayedRecordId, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserLevels::isUserId(c.id), c.user) << c.id;
        // Rows that are not the player's pass trivially; the check matters for kFirstId and
        // kLastId.
        EXPECT_FALSE(c.user && (levels::DailyPuzzle::isDailyId(c.id) || levels::EndlessLadder::isEndlessId(c.id)))
            << c.id;
    }
    // Every id fits the controller's signed level index.
    EXPECT_LT(MoveGameModel::kPlayedRecordId, 0x7fffffffu);
}

TEST_F(UserLevelsTest, SavedLevelsComeBackOnTheNextRunInTheirOrder)
{
    const std::optional<std::uint32_t> first = levels().save(rowLevel(3));
    const std::optional<std::uint32_t> second = levels().save(rowLevel(2));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(UserLevels::isUserId(*first));
    EXPECT_NE(*first, *second);

    restart();
    const std::vector<_Level_Data_>& list = levels().list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, *first);
    EXPECT_EQ(list[1].id, *second);
    // The line of text begins with the id, so the expected level needs the one that save gave out.
    _Level_Data_ expected = rowLevel(2);
    expected.id = *second;
    // Comparing the written lines covers size, cells, coins and hints in one step.
    EXPECT_EQ(levels::LevelText::line(list[1], list[1].hints), levels::LevelText::line(expected, expected.hints));
    EXPECT_EQ(levels().numberOf(*second), 2u);
    // Numbers start at 1, which leaves 0 free to mean that the id is not in the list.
    EXPECT_EQ(levels().numberOf(12345), 0u);
    ASSERT_TRUE(levels().find(*first));
    EXPECT_EQ(levels().find(*first)->coins[1].gridX, 3u);
    EXPECT_FALSE(levels().find(*second + 1));
}

TEST_F(UserLevelsTest, ReplacingKeepsThePlaceAndDropsTheStarsOfAChangedPuzzle)
{
    const std::uint32_t first = levels().save(rowLevel(3)).value();
    // Both levels hold the same puzzle and still get separate ids: save does not merge duplicates.
    const std::uint32_t second = levels().save(rowLevel(3)).value();
    Progress::recordStars(static_cast<int>(first), 3);
    Progress::recordStars(static_cast<int>(second), 2);

    // The same puzzle saved again (its hints changed) keeps its stars.
    _Level_Data_ sameWithoutHints = rowLevel(3);
    // Hints are not part of the puzzle, so this save changes the file but must leave the two stars
    // alone.
    sameWithoutHints.hints.clear();
    EXPECT_EQ(levels().save(sameWithoutHints, second), second);
    EXPECT_EQ(Progress::stars(static_cast<int>(second)), 2);
    // A changed puzzle starts without stars.
    EXPECT_EQ(levels().save(rowLevel(2), first), first);
    EXPECT_EQ(Progress::stars(static_cast<int>(first)), 0);

    restart();
    ASSERT_EQ(levels().list().size(), 2u);
    EXPECT_EQ(levels().list()[0].id, first);
    EXPECT_EQ(levels().list()[0].coins[1].gridX, 2u);
    EXPECT_TRUE(levels().list()[1].hints.empty());
    // An id that is not in the list is refused, not added as a new level, so the list stays at
    // two.
    EXPECT_FALSE(levels().save(rowLevel(), 999));
    EXPECT_EQ(levels().list().size(), 2u);
}

TEST_F(UserLevelsTest, ARemovedIdIsNeverGivenAgain)
{
    const std::uint32_t first = levels().save(rowLevel()).value();
    const std::uint32_t second = levels().save(rowLevel()).value();
    Progress::recordStars(static_cast<int>(second), 3);
    ASSERT_TRUE(levels().remove(second));
    // Stars go with the level; they are stored under its id and would otherwise stay behind.
    EXPECT_EQ(Progress::stars(static_cast<int>(second)), 0);
    EXPECT_FALSE(levels().remove(second));

    restart();
    ASSERT_EQ(levels().list().size(), 1u);
    EXPECT_EQ(levels().list()[0].id, first);
    const std::uint32_t third = levels().save(rowLevel()).value();
    // After the restart only the first level is listed, so counting on from the highest listed id
    // could give the second id again. The next id therefore has to be kept in the file itself.
    EXPECT_GT(third, second);
}

TEST_F(UserLevelsTest, AnUnplayableLevelIsRefusedAndNothingIsWritten)
{
    _Level_Data_ noCoins = rowLevel();
    noCoins.coins.clear();
    _Level_Data_ tooWide = rowLevel();
    // Only the width is changed; the cells and coins are still those of a level that can be saved.
    tooWide.size = pe::Size(11, 1);
    for (const _Level_Data_& level : {noCoins, tooWide}) {
        EXPECT_FALSE(levels().save(level));
    }
    EXPECT_TRUE(m_log.contains("My levels: the level is not saved"));
    EXPECT_TRUE(levels().list().empty());
    // A refused save must not even create an empty file.
    EXPECT_FALSE(std::filesystem::exists(filePath()));
}

// Lines that are not levels are kept aside with the whole file, and the
// levels that were read are written back.
TEST_F(UserLevelsTest, ADamagedFileIsKeptAsideAndItsLevelsKept)
{
    const std::uint32_t id = levels().save(rowLevel()).value();
    const std::string good = fileText();
    // The first added line cannot be read at all. The second is laid out like a level, but its id
    // 5 is outside the player's range.
    writeFile(good + "not a level\n" + "5 | 0 | 1 | 1 | 0:0 | 0,0:U |\n");
    restart();

    ASSERT_EQ(levels().list().size(), 1u);
    EXPECT_EQ(levels().list()[0].id, id);
    EXPECT_EQ(m_log.count("a line is not one of the player's levels"), 2u) << "a shipped id is no player's level";
    EXPECT_TRUE(std::filesystem::exists(filePath() + ".corrupt"));
    // No save has been made since the restart, so reading the list is what wrote the file back,
    // without the two bad lines.
    EXPECT_EQ(fileText(), good);
    // The next id is still known, so no id is given twice.
    EXPECT_GT(levels().save(rowLevel()).value(), id);
}

// Something there that cannot be read (here a folder) is never written over.
TEST_F(UserLevelsTest, AnUnreadableFileIsNeverWrittenOver)
{
    // A folder under the file's name exists but cannot be read as text, which is a different case
    // from a file that is not there yet.
    std::filesystem::create_directory(filePath());
    EXPECT_TRUE(levels().list().empty());
    // The list looks empty here just as on a first run, so save has to remember that reading
    // failed; starting a new file would lose what is there.
    EXPECT_FALSE(levels().save(rowLevel()));
    EXPECT_TRUE(m_log.contains("is not written over"));
    EXPECT_TRUE(std::filesystem::is_directory(filePath()));
}

} // namespace
