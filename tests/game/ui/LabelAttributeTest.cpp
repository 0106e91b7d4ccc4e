/*
 * Checks LabelAttribute, the set of text properties a label is built from: its defaults, its
 * construction from a dictionary, and the profile setters that change several properties at once.
 * A dictionary starts from the defaults and replaces what its keys give, and the profiles leave
 * properties outside their scope alone. The expected fonts are asked from LocalizeManager, so the
 * tests follow whatever it supplies, except for one check of the literal default name.
 */
#include "game/ui/LabelAttribute.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>

namespace pe::test {
namespace {

using StageUtils::LabelAttribute;

class LabelAttributeTest : public UiTest {};

TEST_F(LabelAttributeTest, DefaultsAreTheDocumentedOnes)
{
    const LabelAttribute attribute;
    EXPECT_FLOAT_EQ(attribute.getFontSize(), 12.0f);
    EXPECT_EQ(attribute.getTextColor(), pe::Color4B(255, 255, 255, 255));
    EXPECT_EQ(attribute.getStorkeColor(), pe::Color4B(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(attribute.getStorkeWidth(), 1.0f);
    EXPECT_EQ(attribute.getFontName(), LocalizeManager::getInstance()->getMessageFont());
    EXPECT_EQ(attribute.getFontName(), "system:DejaVu Sans");
    EXPECT_EQ(attribute.getHAlignment(), pe::TextHAlignment::LEFT);
    EXPECT_EQ(attribute.getVAlignment(), pe::TextVAlignment::TOP);
    EXPECT_EQ(attribute.getSize(), pe::Size(0.0f, 0.0f));
    EXPECT_EQ(attribute.getOffset(), pe::Vec2(0.0f, 0.0f));
    EXPECT_EQ(attribute.getAnchor(), pe::Vec2(0.5f, 1.0f));
    EXPECT_EQ(attribute.getAnchorPos(), pe::Vec2(0.5f, 0.0f));
    // Alpha 0 makes the default shadow invisible, although its offset and blur are already set.
    // Giving it a colour with some alpha is enough to bring it out.
    EXPECT_EQ(attribute.getShadowColor().a, 0);
    EXPECT_EQ(attribute.getShadowOffset(), pe::Size(1.0f, -0.5f));
    EXPECT_EQ(attribute.getShadowBlurRadius(), 1);

    LabelAttribute changed = attribute;
    // Size and font size are both changed before the reset. The font size returns to 12 while the
    // size stays, so code that reuses an attribute has to clear the size itself.
    changed.setSize({40.0f, 10.0f});
    changed.setFontSize(30.0f);
    changed.initDefault();
    EXPECT_FLOAT_EQ(changed.getFontSize(), 12.0f);
    EXPECT_EQ(changed.getSize(), pe::Size(40.0f, 10.0f)) << "initDefault keeps the size";
}

TEST_F(LabelAttributeTest, DictionaryKeysOverrideOnlyWhenGiven)
{
    // Values arrive as strings. Colours are hex pairs for red, green, blue and alpha, with or
    // without a leading "#": FF000080 is 255, 0, 0 and 0x80 = 128. An anchor may be a word or a
    // pair of numbers, so "top-left" means (0, 1).
    const LabelAttribute attribute(dict({{"FontSize", "18.5"},
                                         {"TextColor", "FF000080"},
                                         {"TextStrokeColor", "#00FF00FF"},
                                         {"StrokeWidth", "2.5"},
                                         {"Offset", "3,-4"},
                                         {"Anchor", "top-left"},
                                         {"AnchorPos", "0.25,0.75"},
                                         {"Size", "100,20"},
                                         {"ShadowColor", "00000080"},
                                         {"ShadowOffset", "2,-2"},
                                         {"StrokeBlur", "2.9"},
                                         {"FontName", "/fonts/Some.ttf"}}));
    EXPECT_FLOAT_EQ(attribute.getFontSize(), 18.5f);
    EXPECT_EQ(attribute.getTextColor(), pe::Color4B(255, 0, 0, 128));
    EXPECT_EQ(attribute.getStorkeColor(), pe::Color4B(0, 255, 0, 255));
    EXPECT_FLOAT_EQ(attribute.getStorkeWidth(), 2.5f);
    EXPECT_EQ(attribute.getOffset(), pe::Vec2(3.0f, -4.0f));
    EXPECT_EQ(attribute.getAnchor(), pe::Vec2(0.0f, 1.0f));
    EXPECT_EQ(attribute.getAnchorPos(), pe::Vec2(0.25f, 0.75f));
    EXPECT_EQ(attribute.getSize(), pe::Size(100.0f, 20.0f));
    EXPECT_EQ(attribute.getShadowColor(), pe::Color4B(0, 0, 0, 128));
    EXPECT_EQ(attribute.getShadowOffset(), pe::Size(2.0f, -2.0f));
    // The key says stroke, but the value ends up as the blur radius of the shadow, which is an
    // integer: 2.9 becomes 2, not 3.
    EXPECT_EQ(attribute.getShadowBlurRadius(), 2) << "StrokeBlur is truncated";
    EXPECT_EQ(attribute.getFontName(), "/fonts/Some.ttf");

    const LabelAttribute empty(dict({{"FontSize", ""}, {"Anchor", ""}}));
    EXPECT_FLOAT_EQ(empty.getFontSize(), 12.0f);
    EXPECT_EQ(empty.getAnchor(), pe::Vec2(0.5f, 1.0f));
}

TEST_F(LabelAttributeTest, AlignmentsAndFontKeywordsReadTheirFirstLetterOrExactText)
{
    struct Case {
        const char* hAlign;
        pe::TextHAlignment h;
        const char* vAlign;
        pe::TextVAlignment v;
    };
    // The first letter decides, so "Center" and "Centre" are equally good. "middle" starts with
    // none of the known letters and falls back to the defaults, LEFT and TOP; it does not centre
    // the text.
    const Case cases[] = {
        {"Center", pe::TextHAlignment::CENTER, "bottom", pe::TextVAlignment::BOTTOM},
        {"right", pe::TextHAlignment::RIGHT, "Centre", pe::TextVAlignment::CENTER},
        {"Left", pe::TextHAlignment::LEFT, "top", pe::TextVAlignment::TOP},
        {"middle", pe::TextHAlignment::LEFT, "Middle", pe::TextVAlignment::TOP},
    };
    for (const Case& c : cases) {
        const LabelAttribute attribute(dict({{"HAlign", c.hAlign}, {"VAlign", c.vAlign}}));
        EXPECT_EQ(attribute.getHAlignment(), c.h) << c.hAlign;
        EXPECT_EQ(attribute.getVAlignment(), c.v) << c.vAlign;
    }
    // "Title" and "Message" stand for whatever font LocalizeManager has for that role. Other text
    // is taken as the font's name unchanged, as the lowercase "title" shows.
    EXPECT_EQ(LabelAttribute(dict({{"FontName", "Title"}})).getFontName(),
              LocalizeManager::getInstance()->getTitleFont());
    EXPECT_EQ(LabelAttribute(dict({{"FontName", "Message"}})).getFontName(),
              LocalizeManager::getInstance()->getMessageFont());
    EXPECT_EQ(LabelAttribute(dict({{"FontName", "title"}})).getFontName(), "title")
        << "only the exact keyword names the title font";
}

TEST_F(LabelAttributeTest, ProfilesSetTheirFourValuesAndWhatTheirNameSays)
{
    const pe::Color4B white(255, 255, 255, 255);
    const pe::Color4B black(0, 0, 0, 255);
    LabelAttribute tab;
    // An offset that differs from the default is set before the profile is applied. If the profile
    // reset everything first, it would be back at (0, 0).
    tab.setOffset({1.0f, 1.0f});
    tab.setTabContinueProfile(12.0f, white, 0.0f, black);
    // A stroke width of 0 is a real value here and is not replaced by the default of 1.
    EXPECT_FLOAT_EQ(tab.getStorkeWidth(), 0.0f);
    EXPECT_EQ(tab.getVAlignment(), pe::TextVAlignment::BOTTOM);
    // The tab profile uses the bottom right corner, (1, 0), for both the anchor and the anchor
    // position, in keeping with the bottom alignment.
    EXPECT_EQ(tab.getAnchor(), pe::Vec2(1.0f, 0.0f));
    EXPECT_EQ(tab.getAnchorPos(), pe::Vec2(1.0f, 0.0f));
    EXPECT_EQ(tab.getOffset(), pe::Vec2(1.0f, 1.0f)) << "other properties keep their values";

    LabelAttribute button;
    button.setButtonLabelProfile(12.0f, white, 1.0f, black);
    // Besides its four arguments, the button profile raises the offset to 10 and gives the shadow
    // an alpha of 127, so a shadow that is invisible by default now shows.
    EXPECT_EQ(button.getOffset(), pe::Vec2(0.0f, 10.0f));
    EXPECT_EQ(button.getShadowColor(), pe::Color4B(0, 0, 0, 127));

    LabelAttribute message;
    message.setMessageProfile(12.0f, white, 1.0f, black);
    EXPECT_EQ(message.getHAlignment(), pe::TextHAlignment::CENTER);

    LabelAttribute title;
    // The eight colour numbers all differ, so swapping text and stroke colour, or two channels,
    // would make the checks fail.
    title.setTitleProfile(20.0f, pe::Color4B(1, 2, 3, 4), 2.0f, pe::Color4B(5, 6, 7, 8));
    EXPECT_FLOAT_EQ(title.getFontSize(), 20.0f);
    EXPECT_EQ(title.getTextColor(), pe::Color4B(1, 2, 3, 4));
    EXPECT_EQ(title.getStorkeColor(), pe::Color4B(5, 6, 7, 8));
    EXPECT_EQ(title.getFontName(), LocalizeManager::getInstance()->getTitleFont());
    // Unlike the message profile, the title profile does not centre the text; what its name adds
    // is the title font.
    EXPECT_EQ(title.getHAlignment(), pe::TextHAlignment::LEFT);
}

} // namespace
} // namespace pe::test
