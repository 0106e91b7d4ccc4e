/*
 * Assembles a one-button message box from theme entries and shows it over a node. The checks and
 * the button come first, so a failure returns before anything is shown; then the text, the
 * content, the dim colour and the position are set, and doModal comes last.
 */
#include "game/ui/Telling.h"

#include "engine/base/Log.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/TitleLook.h"

namespace DialogBox {

namespace {

constexpr const char* kSection = "DialogBox";
constexpr const char* kFrameSection = "DialogBox:Frame";
constexpr const char* kFrameKey = "General";
constexpr const char* kOkKey = "YesButton";
constexpr const char* kDimKey = "DimColor";
const pe::Size kTextBoxMinimum(280.0f, 0.0f);
const pe::Size kButtonSpacing(30.0f, 0.0f);
const pe::Vec2 kRestOffset(0.0f, 160.0f); // points above the bottom edge

} // namespace

BasicDialogBox* Telling(int tag, ModalLayerDelegate* delegate, pe::Node* node, const std::string& title,
                        const std::string& message, const char* titleLook)
{
    if (!node)
        return nullptr;
    // With kInvalidTag this check is skipped, so several untagged messages can be up together.
    // Otherwise any child of the node with this tag, dialog or not, blocks the message.
    if (tag != pe::Node::kInvalidTag && node->getChildByTag(tag))
        return nullptr;
    ThemeManager* themes = ThemeManager::getInstance();
    BasicDialogBox* dialog = BasicDialogBox::create(tag, delegate, themes->getString(kFrameSection, kFrameKey));
    if (!dialog)
        return nullptr;
    // The theme entry decides whether there is a button at all; without one the player would have
    // nothing to tap, so the message is given up.
    ButtonControl* ok = StageUtils::createButtonFromDict(themes->getDict(kSection, kOkKey));
    if (!ok) {
        pe::log("Error: the message cannot be shown: \"%s\" \"%s\" builds no button", kSection, kOkKey);
        return nullptr;
    }
    const TitleLook look = TitleLook::fromTheme(titleLook);
    StageUtils::LabelAttribute titleAttribute;
    titleAttribute.setTitleProfile(StageUtils::LabelAttribute::kTitleFontSize, look.text,
                                   StageUtils::LabelAttribute::kTitleStorkeWidth, look.stroke);
    StageUtils::LabelAttribute messageAttribute;
    // Only the title's colours follow the theme; the message stays white with a black outline.
    messageAttribute.setMessageProfile(StageUtils::LabelAttribute::kMessageFontSize, pe::Color4B(255, 255, 255, 255),
                                       StageUtils::LabelAttribute::kMessageStorkeWidth, pe::Color4B(0, 0, 0, 255));
    pe::Node* text = BasicDialogBox::nodeTextBox(title, message, titleAttribute, messageAttribute, kTextBoxMinimum);
    dialog->setMenuBoxContent({ok}, kButtonSpacing, text);
    dialog->setDefaultSelectedItemIndex(0);
    // A theme without this entry leaves the dialog's own dim setting in place, as getColor is then
    // not asked.
    if (const std::string dim = themes->getValue(kSection, kDimKey); !dim.empty())
        dialog->setDimOpacity(themes->getColor(kSection, kDimKey));
    // Where the questions of the main menu rest.
    dialog->setDialogPositionWithAnchor({0.5f, 0.0f}, kRestOffset);
    dialog->doModal(node);
    return dialog;
}

} // namespace DialogBox
