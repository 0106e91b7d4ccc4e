/*
 * Checks how FontResolver turns a font name and a text into the path of an installed font file,
 * and when it reports having fallen back to another. The tests share the one resolver instance,
 * which remembers the substitutions it has logged, so tests that count log lines need font names
 * or substitutions that no earlier test has used up. LogCapture collects the lines written while
 * it is in scope.
 */
#include "engine/render/FontResolver.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace pe {
namespace {

// fonts-dejavu-core and fonts-thai-tlwg are installed on every machine the project builds on.
constexpr const char* kThaiGreeting = "สวัสดี";
// Compared as an exact path, so the package must be installed in this place.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The family runs from the prefix to the next colon, so ":Bold" is cut off. A name without the
// prefix has no family and gives an empty string.
TEST(FontResolverTest, SystemFontNames)
{
    EXPECT_TRUE(FontResolver::isSystemFontName("system:Arial"));
    EXPECT_EQ(FontResolver::systemFamily("system:Arial"), "Arial");
    EXPECT_EQ(FontResolver::systemFamily("system:DejaVu Sans:Bold"), "DejaVu Sans");
    EXPECT_FALSE(FontResolver::isSystemFontName("fonts/Title.ttf"));
    EXPECT_EQ(FontResolver::systemFamily("fonts/Title.ttf"), "");
}

// The result is sorted and free of duplicates: b is met first and twice, yet a leads and b appears
// once.
TEST(FontResolverTest, CodepointsNeedingGlyphsSkipSpacesAndBrokenBytes)
{
    EXPECT_EQ(FontResolver::codepointsNeedingGlyphs("b a\tb\n"), (std::vector<std::uint32_t>{'a', 'b'}));
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // letter a is one. The two bytes at the end begin a three-byte sequence that is cut short.
    EXPECT_EQ(FontResolver::codepointsNeedingGlyphs("\xff"
                                                    "a\xe0\xb8"),
              (std::vector<std::uint32_t>{'a'}));
    EXPECT_EQ(FontResolver::codepointsNeedingGlyphs("ก ข"), (std::vector<std::uint32_t>{0x0E01, 0x0E02}));
}

TEST(FontResolverTest, InstalledFamilyIsUsedWithoutComment)
{
    test::LogCapture log;
    const auto r = FontResolver::getInstance().resolve("system:DejaVu Sans", "Hello");
    EXPECT_EQ(r.file, kDejaVu);
    EXPECT_FALSE(r.fellBack);
    EXPECT_TRUE(log.lines().empty());
}

TEST(FontResolverTest, MissingFamilyFallsBackWithOneLogLine)
{
    test::LogCapture log;
    const auto first = FontResolver::getInstance().resolve("system:No Such Family Anywhere", "Hello");
    // A different text on purpose: the line is logged per substitution, not per text.
    const auto second = FontResolver::getInstance().resolve("system:No Such Family Anywhere", "Goodbye");
    EXPECT_FALSE(first.file.empty());
    EXPECT_TRUE(first.fellBack);
    EXPECT_EQ(second.file, first.file);
    // Fatal, because lines()[0] is read next.
    ASSERT_EQ(log.lines().size(), 1u) << "the same substitution is reported once";
    EXPECT_NE(log.lines()[0].find("system font \"No Such Family Anywhere\" is not installed"), std::string::npos)
        << log.lines()[0];
}

TEST(FontResolverTest, MissingOrBrokenFontFileFallsBack)
{
    test::TempDirectory dir;
    const std::string broken = dir.write("broken.ttf", "not a font at all");
    struct Case {
        std::string name;
        const char* fragment;
    };
    // A fresh capture in each round keeps the count of one line per case.
    for (const Case& c : {Case{dir.file("absent.ttf"), "not found"}, Case{broken, "cannot be read"}}) {
        test::LogCapture log;
        const auto r = FontResolver::getInstance().resolve(c.name, "Hello");
        EXPECT_TRUE(r.fellBack) << c.name;
        EXPECT_FALSE(r.file.empty()) << "an installed font stands in";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.fragment), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos);
    }
}

TEST(FontResolverTest, ThaiTextInALatinFontUsesAFontThatCoversIt)
{
    test::LogCapture log;
    FontResolver& resolver = FontResolver::getInstance();
    const auto latin = resolver.resolve(kDejaVu, "Level 12");
    const auto thai = resolver.resolve(kDejaVu, kThaiGreeting);
    // One font has to serve the whole string, so the Thai letters move the digits to the
    // substitute too.
    const auto mixed = resolver.resolve(kDejaVu, "ด่าน 12");
    EXPECT_EQ(latin.file, kDejaVu);
    EXPECT_FALSE(latin.fellBack);
    EXPECT_NE(thai.file, kDejaVu);
    EXPECT_TRUE(thai.fellBack);
    EXPECT_NE(thai.file.find("tlwg"), std::string::npos) << thai.file;
    EXPECT_TRUE(mixed.fellBack);
    // U+0E14 is the lowest Thai code point in both strings, so the mixed text would repeat this
    // line if the substitution were not remembered.
    EXPECT_EQ(log.count("has no glyphs for U+0E14"), 1u) << "logged once per substitute";
    // The substitute covers everything the text needs: it resolves to itself.
    test::LogCapture quiet;
    const auto direct = resolver.resolve(thai.file, kThaiGreeting);
    EXPECT_EQ(direct.file, thai.file);
    EXPECT_FALSE(direct.fellBack);
    EXPECT_TRUE(quiet.lines().empty());
}

// An empty name is a valid request, not a failure, so it neither counts as a fallback nor logs.
TEST(FontResolverTest, EmptyNameIsTheDefaultFamily)
{
    test::LogCapture log;
    const auto r = FontResolver::getInstance().resolve("", "Hello");
    EXPECT_FALSE(r.file.empty());
    EXPECT_FALSE(r.fellBack);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
} // namespace pe
