/*
 * Checks that the property list reader and writer agree with Python's plistlib, in both
 * directions. A helper script run through the shell writes, checks or compares files in a
 * temporary directory, and its exit status is the verdict. The engine side compares what it reads
 * with the shared sample Values, or writes those out for the script to judge.
 */
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

#include "engine/io/PlistSample.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace pe {
namespace {

using test::TempDirectory;

// Runs the plistlib helper; its exit status (0 = success).
int plistlib(const std::string& command, const std::string& file, const std::string& other = "")
{
    std::string line = "python3 '" PELMORA_TEST_DIR "/engine/io/plist_interop.py' " + command + " '" + file + "'";
    if (!other.empty())
        line += " '" + other + "'";
    const int status = std::system(line.c_str());
    // std::system gives a wait status, not an exit code, so it has to be decoded. A helper killed
    // by a signal gives -1, which cannot pass for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Text for failure messages. EXPECT is used because ASSERT needs a function that returns void.
std::string asXml(const Value& value)
{
    std::string xml;
    EXPECT_TRUE(PlistWriter::toXml(value, xml));
    return xml;
}

class PlistInteropTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs with file paths built
    // on an empty directory.
    void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }
    TempDirectory m_dir;
};

TEST_F(PlistInteropTest, ReadsWhatPlistlibWrites)
{
    const std::string file = m_dir.file("from-plistlib.plist");
    ASSERT_EQ(plistlib("write", file), 0);
    const Value read = PlistReader::readFile(file);
    const Value expected = test::plistSample();
    ASSERT_TRUE(read.isDictionary());
    // Key by key first, so that a failure names the entry. An extra key in read goes unnoticed
    // here and is left to the whole comparison below.
    for (const auto& [key, value] : expected.asDictionary()) {
        EXPECT_TRUE(read[key] == value) << "key \"" << key << "\" read as\n" << asXml(read[key]);
    }
    EXPECT_TRUE(read == expected);
}

TEST_F(PlistInteropTest, PlistlibReadsWhatWeWrite)
{
    const std::string file = m_dir.file("ours.plist");
    ASSERT_TRUE(PlistWriter::writeFile(test::plistSample(), file));
    EXPECT_EQ(plistlib("check", file), 0) << TempDirectory::read(file);
}

TEST_F(PlistInteropTest, ReadingAndWritingBackKeepsPlistlibContent)
{
    const std::string original = m_dir.file("from-plistlib.plist");
    const std::string rewritten = m_dir.file("rewritten.plist");
    ASSERT_EQ(plistlib("write", original), 0);
    ASSERT_TRUE(PlistWriter::writeFile(PlistReader::readFile(original), rewritten));
    EXPECT_EQ(plistlib("check", rewritten), 0) << TempDirectory::read(rewritten);
}

// Numbers in forms the reader takes and plistlib reads too, written back in a
// plain form that both read as the same values.
TEST_F(PlistInteropTest, OddNumbersAreWrittenBackAsTheSameValues)
{
    const std::string original = m_dir.write("odd.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>integers</key><array><integer>+5</integer><integer> 7 </integer><integer>007</integer><integer>-0</integer>
<integer>1_000</integer><integer>0x1F</integer><integer>123456789012345678901234567890</integer></array>
<key>reals</key><array><real> 2.5 </real><real>+1e3</real><real>1_0.2_5</real></array>
</dict></plist>
)");
    const Value read = PlistReader::readFile(original);
    ASSERT_TRUE(read.isDictionary());
    const std::string rewritten = m_dir.file("rewritten.plist");
    ASSERT_TRUE(PlistWriter::writeFile(read, rewritten));
    EXPECT_EQ(plistlib("same", original, rewritten), 0) << TempDirectory::read(rewritten);

    const Value again = PlistReader::readFile(rewritten);
    std::vector<std::string> integers;
    for (const Value& number : again["integers"].asArray())
        integers.push_back(number.asText());
    EXPECT_EQ(integers,
              (std::vector<std::string>{"5", "7", "7", "0", "1000", "0x1F", "123456789012345678901234567890"}));
    // Surrounding spaces and underscores go, so 1_0.2_5 becomes 10.25. The text of +1e3 is not
    // pinned here; its value is covered by the "same" run.
    EXPECT_EQ(again["reals"][0].asText(), "2.5");
    EXPECT_EQ(again["reals"][2].asText(), "10.25");
}

} // namespace
} // namespace pe
