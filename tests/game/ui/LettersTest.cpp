/*
 * Builds titles with Letters, which makes one label per visible letter, and compares positions,
 * sizes and animation states with values worked out by hand. Letters_impl::getTextToLetter does
 * the splitting and marks the Thai signs that join the letter before them; the layout then gives
 * those signs no advance of their own. The animation tests put the title on the fixture's layer,
 * start an effect and move time on with step(), so their checks depend on the time stepped so far.
 */
#include "game/ui/Letters.h"
#include "engine/nodes/Label.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/Letters_impl.h"
#include "game/ui/UiTestFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace pe::test {
namespace {

class LettersTest : public UiTest {
protected:
    // The tests index the result by letter, so they count on the children standing in text order.
    // Other child types are passed over.
    static std::vector<pe::Label*> letterLabels(const Letters* letters)
    {
        std::vector<pe::Label*> labels;
        for (pe::Node* child : letters->getChildren())
            if (auto* label = dynamic_cast<pe::Label*>(child))
                labels.push_back(label);
        return labels;
    }
    // The width the label factory gives one letter alone.
    static float widthOf(const std::string& letter, const StageUtils::LabelAttribute& attribute)
    {
        // The area is for placement and does not affect the width. The attribute must be the one
        // the title was made with, because font and stroke decide the width.
        return StageUtils::createLabel(letter, attribute, VisibleRect())->getContentSize().width;
    }
};

TEST_F(LettersTest, LettersAdvanceByHalfTheStrokeTheSpaceAndTheirRatioedWidth)
{
    struct Case {
        float stroke;
        float space;
        float ratio;
    };
    // The cases cover all terms together, no stroke or space at all, and a negative space with a
    // ratio that halves the advances.
    for (const Case& c : {Case{2.0f, 3.0f, 1.0f}, Case{0.0f, 0.0f, 1.0f}, Case{1.0f, -2.0f, 0.5f}}) {
        StageUtils::LabelAttribute attribute;
        attribute.setStorkeWidth(c.stroke);
        Letters* letters = Letters::create("AB", attribute, c.ratio, c.space);
        const std::vector<pe::Label*> labels = letterLabels(letters);
        ASSERT_EQ(labels.size(), 2u);
        const float a = widthOf("A", attribute);
        const float b = widthOf("B", attribute);
        // "AB" with stroke 2, space 3 and widths 10, 12 puts A at 7, B at 22, width 32.
        EXPECT_FLOAT_EQ(labels[0]->getPositionX(), c.stroke + a * 0.5f);
        // The ratio scales the advance past A but not the half width that centres B. With stroke
        // 1, space -2, ratio 0.5 and widths 10 and 12, A sits at 6, B at 1 + 0.5 - 2 + 5 + 6 =
        // 10.5, and the title is 1 - 3 + 11 = 9 wide.
        EXPECT_FLOAT_EQ(labels[1]->getPositionX(), c.stroke + c.stroke * 0.5f + c.space + a * c.ratio + b * 0.5f);
        EXPECT_FLOAT_EQ(letters->getContentSize().width,
                        c.stroke + 2.0f * (c.stroke * 0.5f + c.space) + (a + b) * c.ratio);
        EXPECT_EQ(labels[0]->getAnchorPoint(), pe::Vec2(0.5f, 0.0f));
        EXPECT_FLOAT_EQ(labels[1]->getPositionY(), 0.0f) << "letters sit on the baseline";
        EXPECT_EQ(letters->getAnchorPoint(), pe::Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(letters->getMaxCharSize().width, std::max(a, b));
    }
}

TEST_F(LettersTest, ThaiMarksSitOverTheirConsonantAndDoNotWidenTheTitle)
{
    StageUtils::LabelAttribute attribute;
    // "ที่" (tho thahan, sara ii, mai ek) beside its bare consonant "ท".
    Letters* marked = Letters::create("ที่นี่", attribute, 1.0f, 2.0f);
    Letters* bare = Letters::create("ทน", attribute, 1.0f, 2.0f);
    const std::vector<pe::Label*> marks = letterLabels(marked);
    const std::vector<pe::Label*> plain = letterLabels(bare);
    // Two consonants with two marks each: labels 0 and 3 are the consonants, 1, 2, 4 and 5 the
    // marks.
    ASSERT_EQ(marks.size(), 6u);
    ASSERT_EQ(plain.size(), 2u);
    // Equal widths show that a mark adds neither its own width nor the letter space of 2.
    EXPECT_FLOAT_EQ(marked->getContentSize().width, bare->getContentSize().width);
    for (int mark : {1, 2})
        EXPECT_FLOAT_EQ(marks[mark]->getPositionX(), marks[0]->getPositionX()) << "centred over the first consonant";
    for (int mark : {4, 5})
        EXPECT_FLOAT_EQ(marks[mark]->getPositionX(), marks[3]->getPositionX()) << "centred over the second";
    EXPECT_FLOAT_EQ(marks[3]->getPositionX(), plain[1]->getPositionX());

    const std::vector<LETTER> split = Letters_impl::getTextToLetter("กำลังเล่น");
    std::vector<bool> joins;
    for (const LETTER& letter : split)
        joins.push_back(letter.joinsPrevious);
    // ก ำ ล ั ง เ ล ่ น: sara am advances, mai han-akat and mai ek join.
    EXPECT_EQ(joins, (std::vector<bool>{false, false, false, true, false, false, false, true, false}));
}

TEST_F(LettersTest, UnusualTextsSplitWithoutLosingOrInventingLetters)
{
    // The literal is split in two because a hex escape takes in all hex digits that follow it:
    // "\xFFB" would be read as one escape, not as a byte and the letter B.
    const std::vector<LETTER> invalid = Letters_impl::getTextToLetter("A\xFF"
                                                                      "B");
    ASSERT_EQ(invalid.size(), 3u) << "invalid UTF-8: one letter per byte";
    EXPECT_EQ(invalid[1].text, "\xFF");
    // A character outside the Basic Multilingual Plane is two units that do
    // not convert alone: both letters are empty and skipped.
    const std::vector<LETTER> emoji = Letters_impl::getTextToLetter("A\xF0\x9F\x98\x80");
    ASSERT_EQ(emoji.size(), 3u);
    EXPECT_TRUE(emoji[1].text.empty());
    EXPECT_TRUE(emoji[2].text.empty());
    // Splitting gives three letters, but the two empty ones get no label, so a label's index can
    // differ from its letter's index.
    Letters* shown = Letters::create("A\xF0\x9F\x98\x80", StageUtils::LabelAttribute(), 1.0f, 0.0f);
    EXPECT_EQ(letterLabels(shown).size(), 1u);

    Letters* empty = Letters::create("", StageUtils::LabelAttribute(), 1.0f, 5.0f);
    // The letter space of 5 does not count, since there is no letter to advance past. What remains
    // is the default stroke of 1.
    EXPECT_EQ(empty->getContentSize(), pe::Size(1.0f, 0.0f)) << "an empty text is the stroke wide";
    EXPECT_NE(Letters::create(), nullptr);
    EXPECT_FLOAT_EQ(Letters::create()->getLetterWidthRatio(), 1.0f);
}

TEST_F(LettersTest, ChangingTheSpaceMovesEachLetterByItsAdvancesAndMarksWithTheirLetter)
{
    Letters* letters = Letters::create("ทีAB", StageUtils::LabelAttribute(), 1.0f, 0.0f);
    const std::vector<pe::Label*> labels = letterLabels(letters);
    ASSERT_EQ(labels.size(), 4u);
    std::vector<float> before;
    for (const pe::Label* label : labels)
        before.push_back(label->getPositionX());
    const float width = letters->getContentSize().width;
    letters->setLetterSpace(4.0f);
    // A mark takes its consonant's place and adds no space. A has one advancing letter before it
    // and moves by 4, B has two and moves by 8.
    const float expectedShift[] = {0.0f, 0.0f, 4.0f, 8.0f};
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_FLOAT_EQ(labels[i]->getPositionX(), before[i] + expectedShift[i]) << i;
    // The space is added after the last letter as well: three advancing letters times 4 make 12.
    EXPECT_FLOAT_EQ(letters->getContentSize().width, width + 12.0f);
}

TEST_F(LettersTest, GlitterFlashesLetterKAfterDurationOverBytesPlusAStagger)
{
    Letters* letters = Letters::create("ABCDEFGHIJ", StageUtils::LabelAttribute(), 1.0f, 0.0f);
    layer->addChild(letters);
    letters->glitter(1.0f, pe::Color3B(255, 0, 0), 0.0f);
    const std::vector<pe::Label*> labels = letterLabels(letters);
    // Fetches the flash copy as the first child of letter k. It works only while that copy exists,
    // because at(0) has nothing to return once the copy has removed itself.
    auto flash = [&](int k) { return static_cast<pe::Label*>(labels[k]->getChildren().at(0)); };
    EXPECT_FALSE(flash(0)->getStyle().hasOutline()) << "the flash copy has no outline";
    step(0.1f);
    EXPECT_EQ(flash(0)->getColor(), pe::Color3B(255, 255, 255)) << "10 bytes, 1 s: the first flash starts at 0.1 s";
    step(0.05f);
    EXPECT_EQ(flash(0)->getColor(), pe::Color3B(255, 0, 0));
    EXPECT_EQ(flash(1)->getColor(), pe::Color3B(255, 255, 255)) << "the next one 0.05 s later";
    // The time is now 0.75 s. The last of the ten flashes starts at 0.1 + 9 * 0.05 = 0.55 s, which
    // leaves it 0.2 s to finish.
    step(0.6f);
    for (const pe::Label* label : labels)
        EXPECT_EQ(label->getChildrenCount(), 0u) << "every flash copy removes itself";
}

TEST_F(LettersTest, AnimationsEndWithTheLettersHomeAndFacingForward)
{
    Letters* letters = Letters::create("Go!", StageUtils::LabelAttribute(), 1.0f, 1.0f);
    layer->addChild(letters);
    // The home positions must be taken before the first effect starts, because moveBackOut
    // displaces the labels at once.
    std::vector<pe::Vec2> home;
    for (const pe::Label* label : letterLabels(letters))
        home.push_back(label->getPosition());
    letters->moveBackOut(0.5f, {0.0f, 80.0f}, 0.1f);
    // No time has been stepped yet: the call itself puts the letter 80 above its home and turns it
    // to face away.
    EXPECT_EQ(letterLabels(letters)[0]->getPosition(), home[0] + pe::Vec2(0.0f, 80.0f));
    EXPECT_EQ(letterLabels(letters)[0]->getRotation3D(), pe::Vec3(0.0f, -180.0f, 0.0f));
    step(1.5f);
    for (std::size_t i = 0; i < home.size(); ++i) {
        EXPECT_EQ(letterLabels(letters)[i]->getPosition(), home[i]);
        EXPECT_NEAR(letterLabels(letters)[i]->getRotation3D().y, 0.0f, 1e-3f);
    }
    letters->scaleAndFaceIn(0.3f, 0.5f);
    EXPECT_EQ(letterLabels(letters)[2]->getOpacity(), 0);
    step(0.6f);
    EXPECT_FLOAT_EQ(letters->getScale(), 1.0f);
    EXPECT_EQ(letterLabels(letters)[2]->getOpacity(), 255);
    letters->flip(0.4f, 0.0f);
    step(0.6f);
    // The angle is left at 360 and not wrapped back to 0, so code that reads it after a flip must
    // expect the full turn.
    EXPECT_NEAR(letterLabels(letters)[2]->getRotation3D().y, 360.0f, 1e-3f) << "one full turn each";
}

} // namespace
} // namespace pe::test
