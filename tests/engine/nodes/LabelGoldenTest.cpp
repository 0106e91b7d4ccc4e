#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"
#include "support/GoldenImage.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

// Regenerate the references after an intended change of the picture:
//   PELMORA_UPDATE_GOLDEN=1 build-test/tests/pelmora_engine_tests --gtest_filter='LabelGoldenTest.*'
// and look at tests/golden/label_*.png before committing them.

namespace pe {
namespace {

constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kScale = 2.0f;
const Size kDesign(200, 70);

class LabelGoldenTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->setContentScaleFactor(kScale); }
    void TearDown() override
    {
        Director::getInstance()->setContentScaleFactor(1.0f);
        rendertest::endFrame();
    }

    // The label centred on a blue panel of the design size.
    Image render(Label* label)
    {
        LayerColor* panel = LayerColor::create(Color4B(40, 90, 160, 255), kDesign.width, kDesign.height);
        label->setPosition(kDesign.width / 2, kDesign.height / 2);
        panel->addChild(label);
        return rendertest::renderNode(panel, kDesign, kScale, Color4B(0, 0, 0, 255));
    }
};

TEST_F(LabelGoldenTest, LatinWithOutlineAndShadow)
{
    Label* label = Label::createWithTTF("Level 42!", kBoldFont, 26);
    label->setTextColor(Color4B(255, 220, 60, 255));
    label->enableOutline(Color4B(120, 20, 20, 255), 2);
    label->enableShadow(Color4B(0, 0, 0, 160), Size(2, -2), 2);
    EXPECT_TRUE(golden::matchesGolden(render(label), "label_latin_outline_shadow"));
}

TEST_F(LabelGoldenTest, ThaiWithOutlineAndShadow)
{
    // The game's default system font is not installed: a Thai font stands in.
    Label* label = Label::createWithSystemFont("ด่านที่ ๔๒ สำเร็จ", "Tahoma", 24);
    label->enableOutline(Color4B(0, 0, 0, 255), 1);
    label->enableShadow(Color4B(0, 0, 0, 127), Size(1, -0.5f), 1);
    EXPECT_TRUE(golden::matchesGolden(render(label), "label_thai_outline_shadow"));
}

TEST_F(LabelGoldenTest, WrappedAndCentredInAFixedBox)
{
    Label* label = Label::createWithTTF("Drag a coin onto an empty cell", kBoldFont, 12, Size(110, 60),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->enableOutline(Color4B(0, 0, 0, 255), 1);
    EXPECT_TRUE(golden::matchesGolden(render(label), "label_wrapped_centred"));
}

} // namespace
} // namespace pe
