/*
 * Checks the recorder that writes a line of comma-separated times for each frame. A frame runs
 * from beginFrame() through any number of enter() calls, which switch the phase being charged, to
 * endFrame(), which writes the line. The timing test uses up known amounts of processor time in
 * chosen phases and then reads the file back, so its lower bounds hold on a slow machine as well.
 */
#include "engine/platform/FrameRecorder.h"

#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pe::FrameRecorder;
using pe::test::LogCapture;
using pe::test::TempDirectory;

// Processor time of the calling thread, which stands still while the thread sleeps or waits for
// its turn. Use it for differences: 1 s and 500,000,000 ns give 1500.0.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Keeps the processor busy until this thread has used `milliseconds` of it,
// so the phase it runs in costs at least that much on any machine.
void spin(double milliseconds)
{
    const double until = threadMilliseconds() + milliseconds;
    // Volatile, so the compiler has to carry out the additions; the unsigned sum may wrap without
    // harm.
    volatile unsigned sink = 0;
    while (threadMilliseconds() < until)
        for (int i = 0; i < 1000; ++i)
            sink = sink + static_cast<unsigned>(i);
}

// A newline at the end of the text adds no empty line, so the count is that of the lines written.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits at every comma and knows nothing of quotes, so it suits only lines whose screen name has
// no comma.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

// A screen name with a comma or a quote is put in quotes and its own quotes are doubled; an empty
// name leaves an empty field. The wall time is written as given: 6.000 here, although the three
// phases add up to 4.875.
TEST(FrameRecorderTest, ALineHoldsTheFrameItsScreenAndItsTimes)
{
    struct Case {
        std::string screen;
        std::string expected;
    };
    const Case cases[] = {
        {"menu", "12,0.200,menu,1.250,3.500,0.125,6.000"},
        {"", "12,0.200,,1.250,3.500,0.125,6.000"},
        {"a,b", "12,0.200,\"a,b\",1.250,3.500,0.125,6.000"},
        {"say \"hi\"", "12,0.200,\"say \"\"hi\"\"\",1.250,3.500,0.125,6.000"},
        {"say \"hi\", twice", "12,0.200,\"say \"\"hi\"\", twice\",1.250,3.500,0.125,6.000"},
    };
    for (const Case& c : cases) {
        FrameRecorder::Frame frame;
        frame.number = 12;
        frame.gameSeconds = 0.2;
        frame.screen = c.screen;
        frame.updateMilliseconds = 1.25;
        frame.drawMilliseconds = 3.5;
        frame.presentMilliseconds = 0.125;
        frame.wallMilliseconds = 6.0;
        EXPECT_EQ(FrameRecorder::formatLine(frame), c.expected) << "screen \"" << c.screen << "\"";
    }
}

// The first frame spends 4 + 4 ms in update, 8 in draw and 20 uncounted. The upper bounds of 20
// would be passed if the uncounted work were charged to update or draw, and the wall time has to
// reach 4 + 8 + 20 + 4 = 36.
TEST(FrameRecorderTest, EachPhaseGetsTheProcessorTimeSpentInItAndUncountedWorkOnlyWallTime)
{
    TempDirectory dir;
    const std::string path = dir.file("frames.csv");
    {
        // The block destroys the recorder before the file is read back.
        FrameRecorder recorder;
        ASSERT_TRUE(recorder.open(path));
        recorder.beginFrame();
        spin(4.0);
        recorder.enter(FrameRecorder::Phase::Draw);
        spin(8.0);
        recorder.enter(FrameRecorder::Phase::Uncounted);
        spin(20.0);
        recorder.enter(FrameRecorder::Phase::Present);
        recorder.enter(FrameRecorder::Phase::Update);
        spin(4.0); // an update phase entered twice adds up
        recorder.endFrame(1, 1.0 / 60.0, "splash");

        recorder.beginFrame();
        recorder.endFrame(2, 2.0 / 60.0, "menu");
        // Without a frame begun nothing is written.
        recorder.endFrame(3, 3.0 / 60.0, "menu");
    }
    const std::vector<std::string> lines = linesOf(TempDirectory::read(path));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], FrameRecorder::kHeader);
    // The text is spelled out as well, so a change to the constant does not pass unnoticed.
    EXPECT_EQ(lines[0], "frame,time,screen,update_ms,draw_ms,present_ms,wall_ms");

    const std::vector<std::string> first = fieldsOf(lines[1]);
    ASSERT_EQ(first.size(), 7u) << lines[1];
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[1], "0.017");
    EXPECT_EQ(first[2], "splash");
    const double update = std::stod(first[3]);
    const double draw = std::stod(first[4]);
    const double present = std::stod(first[5]);
    const double wall = std::stod(first[6]);
    EXPECT_GE(update, 8.0) << lines[1];
    EXPECT_LT(update, 20.0) << lines[1];
    EXPECT_GE(draw, 8.0) << lines[1];
    EXPECT_LT(draw, 20.0) << "the uncounted work is not the draw's: " << lines[1];
    EXPECT_LT(present, 4.0) << lines[1];
    EXPECT_GE(wall, 36.0) << "the wall time holds every phase, the uncounted one too: " << lines[1];

    const std::vector<std::string> second = fieldsOf(lines[2]);
    ASSERT_EQ(second.size(), 7u) << lines[2];
    EXPECT_EQ(second[0], "2");
    EXPECT_EQ(second[2], "menu");
    // It also shows that the 8 ms of the first frame's draw were not carried over.
    EXPECT_LT(std::stod(second[4]), 4.0) << "a phase not entered stays near zero";
}

TEST(FrameRecorderTest, AFileThatCannotBeCreatedIsRefusedWithALogLine)
{
    TempDirectory dir;
    LogCapture log;
    FrameRecorder recorder;
    EXPECT_FALSE(recorder.open(dir.file("missing/frames.csv")));
    EXPECT_FALSE(recorder.isOpen());
    EXPECT_TRUE(log.contains({"FrameRecorder: cannot create", "missing/frames.csv"}));
    // Frames still pass through without a file.
    recorder.beginFrame();
    recorder.endFrame(1, 0.0, "menu");
}

} // namespace
