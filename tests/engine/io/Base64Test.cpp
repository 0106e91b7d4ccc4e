/*
 * Checks Base64 encoding and decoding against fixed pairs, then the decoder's tolerance for white
 * space and missing padding, and the text it must refuse.
 */
#include "engine/io/Base64.h"

#include <gtest/gtest.h>

namespace pe {
namespace {

TEST(Base64Test, EncodesAndDecodesWithPadding)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // In the last case bytes 00 ff fe split into the 6-bit groups 0, 15, 63 and 62, giving A, P, /
    // and +. The explicit length 3 keeps the leading zero byte.
    const Case cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\x00\xff\xfe", 3), "AP/+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        std::string decoded;
        EXPECT_TRUE(Base64::decode(c.text, decoded)) << c.text;
        EXPECT_EQ(decoded, c.bytes) << c.text;
    }
}

TEST(Base64Test, DecodingSkipsWhiteSpaceAndToleratesMissingPadding)
{
    std::string decoded;
    EXPECT_TRUE(Base64::decode("\n\tZm9v\n  YmFy\r\n", decoded));
    EXPECT_EQ(decoded, "foobar");
    EXPECT_TRUE(Base64::decode("Zm8", decoded));
    EXPECT_EQ(decoded, "fo");
}

TEST(Base64Test, RefusesTextOutsideTheAlphabetOrMisplacedPadding)
{
    // A lone last character, as in "Zm9vY", carries 6 bits and cannot fill a byte.
    for (const char* text : {"Zm9v!", "Z", "Zm9vY", "=Zm9", "Zg==Zg==", "Z===", "Zm-_"}) {
        std::string decoded;
        EXPECT_FALSE(Base64::decode(text, decoded)) << text;
    }
}

} // namespace
} // namespace pe
