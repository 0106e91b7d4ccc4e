/*
 * Pins down how property list XML becomes a Value, and how bad input is refused. Documents are
 * mostly built in memory and passed to readBuffer; the file tests go through readFile and the
 * FileUtils search paths. A refusal shows up as a null Value together with a log line that holds
 * the source name and the fault, so these tests capture the log while they read. Size and nesting
 * limits are tested with input beyond them.
 */
#include "engine/io/PlistReader.h"

#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/PlistDocument.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace pe {
namespace {

using test::LogCapture;
using test::plistDocument;
using test::TempDirectory;

// Depth 2 gives <array><array></array></array> inside the plist wrapper. The innermost array is
// empty, so depth is the exact number of nested containers.
std::string nestedArrays(int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    return plistDocument(xml);
}

TEST(PlistReaderTest, ScalarsKeepTheirTextAsWritten)
{
    // The awkward entries are base64 broken over indented lines, a string of spaces only, CDATA
    // followed by plain text, and text split by a comment. The pieces of one string must be
    // joined: "one" and "two" give "onetwo".
    const Value root = PlistReader::readBuffer(plistDocument(R"(<dict>
        <key>int</key><integer>007</integer>
        <key>hex</key><integer>0x1F</integer>
        <key>real</key><real>1.50</real>
        <key>exp</key><real>-2E3</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>when</key><date>2024-02-29T23:59:58Z</date>
        <key>blob</key><data>
            aGVs
            bG8=
        </data>
        <key>text</key><string>a &amp; b &lt;c&gt; &#x0E01; &#13;</string>
        <key>spaces</key><string>   </string>
        <key>cdata</key><string><![CDATA[<raw> & ]]>tail</string>
        <key>split</key><string>one<!-- note -->two</string>
        <key>empty</key><string/>
    </dict>)"));
    ASSERT_TRUE(root.isDictionary());
    struct Case {
        const char* key;
        Value::Type type;
        std::string text;
    };
    const Case cases[] = {
        {"int", Value::Type::Integer, "007"},
        {"hex", Value::Type::Integer, "0x1F"},
        {"real", Value::Type::Real, "1.50"},
        {"exp", Value::Type::Real, "-2E3"},
        {"yes", Value::Type::Boolean, "true"},
        {"no", Value::Type::Boolean, "false"},
        {"when", Value::Type::Date, "2024-02-29T23:59:58Z"},
        {"blob", Value::Type::Data, "hello"},
        {"text", Value::Type::String, "a & b <c> \xE0\xB8\x81 \r"},
        {"spaces", Value::Type::String, "   "},
        {"cdata", Value::Type::String, "<raw> & tail"},
        {"split", Value::Type::String, "onetwo"},
        {"empty", Value::Type::String, ""},
    };
    // The sizes must match, so an entry added to the document without a row in the table fails
    // here.
    EXPECT_EQ(root.size(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_EQ(root[c.key].type(), c.type) << c.key;
        EXPECT_EQ(root[c.key].asText(), c.text) << c.key;
    }
    // The text stays "007" while the number is decimal 7.
    EXPECT_EQ(root["int"].asInt(), 7);
    EXPECT_TRUE(root["yes"].asBool());
    // True is passed in so that a false result cannot be just the argument handed back.
    EXPECT_FALSE(root["no"].asBool(true));
}

TEST(PlistReaderTest, ContainersKeepOrderAndNesting)
{
    const Value root = PlistReader::readBuffer(plistDocument(R"(<dict>
        <key>z</key><array><string>a</string><dict><key>k</key><integer>1</integer></dict><array/></array>
        <key>a</key><dict/>
        <key>m</key><string>first</string>
        <key>m</key><string>last</string>
    </dict>)"));
    ASSERT_TRUE(root.isDictionary());
    // Document order, not sorted order: z comes before a. The repeated m is listed once.
    EXPECT_EQ(root.asDictionary().keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(root["z"].size(), 3u);
    EXPECT_EQ(root["z"][0].asText(), "a");
    EXPECT_EQ(root["z"][1]["k"].asInt(), 1);
    EXPECT_TRUE(root["z"][2].isArray());
    EXPECT_TRUE(root["a"].isDictionary());
    EXPECT_EQ(root["m"].asText(), "last"); // a repeated key: the later value wins

    const Value array = PlistReader::readBuffer(plistDocument("<array><integer>1</integer></array>"));
    ASSERT_TRUE(array.isArray());
    EXPECT_EQ(array[0].asText(), "1");
}

TEST(PlistReaderTest, LineEndsAreNormalisedButCharacterReferencesKept)
{
    // XML turns a raw \r\n or a lone \r into \n, but a character reference is exempt. So \r\n
    // after a and \r after b both become \n, while &#13;&#10; after c stays \r\n.
    const Value root = PlistReader::readBuffer(plistDocument("<string>a\r\nb\rc&#13;&#10;d</string>"));
    EXPECT_EQ(root.asText(), "a\nb\nc\r\nd");
}

TEST(PlistReaderTest, ReadsUtf16Files)
{
    const std::string utf8 = plistDocument("<string>\xE0\xB8\x81x</string>");
    std::string utf16 = "\xFF\xFE"; // little-endian byte-order mark
    // An ASCII character in little-endian UTF-16 is its own byte followed by a zero byte. U+0E01
    // is appended as raw bytes, low byte 01 first and then 0E.
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>")) {
        utf16 += c;
        utf16 += '\0';
    }
    utf16 += std::string("\x01\x0E", 2); // U+0E01
    for (char c : std::string("x</string></plist>")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(PlistReader::readBuffer(utf16).asText(), PlistReader::readBuffer(utf8).asText());
    EXPECT_EQ(PlistReader::readBuffer(utf16).asText(), "\xE0\xB8\x81x");
}

TEST(PlistReaderTest, BadInputGivesNullAndALogLineNamingTheFault)
{
    struct Case {
        const char* name;
        std::string xml;
        const char* fault;
    };
    // Each row has a source name, a document and a piece of the message it must cause. The binary
    // row gives its length of 11 explicitly, because the zero byte inside would otherwise end the
    // string after "bplist00".
    const Case cases[] = {
        {"not xml", "this is not a property list", "not a well-formed XML"},
        {"empty", "", "not a well-formed XML"},
        {"binary", std::string("bplist00\0\x01\x02", 11), "not a well-formed XML"},
        {"wrong root", "<dict><key>a</key><string>b</string></dict>", "not <plist>"},
        {"unknown element", plistDocument("<dict><key>a</key><colour>red</colour></dict>"), "unknown element <colour>"},
        {"value without key", plistDocument("<dict><string>b</string></dict>"), "expects <key>"},
        {"key without value", plistDocument("<dict><key>a</key></dict>"), "has no value"},
        {"text in dict", plistDocument("<dict>stray<key>a</key><true/></dict>"), "text inside <dict>"},
        {"text in array", plistDocument("<array>stray</array>"), "text inside <array>"},
        {"element in string", plistDocument("<string>a<b/>c</string>"), "<b> inside <string>"},
        {"content in true", plistDocument("<true>yes</true>"), "content inside <true/>"},
        {"bad base64", plistDocument("<data>@@@@</data>"), "not valid base64"},
        {"two values", plistDocument("<string>a</string><string>b</string>"), "more than one value"},
        {"no value", plistDocument(""), "holds no value"},
        {"text in plist", plistDocument("hello"), "text inside <plist>"},
        {"mismatched tags", plistDocument("<dict></array>"), "not a well-formed XML"},
        {"too deep", nestedArrays(PlistReader::kMaxDepth + 1), "nested deeper than 256"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so a message from an earlier row cannot satisfy this one.
        LogCapture log;
        const Value result = PlistReader::readBuffer(c.xml, c.name);
        EXPECT_TRUE(result.isNull()) << c.name;
        EXPECT_TRUE(log.contains({std::string("PlistReader: ") + c.name + ":", c.fault}))
            << c.name << ": " << (log.lines().empty() ? std::string("no log line") : log.lines().back());
    }
    // The limit is inclusive: kMaxDepth arrays are still read, and the "too deep" row above fails
    // with just one more.
    EXPECT_TRUE(PlistReader::readBuffer(nestedArrays(PlistReader::kMaxDepth)).isArray());
}

TEST(PlistReaderTest, EveryTruncationOfAValidFileIsRefused)
{
    const std::string xml = plistDocument("<dict><key>a</key><array><integer>1</integer><data>aGVsbG8=</data>"
                                          "<dict><key>b</key><string>x &amp; y</string></dict></array></dict>");
    ASSERT_TRUE(PlistReader::readBuffer(xml).isDictionary());
    // The offset just past </plist>. The wrapper may put text after that tag, and a cut there
    // would leave a complete document, so the loop stops one byte short of this offset.
    const std::size_t complete = xml.rfind("</plist>") + std::string("</plist>").size();
    LogCapture quiet;
    for (std::size_t length = 0; length < complete; ++length) {
        EXPECT_TRUE(PlistReader::readBuffer(std::string_view(xml).substr(0, length)).isNull()) << length;
    }
    // One log line for each refused length: lengths 0 to complete - 1 make exactly complete lines,
    // so no cut is refused silently or reported twice.
    EXPECT_EQ(quiet.lines().size(), complete);
}

TEST(PlistReaderTest, DeepXmlThatIsNotAPropertyListDoesNotExhaustTheStack)
{
    std::string xml = "<plist>";
    // Far above kMaxDepth, and deep enough that a parser or tree cleanup using one stack frame per
    // level could run out of stack.
    constexpr int kDepth = 200000;
    for (int i = 0; i < kDepth; ++i) {
        xml += "<array>";
    }
    LogCapture log;
    // First with all the arrays left open, then below with each one closed. The second document is
    // well-formed, so only the depth limit can refuse it. The first is checked for null only,
    // since it is faulty in two ways.
    EXPECT_TRUE(PlistReader::readBuffer(xml, "deep").isNull());
    for (int i = 0; i < kDepth; ++i) {
        xml += "</array>";
    }
    xml += "</plist>";
    EXPECT_TRUE(PlistReader::readBuffer(xml, "deep").isNull());
    EXPECT_TRUE(log.contains({"deep", "nested deeper than 256"}));
}

// FileUtils is a single instance shared by the whole test program, so its roots and search paths
// are saved before they are pointed at the temporary directory, and put back in TearDown.
class PlistReaderFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        m_savedRoots = FileUtils::getInstance().getResourceRoots();
        m_savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setResourceRoots({m_dir.path()});
        // Relative to the root set above, so "themes.plist" is found as sd/themes.plist in the
        // temporary directory.
        FileUtils::getInstance().setSearchPaths({"sd"});
    }
    void TearDown() override
    {
        FileUtils::getInstance().setResourceRoots(m_savedRoots);
        FileUtils::getInstance().setSearchPaths(m_savedSearchPaths);
    }

    TempDirectory m_dir;
    std::vector<std::string> m_savedRoots;
    std::vector<std::string> m_savedSearchPaths;
};

TEST_F(PlistReaderFileTest, ReadsThroughTheSearchPaths)
{
    m_dir.write("sd/themes.plist", plistDocument("<array><string>classic</string></array>"));
    EXPECT_EQ(PlistReader::readFile("themes.plist")[0].asText(), "classic");
}

TEST_F(PlistReaderFileTest, MissingAndBrokenFilesAreNamedInTheLog)
{
    LogCapture log;
    // A file that is not found must be told apart from one that is found but malformed, hence the
    // different messages here and below.
    EXPECT_TRUE(PlistReader::readFile("absent.plist").isNull());
    EXPECT_TRUE(log.contains({"absent.plist", "cannot read"}));

    m_dir.write("sd/broken.plist", plistDocument("<dict><key>a</key>"));
    EXPECT_TRUE(PlistReader::readFile("broken.plist").isNull());
    EXPECT_TRUE(log.contains({"broken.plist", "not a well-formed XML"}));
}

TEST_F(PlistReaderFileTest, AHundredMegabyteFileIsRefusedWithoutReadingIt)
{
    const std::string path = m_dir.write("sd/huge.plist", plistDocument("<string>start</string>"));
    constexpr off_t kHundredMegabytes = 100 * 1024 * 1024;
    // truncate also lengthens a file, filling it with zero bytes. The file therefore still begins
    // with a valid document, and the expected message is about its size, not its XML.
    ASSERT_EQ(::truncate(path.c_str(), kHundredMegabytes), 0); // sparse: costs no disk space
    LogCapture log;
    EXPECT_TRUE(PlistReader::readFile("huge.plist").isNull());
    EXPECT_TRUE(log.contains({"huge.plist", "too large"}));
    // The same limit holds for text already in memory; this buffer is one byte over it.
    EXPECT_TRUE(PlistReader::readBuffer(std::string(PlistReader::kMaxBytes + 1, ' '), "big buffer").isNull());
    EXPECT_TRUE(log.contains({"big buffer", "too large"}));
}

} // namespace
} // namespace pe
