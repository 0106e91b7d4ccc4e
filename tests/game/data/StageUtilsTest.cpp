/*
 * Checks how StageUtils turns level text into numbers, flags, colours, points, anchors and float
 * lists, and how StandardUtils compares strings without regard to case. Most tests walk a table of
 * texts with their expected values, so a new case is one more row. The tables also pin down the
 * results for malformed or empty text, which are zeros or an empty list rather than errors.
 */
#include "game/data/StageUtils.h"
#include "game/data/StandardUtils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct NumberCase {
    std::string text;
    int integer;
    // Negative text wraps modulo 2^32, so "  -7x" gives 4294967289, while numbers far out of range
    // in either direction give the largest value.
    std::uint32_t unsignedInteger;
    float real;
    // Independent of the numeric readings: "abc" reads as 0 yet is true, since just the empty
    // text, "0" and "false" are expected to be false here.
    bool flag;
};

TEST(StageUtilsTest, ScalarsFromText)
{
    const std::vector<NumberCase> cases = {
        {"", 0, 0u, 0.0f, false},
        {"0", 0, 0u, 0.0f, false},
        {"false", 0, 0u, 0.0f, false},
        {"true", 0, 0u, 0.0f, true},
        {"12", 12, 12u, 12.0f, true},
        {"  -7x", -7, 0xFFFFFFF9u, -7.0f, true},
        {"3.75", 3, 3u, 3.75f, true},
        {"+5", 5, 5u, 5.0f, true},
        {"abc", 0, 0u, 0.0f, true},
        // "FALSE" is not one of the false texts.
        {"FALSE", 0, 0u, 0.0f, true},
        {"99999999999", 2147483647, 0xFFFFFFFFu, 99999999999.0f, true},
        {"-99999999999", -2147483647 - 1, 0xFFFFFFFFu, -99999999999.0f, true},
    };
    for (const NumberCase& c : cases) {
        // Names the failing row, as the expectations share the same source lines for the whole
        // table.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StageUtils::intFromString(c.text), c.integer);
        EXPECT_EQ(StageUtils::uintFromString(c.text), c.unsignedInteger);
        EXPECT_FLOAT_EQ(StageUtils::floatFromString(c.text), c.real);
        EXPECT_EQ(StageUtils::boolFromString(c.text), c.flag);
    }
}

struct ColorCase {
    std::string text;
    // Channels are in red, green, blue, alpha order, taken from the highest byte down. Short text
    // therefore fills alpha first: "12zz" is the number 0x12, giving alpha 0x12 and zeros
    // elsewhere.
    pe::Color4B expected;
};

TEST(StageUtilsTest, ColoursFromHexText)
{
    const std::vector<ColorCase> cases = {
        {"#11223344", {0x11, 0x22, 0x33, 0x44}},
        {"11223344", {0x11, 0x22, 0x33, 0x44}},
        {"#FF8000FF", {255, 128, 0, 255}},
        {"ff000080", {255, 0, 0, 128}},
        {"0x11223344", {0x11, 0x22, 0x33, 0x44}},
        {"  A0B0C0D0", {0xA0, 0xB0, 0xC0, 0xD0}},
        // Six digits are the number 00RRGGBB.
        {"#AABBCC", {0x00, 0xAA, 0xBB, 0xCC}},
        // Reading stops at the first non-hexadecimal character.
        {"12zz", {0, 0, 0, 0x12}},
        {"", {0, 0, 0, 0}},
        {"#", {0, 0, 0, 0}},
        {"zz", {0, 0, 0, 0}},
        // Only one "#" is dropped.
        {"##11223344", {0, 0, 0, 0}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StageUtils::Color4BFromHexString(c.text), c.expected);
    }
}

TEST(StageUtilsTest, ColourChannelsFromUint)
{
    EXPECT_EQ(StageUtils::Color4BFromUint(0x01020304u), pe::Color4B(1, 2, 3, 4));
    EXPECT_EQ(StageUtils::Color4BFromUint(0xFF000000u), pe::Color4B(255, 0, 0, 0));
    // This value exceeds the signed 32-bit maximum, so a signed conversion that clamps would fail
    // here.
    EXPECT_EQ(StageUtils::uintFromHexString("#DEADBEEF"), 0xDEADBEEFu);
}

struct PointCase {
    std::string text;
    // A missing x counts as 0, so ",3" gives (0, 3), but a missing y makes the whole point zero:
    // "5," does not give (5, 0). Anything after a second comma is ignored.
    pe::Vec2 expected;
};

TEST(StageUtilsTest, PointsFromText)
{
    const std::vector<PointCase> cases = {
        {"10,-4.5", {10.0f, -4.5f}}, {"1.5,-2,7", {1.5f, -2.0f}}, {",3", {0.0f, 3.0f}}, {" 2 , 3", {2.0f, 3.0f}},
        {"a,b", {0.0f, 0.0f}},       {"5", {0.0f, 0.0f}},         {"5,", {0.0f, 0.0f}}, {"", {0.0f, 0.0f}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StageUtils::vec2FromString(c.text), c.expected);
    }
}

TEST(StageUtilsTest, AnchorsByNameOrPoint)
{
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Unknown
    // names give (0, 0), the same result as "bottom-left".
    const std::vector<PointCase> cases = {
        {"center", {0.5f, 0.5f}},        {"center-left", {0.0f, 0.5f}}, {"center-right", {1.0f, 0.5f}},
        {"bottom-center", {0.5f, 0.0f}}, {"bottom-left", {0.0f, 0.0f}}, {"bottom-right", {1.0f, 0.0f}},
        {"top-center", {0.5f, 1.0f}},    {"top-left", {0.0f, 1.0f}},    {"top-right", {1.0f, 1.0f}},
        {"TOP-Left", {0.0f, 1.0f}},      {"CENTER", {0.5f, 0.5f}},      {"0.25,0.75", {0.25f, 0.75f}},
        {"middle", {0.0f, 0.0f}},        {"top left", {0.0f, 0.0f}},    {"", {0.0f, 0.0f}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StageUtils::anchorFromString(c.text), c.expected);
    }
}

TEST(StageUtilsTest, FloatListsFromText)
{
    // An empty piece between commas becomes 0, but a trailing comma adds no value.
    EXPECT_EQ(StageUtils::floatsFromString("1,,2,"), (std::vector<float>{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(StageUtils::floatsFromString(" 0.5,x,-3e1"), (std::vector<float>{0.5f, 0.0f, -30.0f}));
    EXPECT_TRUE(StageUtils::floatsFromString("").empty());
    EXPECT_EQ(StageUtils::floatsFromString(","), (std::vector<float>{0.0f}));
}

struct CompareCase {
    std::string a;
    std::string b;
    bool equal;
};

TEST(StageUtilsTest, CaseInsensitiveCompareLowersAsciiOnly)
{
    const std::vector<CompareCase> cases = {
        {"Top-Left", "top-left", true},
        {"", "", true},
        {"abc", "ABC", true},
        {"abc", "abcd", false},
        {"abc", "abd", false},
        // '@' and '[' sit just outside A..Z and must not be folded onto '`' or '{'.
        {"@[", "`{", false},
        // Bytes of 128 and above are compared unchanged: "Ä" and "ä" differ.
        {"\xC3\x84", "\xC3\xA4", false},
        {"\xC3\x84x", "\xC3\x84X", true},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(StandardUtils::caseInsensitiveStringCompare(c.a, c.b), c.equal);
        // The swapped order must agree too; with "abc" and "abcd" this catches a comparison that
        // stops at the end of its first argument.
        EXPECT_EQ(StandardUtils::caseInsensitiveStringCompare(c.b, c.a), c.equal);
    }
}

} // namespace
