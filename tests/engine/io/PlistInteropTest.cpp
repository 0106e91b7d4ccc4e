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
int plistlib(const std::string& command, const std::string& file)
{
    const std::string line = "python3 '" PELMORA_TEST_DIR "/engine/io/plist_interop.py' " + command + " '" + file + "'";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string asXml(const Value& value)
{
    std::string xml;
    EXPECT_TRUE(PlistWriter::toXml(value, xml));
    return xml;
}

class PlistInteropTest : public ::testing::Test {
protected:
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

} // namespace
} // namespace pe
