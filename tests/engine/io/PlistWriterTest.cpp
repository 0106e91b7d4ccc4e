/*
 * Pins down the XML the writer produces and what it refuses to write. Exact text is compared for
 * layout, escaping and number forms, while the shared sample and a few extra values are read back
 * with PlistReader and compared as Values. A refused value must give false, an emptied output
 * string and a log line that tells what was wrong. For files, a refusal must also leave the
 * earlier content in place.
 */
#include "engine/io/PlistWriter.h"

#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistSample.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

namespace pe {
namespace {

using test::LogCapture;
using test::TempDirectory;

TEST(PlistWriterTest, WritesAnIndentedDocumentWithEscapedText)
{
    ValueDictionary root;
    // The \r has to come out as &#13;, since a reader would turn a raw one into \n. Tab, newline
    // and quotes may stand as they are in element text.
    root.set("a<&>", Value("x & y < z > w\r\n\t\"'"));
    root.set("n", Value::integer(-5));
    // The real keeps its trailing zero, as its text is written unchanged, and the empty dictionary
    // becomes a single <dict/> tag.
    root.set("list", Value(Value::Array{Value::boolean(true), Value::realText("2.50"), Value(ValueDictionary())}));
    root.set("bytes", Value::data("hello"));
    std::string xml;
    ASSERT_TRUE(PlistWriter::toXml(Value(root), xml));
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<plist version=\"1.0\">\n"
                   "<dict>\n"
                   "\t<key>a&lt;&amp;&gt;</key>\n"
                   "\t<string>x &amp; y &lt; z &gt; w&#13;\n\t\"'</string>\n"
                   "\t<key>n</key>\n"
                   "\t<integer>-5</integer>\n"
                   "\t<key>list</key>\n"
                   "\t<array>\n"
                   "\t\t<true/>\n"
                   "\t\t<real>2.50</real>\n"
                   "\t\t<dict/>\n"
                   "\t</array>\n"
                   "\t<key>bytes</key>\n"
                   "\t<data>aGVsbG8=</data>\n"
                   "</dict>\n"
                   "</plist>\n");
}

TEST(PlistWriterTest, WhatIsWrittenReadsBackEqual)
{
    ValueDictionary extra;
    // Values the sample lacks: carriage returns, the lowest integer made from a number, and a real
    // whose text the engine works out itself.
    extra.set("carriage", Value("line\rreturn\r\n"));
    extra.set("big", Value::integer(INT64_MIN));
    extra.set("computed", Value::real(0.1));
    Value root = test::plistSample();
    root.dictionaryRef().set("extra", Value(extra));
    std::string xml;
    ASSERT_TRUE(PlistWriter::toXml(root, xml));
    EXPECT_TRUE(PlistReader::readBuffer(xml) == root);
}

TEST(PlistWriterTest, NullDictionaryEntriesAreLeftOut)
{
    ValueDictionary root;
    root.set("kept", Value("x"));
    // A null entry in a dictionary is dropped without failing the write. In an array it is refused
    // instead, see the table further down; leaving it out there would shift the later elements.
    root.set("gone", Value());
    std::string xml;
    ASSERT_TRUE(PlistWriter::toXml(Value(root), xml));
    const Value back = PlistReader::readBuffer(xml);
    EXPECT_EQ(back.asDictionary().keys(), std::vector<std::string>{"kept"});
}

TEST(PlistWriterTest, NumbersAreWrittenInAFormEveryReaderTakes)
{
    // Spaces, underscores, a plus sign and leading zeros are removed. Positive hex stays hex with
    // a lower-case 0x and its digits untouched, but negative hex becomes decimal: -0x1F is -(16 +
    // 15) = -31. The last row is exactly the lowest 64-bit integer.
    const std::pair<const char*, const char*> integers[] = {
        {"+5", "5"},
        {"\t-12 ", "-12"},
        {"000", "0"},
        {"-0", "0"},
        {"-007", "-7"},
        {"9_999", "9999"},
        {"0xff", "0xff"},
        {"+0X1F", "0x1F"},
        {"-0x1F", "-31"},
        {"-0x0", "0"},
        {"-0x8000000000000000", "-9223372036854775808"},
    };
    for (const auto& [read, written] : integers) {
        std::string xml;
        ASSERT_TRUE(PlistWriter::toXml(Value::integerText(read), xml)) << read;
        // The tags are part of the search, so "5" cannot match inside a longer number.
        EXPECT_NE(xml.find(std::string("<integer>") + written + "</integer>"), std::string::npos) << read << "\n"
                                                                                                  << xml;
    }
    // Reals are changed less than integers: spaces and underscores go, but the plus sign of "+2"
    // stays.
    const std::pair<const char*, const char*> reals[] = {{" 1.5\n", "1.5"}, {"+2", "+2"}, {"1_000.5", "1000.5"}};
    for (const auto& [read, written] : reals) {
        std::string xml;
        ASSERT_TRUE(PlistWriter::toXml(Value::realText(read), xml)) << read;
        EXPECT_NE(xml.find(std::string("<real>") + written + "</real>"), std::string::npos) << read << "\n" << xml;
    }
}

TEST(PlistWriterTest, RefusesWhatNoReaderCouldReadBack)
{
    struct Case {
        const char* name;
        Value value;
        const char* fault;
    };
    // Puts the value under "key", so the log line can be checked for the place of the fault as
    // well, as in "key: text that is not valid UTF-8".
    const auto inDict = [](Value value) {
        ValueDictionary root;
        root.set("key", std::move(value));
        return Value(std::move(root));
    };
    // In the invalid UTF-8 row, \xC3 starts a two-byte sequence but "(" cannot continue it.
    // \xEF\xBF\xBF is well-formed UTF-8 for U+FFFF, which XML does not allow. The nul row passes
    // its length, or the string would end after "a".
    const Case cases[] = {
        {"null root", Value(), "a null value"},
        {"null in array", Value(Value::Array{Value("a"), Value()}), "[1]: a null value"},
        {"invalid utf-8", inDict(Value("bad \xC3(")), "key: text that is not valid UTF-8"},
        {"control character", inDict(Value(std::string("bell \x07"))), "control character"},
        {"nul character", inDict(Value(std::string("a\0b", 3))), "control character"},
        {"noncharacter", inDict(Value("\xEF\xBF\xBF")), "noncharacter"},
        {"bad integer", inDict(Value::integerText("12abc")), "integer text \"12abc\""},
        {"sign alone", inDict(Value::integerText("+")), "integer text \"+\""},
        {"doubled underscore", inDict(Value::integerText("1__0")), "integer text \"1__0\""},
        {"negative hex beyond 64 bits", inDict(Value::integerText("-0x10000000000000000")), "is not a number"},
        {"empty integer", inDict(Value::integerText("")), "integer text \"\""},
        {"bad real", inDict(Value::realText("1.2.3")), "real text \"1.2.3\""},
        {"hex real", inDict(Value::realText("0x1p3")), "real text \"0x1p3\""},
        {"bad date", inDict(Value::date("yesterday")), "date text \"yesterday\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Starts out filled, to show that a refusal clears the output and leaves no old text for
        // the caller to use.
        std::string xml = "stale";
        EXPECT_FALSE(PlistWriter::toXml(c.value, xml)) << c.name;
        EXPECT_TRUE(xml.empty()) << c.name;
        EXPECT_TRUE(log.contains({"PlistWriter: cannot write", c.fault}))
            << c.name << ": " << (log.lines().empty() ? std::string("no log line") : log.lines().back());
    }
    std::string xml;
    // The other side of the table: forms that look unusual but must be accepted, such as a missing
    // digit before or after the point, infinities and nan.
    for (const char* real : {"1", "-0.5", ".5", "5.", "+1e-7", "inf", "-Infinity", "nan"}) {
        EXPECT_TRUE(PlistWriter::toXml(Value::realText(real), xml)) << real;
    }
    for (const char* integer : {"0", "-12", "0x1F", "-0xff"}) {
        EXPECT_TRUE(PlistWriter::toXml(Value::integerText(integer), xml)) << integer;
    }
}

TEST(PlistWriterTest, WriteFileIsAtomicAndKeepsTheOldFileWhenRefused)
{
    TempDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.file("app.plist");
    ASSERT_TRUE(PlistWriter::writeFile(Value(Value::Array{Value("one")}), path));
    LogCapture log;
    // The null inside the array makes this write fail after the file already exists, so reading
    // "one" below proves the old content was kept.
    EXPECT_FALSE(PlistWriter::writeFile(Value(Value::Array{Value()}), path));
    EXPECT_TRUE(log.contains({"app.plist", "not written"}));
    EXPECT_EQ(PlistReader::readFile(path)[0].asText(), "one");
}

} // namespace
} // namespace pe
