#include "engine/io/Utf.h"

#include <gtest/gtest.h>

namespace pe {
namespace {

TEST(UtfTest, ConvertsBothWaysAcrossEverySequenceLength)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},                       // two bytes
        {"\xE0\xB8\x81\xE0\xB9\x88", u"\u0E01\u0E48"}, // Thai consonant and tone mark
        {"\xEF\xBF\xBD", u"\uFFFD"},                   // three bytes, top of the basic plane
        {"\xF0\x9F\x8E\xB2", u"\U0001F3B2"},           // four bytes: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},           // the last scalar value
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        std::u16string utf16;
        EXPECT_TRUE(utf8ToUtf16(c.utf8, utf16)) << c.utf8;
        EXPECT_EQ(utf16, c.utf16) << c.utf8;
        std::string utf8;
        EXPECT_TRUE(utf16ToUtf8(c.utf16, utf8)) << c.utf8;
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_TRUE(isValidUtf8(c.utf8)) << c.utf8;
    }
}

TEST(UtfTest, ReportsInvalidUtf8AndKeepsWhatCameBefore)
{
    const char* const invalid[] = {
        "ok\x80",             // lone continuation byte
        "ok\xC3",             // truncated two-byte sequence
        "ok\xE0\xB8",         // truncated three-byte sequence
        "ok\xC3(",            // bad continuation
        "ok\xC0\xAF",         // overlong "/"
        "ok\xE0\x80\xAF",     // overlong, three bytes
        "ok\xF0\x80\x80\xAF", // overlong, four bytes
        "ok\xED\xA0\x80",     // encoded surrogate
        "ok\xF4\x90\x80\x80", // above U+10FFFF
        "ok\xF8\x88\x80\x80\x80",
        "ok\xFF",
    };
    for (const char* text : invalid) {
        std::u16string out;
        EXPECT_FALSE(utf8ToUtf16(text, out)) << text;
        EXPECT_EQ(out, u"ok") << text;
        EXPECT_FALSE(isValidUtf8(text)) << text;
    }
}

TEST(UtfTest, ReportsUnpairedSurrogates)
{
    const std::u16string invalid[] = {
        {u'o', u'k', char16_t(0xD800)},
        {u'o', u'k', char16_t(0xD800), u'x'},
        {u'o', u'k', char16_t(0xDC00), char16_t(0xD800)},
        {u'o', u'k', char16_t(0xD83C), char16_t(0xD83C)},
    };
    for (const std::u16string& text : invalid) {
        std::string out;
        EXPECT_FALSE(utf16ToUtf8(text, out));
        EXPECT_EQ(out, "ok");
    }
}

} // namespace
} // namespace pe
