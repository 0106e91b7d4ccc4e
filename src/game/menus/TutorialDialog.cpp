#include "game/menus/TutorialDialog.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "game/board/BoardDiagram.h"
#include "game/data/DataLevel.h"
#include "game/data/StageUtils.h"
#include "game/menus/NarratorDialog.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/VisibleRect.h"

#include <algorithm>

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

// Points between two buttons of a page's row.
constexpr float kButtonGap = 24.0f;

pe::Node* boardPicture(const pe::Value& board, const pe::Value& dragTo)
{
    DataLevel::TextFaults faults;
    BoardDiagram* diagram = BoardDiagram::create(DataLevel::levelDataFromDict(board, &faults));
    if (!diagram)
        return nullptr;
    if (faults.count > 0)
        pe::log("Tutorial: a page's board has %zu faults, the first: %s", faults.count, faults.first.c_str());
    if (dragTo.isString() && !diagram->showDrag(0, StageUtils::vec2FromString(dragTo.asText())))
        pe::log("Tutorial: a page's first coin cannot be dragged to %s", dragTo.asText().c_str());
    return diagram;
}

// The play scene's buttons of those names, in a row, as they look at rest.
pe::Node* buttonsPicture(const pe::Value& names)
{
    pe::Node* row = pe::Node::create();
    row->setCascadeOpacityEnabled(true);
    float x = 0.0f;
    float height = 0.0f;
    for (const pe::Value& name : names.asArray()) {
        // A toggle (the hint button) shows its first item.
        const pe::Value button = ThemeManager::getInstance()->getDict("Game:Buttons", name.asText());
        const pe::Value& items = button["items"];
        const pe::Value& shown = items.isArray() && !items.asArray().empty() ? items.asArray().front() : button;
        pe::Sprite* face = pe::Sprite::createWithSpriteFrameName(shown["Normal"].asText());
        if (!face)
            continue;
        if (x > 0.0f)
            x += kButtonGap;
        face->setAnchorPoint({0.0f, 0.0f});
        face->setPosition(x, 0.0f);
        row->addChild(face);
        x += face->getContentSize().width;
        height = std::max(height, face->getContentSize().height);
    }
    if (x <= 0.0f)
        return nullptr;
    row->setContentSize({x, height});
    return row;
}

NarratorDialog::PictureMaker pictureMaker(const pe::Value& look)
{
    if (!look.isDictionary())
        return nullptr;
    if (look["Board"].isDictionary())
        return [board = look["Board"], dragTo = look["DragTo"]] { return boardPicture(board, dragTo); };
    if (look["Buttons"].isArray())
        return [names = look["Buttons"]] { return buttonsPicture(names); };
    return nullptr;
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
    std::vector<NarratorDialog::PictureMaker> pictures;
    for (const TutorialPage& page : pages) {
        texts.push_back(page.text);
        pictures.push_back(pictureMaker(page.look));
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
