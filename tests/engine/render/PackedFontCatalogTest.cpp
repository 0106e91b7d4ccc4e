#include "engine/render/PackedFontCatalog.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pe {
namespace {

// fonts-dejavu-core and fonts-thai-tlwg are installed on every machine the project builds on.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kGaruda = "/usr/share/fonts/truetype/tlwg/Garuda.ttf";
constexpr std::uint32_t kThaiKoKai = 0x0E01;

// A resource root holding a fonts folder with the given files.
class PackedFontCatalogTest : public ::testing::Test {
protected:
    void pack(const char* file, const std::string& as)
    {
        std::filesystem::create_directories(m_root.path() + "/fonts");
        std::filesystem::copy_file(file, m_root.path() + "/fonts/" + as);
    }
    PackedFontCatalog catalog() { return PackedFontCatalog({m_root.path()}); }

    test::TempDirectory m_root;
};

TEST_F(PackedFontCatalogTest, FamiliesMatchByTheirOwnNamesAndUnknownOnesGetTheDefault)
{
    pack(kGaruda, "a-thai.ttf");
    pack(kDejaVu, "b-latin.ttf");
    PackedFontCatalog fonts = catalog();
    ASSERT_EQ(fonts.fontCount(), 2u);
    EXPECT_EQ(fonts.faceForFamily("garuda").family, "Garuda");
    EXPECT_EQ(fonts.faceForFamily("DejaVu Sans").file, m_root.path() + "/fonts/b-latin.ttf");
    // Not packed: DejaVu Sans stands in, although another file sorts first.
    EXPECT_EQ(fonts.faceForFamily("Comic Something").family, "DejaVu Sans");
}

TEST_F(PackedFontCatalogTest, CoverageFindsTheFaceThatDrawsTheText)
{
    pack(kDejaVu, "latin.ttf");
    pack(kGaruda, "thai.ttf");
    PackedFontCatalog fonts = catalog();
    const FontCatalog::Face latin = fonts.faceForFamily("DejaVu Sans");
    EXPECT_TRUE(fonts.covers(latin, 'A'));
    EXPECT_FALSE(fonts.covers(latin, kThaiKoKai));
    EXPECT_EQ(fonts.faceCovering({kThaiKoKai, 0x0E32}, "DejaVu Sans").family, "Garuda");
    // Both draw Latin letters: the preferred family wins the tie.
    EXPECT_EQ(fonts.faceCovering({'A'}, "DejaVu Sans").family, "DejaVu Sans");
    // Neither draws CJK.
    EXPECT_FALSE(fonts.faceCovering({0x4E00}, "DejaVu Sans").usable());
}

TEST_F(PackedFontCatalogTest, NoFontsOrABrokenFileAreReportedNotFatal)
{
    test::LogCapture log;
    std::filesystem::create_directories(m_root.path() + "/fonts");
    m_root.write("fonts/broken.ttf", "not a font");
    PackedFontCatalog fonts = catalog();
    EXPECT_FALSE(fonts.available());
    EXPECT_FALSE(fonts.faceForFamily("DejaVu Sans").usable());
    EXPECT_TRUE(log.contains("broken.ttf cannot be read as a font"));
    EXPECT_TRUE(log.contains("no fonts are packed"));
}

} // namespace
} // namespace pe
