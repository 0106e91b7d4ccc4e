/*
 * Builds a yes/no question from the current theme and shows it as a modal dialog on a given node.
 * The main overload refuses a duplicate, creates the frame and both buttons, styles the text,
 * fills the dialog and finally calls doModal; the other takes its title colours from a named look
 * in the theme and passes everything on. Both return null when no question is shown, so a caller
 * must check the result before using it.
 */
#include "game/ui/Asking.h"

#include "engine/base/Log.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/TitleLook.h"

#include <utility>
#include <vector>

namespace DialogBox {

namespace {

constexpr const char* kSection = "DialogBox";
constexpr const char* kFrameSection = "DialogBox:Frame";
constexpr const char* kFrameKey = "General";
constexpr const char* kYesKey = "YesButton";
constexpr const char* kNoKey = "NoButton";
constexpr const char* kDimKey = "DimColor";
// This is the place of the "no" button in the {yes, no} list given to setMenuBoxContent; the two
// must change together.
constexpr int kAnswerNo = 1;
const pe::Size kTextBoxMinimum(280.0f, 0.0f);
const pe::Size kButtonSpacing(30.0f, 0.0f);

ButtonControl* themeButton(const char* key)
{
    ButtonControl* button = StageUtils::createButtonFromDict(ThemeManager::getInstance()->getDict(kSection, key));
    if (!button)
        pe::log("Error: the yes/no question cannot be asked: \"%s\" \"%s\" builds no button", kSection, key);
    return button;
}

} // namespace

BasicDialogBox* Asking(int tag, ModalLayerDelegate* delegate, pe::Node* node, SenderCallback callback,
                       const std::string& title, const std::string& message, const pe::Vec2& anchor,
                       const pe::Vec2& offset, const pe::Color4B& titleColor, const pe::Color4B& titleStrokeColor)
{
    if (!node)
        return nullptr;
    // The same question is up already: nothing is built.
    if (tag != pe::Node::kInvalidTag && node->getChildByTag(tag))
        return nullptr;
    ThemeManager* themes = ThemeManager::getInstance();
    BasicDialogBox* dialog = BasicDialogBox::create(tag, delegate, themes->getString(kFrameSection, kFrameKey));
    if (!dialog)
        return nullptr;
    // Both buttons are built before either is checked, so the log names each one the theme lacks.
    ButtonControl* yes = themeButton(kYesKey);
    ButtonControl* no = themeButton(kNoKey);
    if (!yes || !no)
        return nullptr;

    StageUtils::LabelAttribute titleAttribute;
    titleAttribute.setTitleProfile(StageUtils::LabelAttribute::kTitleFontSize, pe::Color4B(255, 255, 255, 255),
                                   StageUtils::LabelAttribute::kTitleStorkeWidth, pe::Color4B(0, 0, 0, 255));
    // The profile above also sets colours, white with a black stroke, so the caller's colours must
    // be set after it. The message keeps its profile colours.
    titleAttribute.setTextColor(titleColor);
    titleAttribute.setStorkeColor(titleStrokeColor);
    StageUtils::LabelAttribute messageAttribute;
    messageAttribute.setMessageProfile(StageUtils::LabelAttribute::kMessageFontSize, pe::Color4B(255, 255, 255, 255),
                                       StageUtils::LabelAttribute::kMessageStorkeWidth, pe::Color4B(0, 0, 0, 255));
    pe::Node* text = BasicDialogBox::nodeTextBox(title, message, titleAttribute, messageAttribute, kTextBoxMinimum);
    dialog->setMenuBoxContent({yes, no}, kButtonSpacing, text);
    // "No" starts out selected, so confirming without moving the selection does not answer yes.
    dialog->setDefaultSelectedItemIndex(kAnswerNo);
    dialog->setCallback(std::move(callback));
    // The text is tested first because getColor gives transparent black for an absent key, which
    // could not be told from a colour the theme chose. Without the key the dialog's own dimming
    // stands.
    if (const std::string dim = themes->getValue(kSection, kDimKey); !dim.empty())
        dialog->setDimOpacity(themes->getColor(kSection, kDimKey));
    dialog->setDialogPositionWithAnchor(anchor, offset);
    // The dialog is shown last, once its content, callback and position are set.
    dialog->doModal(node);
    return dialog;
}

BasicDialogBox* Asking(int tag, ModalLayerDelegate* delegate, pe::Node* node, SenderCallback callback,
                       const std::string& title, const std::string& message, const pe::Vec2& anchor,
                       const pe::Vec2& offset, const char* titleLook)
{
    // The look is read from the theme on each call, so a question asked after a theme change uses
    // the new colours.
    const TitleLook look = TitleLook::fromTheme(titleLook);
    return Asking(tag, delegate, node, std::move(callback), title, message, anchor, offset, look.text, look.stroke);
}

} // namespace DialogBox
