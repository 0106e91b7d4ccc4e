#include "levels/LevelDatabase.h"
#include "levels/LevelDbWriter.h"
#include "levels/LevelSource.h"

#include "game/model/rules/LevelText.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace pe::test {
namespace {

// The level lines of a source text: neither blank nor a comment.
std::vector<std::string> levelLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// Text -> database -> text: the shipped source (written by the generator,
// every kind of board and coin in it) read by LevelSource, stored by
// LevelDbWriter, read back the way the game reads it (LevelDatabase) and
// written again by LevelText gives the same lines, level for level, in order.
TEST(LevelDbRoundTripTest, TheShippedSourceComesBackLineForLine)
{
    std::ifstream file(std::string(PELMORA_SOURCE_DIR) + "/assets/level/levels.txt");
    ASSERT_TRUE(file);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<std::string> expected = levelLines(text);
    ASSERT_GT(expected.size(), 100u);

    levels::LevelSource source;
    ASSERT_TRUE(source.parse(text, "levels.txt"));
    TempDirectory dir;
    const std::string path = dir.file("round-trip.movegame.db");
    std::string error;
    ASSERT_TRUE(levels::LevelDbWriter::write(source.entries(), path, error)) << error;

    levels::LevelDatabase database;
    ASSERT_TRUE(database.open(path, &error)) << error;
    const std::vector<long> ids = database.ids();
    ASSERT_EQ(ids.size(), expected.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        levels::LevelRow row;
        ASSERT_TRUE(database.read(ids[i], &row)) << ids[i];
        ASSERT_TRUE(row.readable) << ids[i] << ": " << row.problem;
        EXPECT_EQ(levels::LevelText::line(row.level, row.level.hints), expected[i]) << "level " << ids[i];
    }
}

// A source line the tool must refuse never reaches the database: the reader
// names its line, and nothing is written for it.
TEST(LevelDbRoundTripTest, AMalformedLineIsNamedAndNotWritten)
{
    levels::LevelSource source;
    EXPECT_FALSE(source.parse("1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0\n2 | 0 | 3\n", "two.txt"));
    ASSERT_EQ(source.errors().size(), 1u);
    EXPECT_NE(source.errors()[0].find("two.txt:2"), std::string::npos) << source.errors()[0];
    ASSERT_EQ(source.entries().size(), 1u);
    EXPECT_EQ(source.entries()[0].id, 1);
}

} // namespace
} // namespace pe::test
