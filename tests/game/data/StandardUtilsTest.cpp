/*
 * Checks that StandardUtils::split cuts text at a separator character and appends the pieces to
 * the caller's list. A table of small cases covers the empty pieces, and two separate tests cover
 * a list that already has content and a long text.
 */
#include "game/data/StandardUtils.h"

#include "LevelTestFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* text;
    char separator;
    // Leading and doubled separators yield empty pieces, a final one does not: ";;" gives two
    // empty pieces, not three, and empty text gives none.
    std::vector<std::string> pieces;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of SplitCase.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << pe::test::printableText(c.text) << " at " << pe::test::printableText(std::string(1, c.separator));
}

class StandardUtilsSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StandardUtilsSplitTest, AppendsThePiecesBetweenSeparators)
{
    const SplitCase& c = GetParam();
    std::vector<std::string> out;
    StandardUtils::split(c.text, c.separator, out);
    EXPECT_EQ(out, c.pieces) << "text \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardUtilsSplitTest,
                         ::testing::Values(SplitCase{"a,,b", ',', {"a", "", "b"}}, SplitCase{"", ',', {}},
                                           SplitCase{"abc", ',', {"abc"}}, SplitCase{"a;b;", ';', {"a", "b"}},
                                           SplitCase{";a", ';', {"", "a"}}, SplitCase{";", ';', {""}},
                                           SplitCase{";;", ';', {"", ""}},
                                           SplitCase{"0:1,2;1:0", ';', {"0:1,2", "1:0"}},
                                           SplitCase{"1:2:3", ':', {"1", "2", "3"}}));

TEST(StandardUtilsSplit, KeepsWhatTheListAlreadyHeld)
{
    std::vector<std::string> out{"kept"};
    StandardUtils::split("x,y", ',', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(StandardUtilsSplit, TenThousandPieces)
{
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        // Each number is followed by a separator, so the text ends in one and must still give
        // exactly 10000 pieces.
        text += std::to_string(i) + ";";
    }
    std::vector<std::string> out;
    StandardUtils::split(text, ';', out);
    // Stops the test on a wrong size, since front and back are undefined on an empty vector.
    ASSERT_EQ(out.size(), 10000u);
    EXPECT_EQ(out.front(), "0");
    EXPECT_EQ(out.back(), "9999");
}

} // namespace
