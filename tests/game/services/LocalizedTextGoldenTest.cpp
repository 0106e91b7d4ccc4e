// The shipped texts in every language, drawn as the game draws them (the
// label factory, the language's fonts through fontconfig): a title, a button
// caption and a two-line dialog text, compared with tests/golden/text_*.png.
// Japanese has no spaces and must wrap between characters; Thai must never
// break inside a cluster.
//
// Regenerate after an intended change, look at the pictures, commit them:
//   PELMORA_UPDATE_GOLDEN=1 build-test/tests/pelmora_game_tests --gtest_filter='LocalizedTextGoldenTest.*'
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/FontResolver.h"
#include "engine/scene/Director.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/services/ServicesTestEnvironment.h"
#include "game/ui/LabelFactory.h"
#include "support/GoldenImage.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr float kScale = 2.0f;
const pe::Size kDesign(240, 150);
const pe::Color4B kWhite(255, 255, 255, 255);
const pe::Color4B kBlack(0, 0, 0, 255);

struct Language {
    LANG_INFO_TYPE id;
    const char* suffix;
    // A piece of the font file fontconfig must choose for the language.
    const char* fontFile;
};

const Language kLanguages[] = {{0, "en", "DejaVuSans"}, {1, "th", "Loma"}, {2, "es", "DejaVuSans"}, {3, "ja", "ipag"}};

class LocalizedTextGoldenTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override { pe::Director::getInstance()->setContentScaleFactor(kScale); }
    void TearDown() override
    {
        pe::Director::getInstance()->setContentScaleFactor(1.0f);
        pe::rendertest::endFrame();
    }

    ServicesTestEnvironment m_env{PELMORA_BINARY_DIR "/assets"};
};

TEST_P(LocalizedTextGoldenTest, TitleButtonAndDialogText)
{
    const Language& language = GetParam();
    LocalizeManager_impl* manager = LocalizeManager_impl::create(nullptr);
    manager->setup();
    pe::RefPtr<LocalizeManager_impl> localize = pe::RefPtr<LocalizeManager_impl>::adopt(manager);
    ASSERT_EQ(localize->setCurrentLanguge(language.id).suffix, language.suffix);

    const std::string title = localize->getLocalizedString("LANGUAGE", "LANGUAGE");
    const std::string caption = localize->getLocalizedString("RESTART", "RESTART");
    const std::string message = localize->getLocalizedString("RESET_CONFIRM", "RESET_CONFIRM");
    for (const std::string* text : {&title, &caption, &message}) {
        EXPECT_NE(*text, "LANGUAGE");
        EXPECT_NE(*text, "RESTART");
        EXPECT_NE(*text, "RESET_CONFIRM");
        // The language's own font, not a stand-in found for missing glyphs.
        const auto resolved = pe::FontResolver::getInstance().resolve(localize->getMessageFont(), *text);
        std::error_code ignored;
        // Distributions install some fonts behind links ("fonts-japanese-gothic.ttf").
        const std::string file = std::filesystem::canonical(resolved.file, ignored).string();
        EXPECT_NE(file.find(language.fontFile), std::string::npos) << file;
        EXPECT_FALSE(resolved.fellBack) << resolved.file;
    }

    pe::LayerColor* panel = pe::LayerColor::create(pe::Color4B(18, 70, 72, 255), kDesign.width, kDesign.height);
    pe::Label* titleLabel =
        StageUtils::createLabel(title, localize->getTitleFont(), 20, kWhite, 2, kBlack, pe::Size(0, 0),
                                pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
    ASSERT_NE(titleLabel, nullptr);
    titleLabel->setPosition(kDesign.width / 2, 128);
    panel->addChild(titleLabel);

    pe::LayerColor* button = pe::LayerColor::create(pe::Color4B(232, 160, 40, 255), 120, 28);
    button->setPosition(kDesign.width / 2 - 60, 84);
    panel->addChild(button);
    pe::Label* captionLabel =
        StageUtils::createLabel(caption, localize->getMessageFont(), 12, kWhite, 1, kBlack, pe::Size(0, 0),
                                pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
    ASSERT_NE(captionLabel, nullptr);
    captionLabel->setPosition(kDesign.width / 2, 98);
    panel->addChild(captionLabel);

    // The dialog's text box: the text wraps to fit, two lines in every language.
    pe::Label* messageLabel =
        StageUtils::createLabel(message, localize->getMessageFont(), 12, kWhite, 1, kBlack, pe::Size(200, 44),
                                pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
    ASSERT_NE(messageLabel, nullptr);
    messageLabel->setPosition(kDesign.width / 2, 40);
    panel->addChild(messageLabel);

    const pe::Image picture = pe::rendertest::renderNode(panel, kDesign, kScale, kBlack);
    EXPECT_TRUE(pe::golden::matchesGolden(picture, std::string("text_") + language.suffix));
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedTextGoldenTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.suffix); });

} // namespace
