/*
 * Calls StageUtils::createLabel in its two forms, with explicit style values and with a
 * LabelAttribute read from a dictionary, and reads font, style and place back from the returned
 * label. The second test reuses one attribute for three labels, so what is set on it late in the
 * test shows in the last label alone.
 */
#include "game/ui/LabelFactory.h"
#include "engine/nodes/Label.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>

namespace pe::test {
namespace {

class LabelFactoryTest : public UiTest {};

TEST_F(LabelFactoryTest, AColonNamesAnInstalledFamilyAndTheOutlineNeedsAPositiveWidth)
{
    const pe::Color4B white(255, 255, 255, 255);
    const pe::Color4B red(255, 0, 0, 255);
    pe::Label* system = StageUtils::createLabel("Hi", "system:Arial", 14.0f, white, 2.7f, red, {},
                                                pe::TextHAlignment::CENTER, pe::TextVAlignment::BOTTOM);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getFontName(), "system:Arial");
    EXPECT_EQ(system->getStyle().outlineWidth, 2) << "the stroke width is truncated";
    EXPECT_EQ(system->getStyle().outlineColor, red);
    EXPECT_EQ(system->getHorizontalAlignment(), pe::TextHAlignment::CENTER);
    EXPECT_EQ(system->getVerticalAlignment(), pe::TextVAlignment::BOTTOM);

    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The outline colour is passed here too, so the zero width alone accounts for the missing
    // outline.
    pe::Label* truetype = StageUtils::createLabel("Hi", file, 14.0f, white, 0.0f, red, {}, pe::TextHAlignment::LEFT,
                                                  pe::TextVAlignment::TOP);
    ASSERT_NE(truetype, nullptr);
    EXPECT_EQ(truetype->getFontName(), file);
    EXPECT_FALSE(truetype->getStyle().hasOutline());
}

TEST_F(LabelFactoryTest, TheAttributePlacesTheLabelInANonEmptyAreaAndAddsAShadowOnlyWithAlpha)
{
    StageUtils::LabelAttribute attribute(
        dict({{"AnchorPos", "top-right"}, {"Offset", "-4,-2"}, {"ShadowColor", "FF000000"}}));
    pe::Label* placed = StageUtils::createLabel("Hi", attribute, VisibleRect(10.0f, 20.0f, 100.0f, 50.0f));
    // "top-right" picks the area's corner (10 + 100, 20 + 50) = (110, 70), and the offset (-4, -2)
    // moves it to (106, 68).
    EXPECT_EQ(placed->getPosition(), pe::Vec2(106.0f, 68.0f));
    EXPECT_EQ(placed->getAnchorPoint(), pe::Vec2(0.5f, 1.0f));
    EXPECT_FALSE(placed->getStyle().hasShadow()) << "alpha digits 00: no shadow, although a colour was given";

    pe::Label* unplaced = StageUtils::createLabel("Hi", attribute, pe::Size());
    EXPECT_EQ(unplaced->getPosition(), pe::Vec2(0.0f, 0.0f)) << "an empty area leaves the position alone";

    // The attribute is read when a label is made, so this shadow reaches the next label. The same
    // offset then gives (100 - 4, 50 - 2) = (96, 48).
    attribute.setShadowColor(pe::Color4B(0, 0, 0, 127));
    attribute.setShadowBlurRadius(3);
    pe::Label* shadowed = StageUtils::createLabel("Hi", attribute, pe::Size(100.0f, 50.0f));
    EXPECT_TRUE(shadowed->getStyle().hasShadow());
    EXPECT_EQ(shadowed->getStyle().shadowBlurRadius, 3);
    EXPECT_EQ(shadowed->getPosition(), pe::Vec2(96.0f, 48.0f)) << "the size form is the area (0, 0, size)";
}

} // namespace
} // namespace pe::test
