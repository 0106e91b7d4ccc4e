// Dialog titles in the theme's colours, and the white-on-black title profile where a theme gives none.
#include "game/ui/TitleLook.h"

#include "UiTestFixture.h"
#include "engine/nodes/Label.h"
#include "game/ui/Asking.h"
#include "game/ui/BasicDialogBox.h"

using pe::test::UiTest;

namespace {

const pe::Color4B kWhite{255, 255, 255, 255};
const pe::Color4B kBlack{0, 0, 0, 255};

class TitleLookTest : public UiTest {};

pe::Label* findText(pe::Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<pe::Label*>(node); label && label->getString() == text)
        return label;
    for (pe::Node* child : node->getChildren())
        if (pe::Label* found = findText(child, text))
            return found;
    return nullptr;
}

TEST_F(TitleLookTest, ColoursComeFromTheThemeAndFallBackToTheTitleProfile)
{
    struct Case {
        const char* look;
        pe::Color4B text;
        pe::Color4B stroke;
    };
    // The fixture theme gives both colours of the warning look, only the
    // text colour of the plain one, and no "Other" look at all.
    for (const Case& c :
         {Case{DialogBox::TitleLook::kWarning, {255, 107, 107, 255}, {32, 32, 32, 255}},
          Case{DialogBox::TitleLook::kPlain, {255, 211, 107, 255}, kBlack}, Case{"Other", kWhite, kBlack}}) {
        const DialogBox::TitleLook look = DialogBox::TitleLook::fromTheme(c.look);
        EXPECT_EQ(look.text, c.text) << c.look;
        EXPECT_EQ(look.stroke, c.stroke) << c.look;
    }
}

TEST_F(TitleLookTest, AQuestionAskedWithALookShowsItsTitleInThatLook)
{
    DialogBox::BasicDialogBox* dialog = DialogBox::Asking(
        514, nullptr, layer, [](pe::Node*) {}, "Reset?", "Start the level again", {0.5f, 0.5f}, {0.0f, 0.0f},
        DialogBox::TitleLook::kWarning);
    ASSERT_NE(dialog, nullptr);
    pe::Label* title = findText(dialog, "Reset?");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTextColor(), (pe::Color4B{255, 107, 107, 255}));
}

} // namespace
