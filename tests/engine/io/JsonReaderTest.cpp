/*
 * Feeds texts to JsonReader::parse and checks either the Value it answers or the error it writes.
 * A good text gives a Value that tells integers from reals; a bad one gives no value and a message
 * that begins with the column. The limits on nesting depth and integer size are tested from both
 * sides.
 */
#include "engine/io/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace pe {
namespace {

TEST(JsonReaderTest, ReadsEveryKindOfValue)
{
    std::string error;
    const std::optional<Value> value = JsonReader::parse(
        R"( {"t": 2.5, "n": -12, "e": 1e2, "ok": true, "no": false, "none": null,
            "list": [[1, 2], []], "text": "a\"b\\c\/\n\u00e9\ud83d\ude00", "o": {}} )",
        &error);
    ASSERT_TRUE(value) << error;
    const Value& v = *value;
    EXPECT_EQ(v["t"].type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(v["t"].asDouble(), 2.5);
    EXPECT_EQ(v["n"].type(), Value::Type::Integer);
    EXPECT_EQ(v["n"].asInt(), -12);
    // An exponent makes the number a real even when its value is whole: 1e2 is read as 100.0.
    EXPECT_EQ(v["e"].type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(v["e"].asDouble(), 100.0);
    EXPECT_EQ(v["ok"].type(), Value::Type::Boolean);
    EXPECT_TRUE(v["ok"].asBool());
    // The default passed is true, so a false answer shows that the stored value was read.
    EXPECT_FALSE(v["no"].asBool(true));
    // Finding the entry first shows that the key is present and holds null, rather than being
    // absent.
    ASSERT_NE(v.asDictionary().find("none"), nullptr);
    EXPECT_TRUE(v["none"].isNull());
    ASSERT_EQ(v["list"].size(), 2u);
    EXPECT_EQ(v["list"][0][1].asInt(), 2);
    EXPECT_TRUE(v["list"][1].isArray());
    EXPECT_EQ(v["text"].asText(), "a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_TRUE(v["o"].isDictionary());
}

TEST(JsonReaderTest, RefusesWhatIsNotJsonAndSaysWhere)
{
    struct Case {
        const char* text;
        const char* says;
    };
    // The expected words show where reading stops. "01" is taken as the number 0 followed by a
    // stray 1, so the complaint is about text after the value, not about the number.
    const Case cases[] = {
        {"", "a value is missing"},
        {"{\"t\": 1,}", "a key in quotes is expected"},
        {"{\"t\" 1}", "':' is expected"},
        {"{\"t\": 1 \"u\": 2}", "',' or '}' is expected"},
        {"[1 2]", "',' or ']' is expected"},
        {"{\"t\": 1, \"t\": 2}", "the key \"t\" is given twice"},
        {"{\"t\": 1} x", "unexpected text after the value"},
        {"\"open", "a string is not closed"},
        {"\"tab\there\"", "a control character"},
        {"\"\\x\"", "an unknown escape"},
        {"\"\\u12\"", "four hexadecimal digits"},
        {"\"\\ud83d\"", "an unpaired surrogate"},
        {"\"\\ude00\"", "an unpaired surrogate"},
        {"\"\xC3\"", "not valid UTF-8"},
        {"01", "unexpected text after the value"},
        {"-", "a number needs digits"},
        {"1.", "digits after '.'"},
        {"1e", "digits in its exponent"},
        {"1e999", "out of range"},
        {"tru", "not a JSON value"},
        {"'a'", "not a JSON value"},
        {"NaN", "not a JSON value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(JsonReader::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        // Searching backwards from position 0 can match nowhere but at the start, so this checks
        // the prefix.
        EXPECT_EQ(error.rfind("at column ", 0), 0u) << c.text << " -> " << error;
    }
}

TEST(JsonReaderTest, DeepNestingIsRefusedNotRecursedInto)
{
    // Exactly kMaxDepth open arrays are still accepted. The 100000 below must end in an error,
    // since recursion without a bound could exhaust the stack.
    const std::string deepest(JsonReader::kMaxDepth, '[');
    EXPECT_TRUE(JsonReader::parse(deepest + std::string(JsonReader::kMaxDepth, ']')));
    std::string error;
    const std::string tooDeep(100000, '[');
    EXPECT_FALSE(JsonReader::parse(tooDeep, &error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

TEST(JsonReaderTest, LargeIntegersBecomeReals)
{
    // The first number is 2^63 - 1, the largest signed 64-bit integer. The second is 2^63, which
    // no longer fits but is exact as a double.
    const std::optional<Value> value = JsonReader::parse("[9223372036854775807, 9223372036854775808]");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)[0].type(), Value::Type::Integer);
    EXPECT_EQ((*value)[1].type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ((*value)[1].asDouble(), 9223372036854775808.0);
}

} // namespace
} // namespace pe
