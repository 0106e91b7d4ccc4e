#include "game/menus/TutorialDialog.h"

#include "game/menus/NarratorDialog.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/VisibleRect.h"

namespace DialogBox {

namespace {

// The narrator dialogs take the theme's general frame, like every other
// dialog of the game, so that their text stands on an even ground.
void useGeneralFrame(NarratorDialog* dialog)
{
    dialog->setDialogSpriteFrameName(ThemeManager::getInstance()->getString("DialogBox:Frame", "General"));
}

// The theme's tap-to-continue line, translated (the key shows when it is not).
std::string continueText()
{
    const std::string key = ThemeManager::getInstance()->getString("DialogBox", "TabContinueText");
    return LocalizeManager::getInstance()->getLocalizedString(key, key);
}

} // namespace

NarratorDialog* TutorialDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent, const std::string& title,
                               const std::vector<TutorialPage>& pages)
{
    NarratorDialog* dialog = NarratorDialog::create(tag, delegate);
    if (!dialog)
        return nullptr;
    useGeneralFrame(dialog);
    ThemeManager* theme = ThemeManager::getInstance();
    if (ButtonControl* close = StageUtils::createButtonFromDict(theme->getDict("DialogBox", "NoButton")))
        dialog->setCloseButton(close);
    std::vector<std::string> texts;
    std::vector<std::string> pictures;
    for (const TutorialPage& page : pages) {
        texts.push_back(page.text);
        pictures.push_back(page.picture);
    }
    // The frame adds its pitch around the content and is kept to the visible
    // area: content of the visible size less the pitch fills the screen and
    // keeps the title and the tap-to-continue line inside the frame.
    const VisibleRect screen = VisibleRect::screen();
    const pe::Size pitch = dialog->getPitchSize();
    dialog->setNarratorBox(title, texts, {screen.width - pitch.width, screen.height - pitch.height}, pictures);
    dialog->setTabContinue(continueText());
    dialog->setDialogPositionWithAnchor({0.5f, 0.5f}, {0.0f, 0.0f});
    dialog->doModal(parent);
    return dialog;
}

NarratorDialog* MessageDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent, const std::string& title,
                              const std::string& message)
{
    NarratorDialog* dialog = NarratorDialog::create(tag, delegate);
    if (!dialog)
        return nullptr;
    useGeneralFrame(dialog);
    dialog->setNarratorBox(title, {message}, {280.0f, 120.0f});
    dialog->setTabContinue(continueText());
    dialog->setDialogPositionWithAnchor({0.5f, 0.5f}, {0.0f, 0.0f});
    dialog->doModal(parent);
    return dialog;
}

} // namespace DialogBox
