// `pelmora --frame-times FILE`: one CSV line per frame, read as an outside
// tool reads it.
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pe::test::ProgramRun;
using pe::test::TempDirectory;

// One parsed CSV line. The time stays as text so that its three decimals can be compared exactly,
// and the timings start at -1 so that one left unfilled fails the checks for zero or more.
struct Row {
    long frame = 0;
    std::string time;
    std::string screen;
    double update = -1.0;
    double draw = -1.0;
    double present = -1.0;
    double wall = -1.0;
};

// Returns the rows in file order and hands the first line back through `header`. A line with the
// wrong number of fields fails the test but is skipped, which keeps the indexing below in range;
// text that is no number makes the conversion throw.
std::vector<Row> readRows(const std::string& text, std::string& header)
{
    std::vector<Row> rows;
    std::istringstream in(text);
    std::getline(in, header);
    for (std::string line; std::getline(in, line);) {
        // `std::getline` yields no field after a final comma, so a line whose last cell is empty
        // counts six fields and is reported.
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, ',');)
            fields.push_back(field);
        if (fields.size() != 7) {
            ADD_FAILURE() << "not seven fields: " << line;
            continue;
        }
        rows.push_back({std::stol(fields[0]), fields[1], fields[2], std::stod(fields[3]), std::stod(fields[4]),
                        std::stod(fields[5]), std::stod(fields[6])});
    }
    return rows;
}

TEST(FrameTimesTest, EveryFrameOfTheRunHasALineNamingItsScreen)
{
    TempDirectory data;
    TempDirectory work;
    const std::string file = work.file("frames.csv");
    const ProgramRun run = pe::test::runProgram(
        PELMORA_EXECUTABLE, {"--headless", "--data-dir", data.path(), "--frame-times", file, "--quit-after", "1.5"},
        work);
    ASSERT_EQ(run.status, 0) << run.err;

    std::string header;
    const std::vector<Row> rows = readRows(TempDirectory::read(file), header);
    EXPECT_EQ(header, "frame,time,screen,update_ms,draw_ms,present_ms,wall_ms");
    // 1.5 * 60 = 90. This must be an ASSERT, since `front()` and `back()` below need at least one
    // row.
    ASSERT_EQ(rows.size(), 90u) << "1.5 s of frames at 1/60 s";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        EXPECT_EQ(row.frame, long(i + 1));
        char time[32];
        // Frames count from 1 and carry the time at their end: the first reads 0.017, the last
        // 1.500.
        std::snprintf(time, sizeof time, "%.3f", double(i + 1) / 60.0);
        EXPECT_EQ(row.time, time);
        EXPECT_GE(row.update, 0.0);
        EXPECT_GE(row.draw, 0.0);
        EXPECT_GE(row.present, 0.0);
        EXPECT_GE(row.wall, 0.0);
    }
    // The splash hands over to the main menu, whose cross-fade counts as the menu's.
    EXPECT_EQ(rows.front().screen, "splash");
    EXPECT_EQ(rows.back().screen, "menu");
    // With the first and last screens known, a single change means that the run never returns to
    // the splash and shows no third screen.
    std::size_t changes = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
        changes += rows[i].screen != rows[i - 1].screen ? 1 : 0;
    EXPECT_EQ(changes, 1u);
    // Drawing a frame takes work in every frame.
    for (const Row& row : rows)
        EXPECT_GT(row.draw, 0.0) << "frame " << row.frame;
}

TEST(FrameTimesTest, AFileThatCannotBeCreatedEndsTheRunBeforeItStarts)
{
    TempDirectory work;
    const ProgramRun run = pe::test::runProgram(
        PELMORA_EXECUTABLE,
        {"--headless", "--frame-times", work.file("no/such/folder/frames.csv"), "--quit-after", "1"}, work);
    // Status 2 marks a refusal before the run, where a run that fails later ends with 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot create the frame-times file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no/such/folder/frames.csv"), std::string::npos) << run.err;
}

} // namespace
