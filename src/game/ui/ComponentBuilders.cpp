/*
 * Builds buttons, folding menus and toggle buttons from dictionaries. Each builder rejects a value
 * of the wrong kind, makes the control from its faces or items, and applies the placement keys
 * once the control exists. The two composite builders make their inner buttons through the
 * single-button builder, so an element that fails is dropped without failing the whole.
 */
#include "game/ui/ComponentBuilders.h"

#include "engine/base/Log.h"
#include "game/data/StageUtils.h"
#include "game/services/LocalizeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/NodeDescriptions.h"
#include "game/ui/ToggleButton.h"

#include <string>
#include <vector>

namespace StageUtils {

namespace {

// An empty or absent text is returned as it is, without asking the localisation manager.
std::string localized(const pe::Value& dictionary, const char* key)
{
    const std::string& text = dictionary[key].asText();
    return text.empty() ? text : LocalizeManager::getInstance()->getLocalizedString(text, text);
}

// Buttons of an array of button descriptions, in order; elements that build
// nothing are left out (each has said why).
std::vector<ButtonControl*> buttonsOf(const pe::Value& array)
{
    std::vector<ButtonControl*> buttons;
    for (const pe::Value& description : array.asArray())
        if (ButtonControl* button = createButtonFromDict(description))
            buttons.push_back(button);
    return buttons;
}

} // namespace

ButtonControl* createButtonFromDict(const pe::Value& dictionary, pe::Node* reference)
{
    if (!dictionary.isDictionary()) {
        pe::log("Error: a button description is not a dictionary");
        return nullptr;
    }
    // Faces that cannot be made have been logged by the face builder.
    ButtonControl* button = ButtonControl::create(dictionary, SenderCallback());
    if (!button)
        return nullptr;
    setNodeFromDict(button, dictionary, reference);
    return button;
}

FoldingMenu* createFoldingMenu(const pe::Value& dictionary, pe::Node* reference)
{
    if (!dictionary.isDictionary()) {
        pe::log("Error: a folding menu description is not a dictionary");
        return nullptr;
    }
    // Faces that cannot be made have been logged by the face builder.
    const std::vector<pe::Node*> faces = ButtonControl::createNodes(dictionary);
    // The first two faces are indexed below without another check. A third, disabled face is not
    // used by the menu.
    if (faces.size() < 2)
        return nullptr;
    FoldingMenu* menu = FoldingMenu::create(faces[0], faces[1], nullptr, SenderCallback());
    if (!menu)
        return nullptr;
    menu->setTitle(localized(dictionary, "Title"));
    // Only the height of the padding is replaced and the width is kept: a gap of "12" changes a
    // padding of (w, h) to (w, 12). An empty text leaves the menu's own padding.
    if (const std::string& gap = dictionary["ItemGap"].asText(); !gap.empty())
        menu->setPadSize(pe::Size(menu->getPadSize().width, floatFromString(gap)));
    menu->addItems(buttonsOf(dictionary["Items"]));
    setNodeFromDict(menu, dictionary, reference);
    return menu;
}

ToggleButton* createToggleButtonFromDict(const pe::Value& dictionary, pe::Node* reference)
{
    if (!dictionary.isDictionary()) {
        pe::log("Error: a toggle button description is not a dictionary");
        return nullptr;
    }
    const std::vector<ButtonControl*> items = buttonsOf(dictionary["items"]);
    // Tested after building, so an array whose elements all fail is refused like an empty one.
    if (items.empty()) {
        pe::log("Error: toggle button \"%s\" has no \"items\" that build", dictionary["Name"].asText().c_str());
        return nullptr;
    }
    ToggleButton* toggle = ToggleButton::create(SenderCallback(), items, localized(dictionary, "Title"));
    if (!toggle)
        return nullptr;
    setNodeFromDict(toggle, dictionary, reference);
    // The list is known to hold an item here. Index 0 is the first item that was built, which is
    // the second description if the first one failed.
    toggle->setSelectedIndex(0);
    return toggle;
}

} // namespace StageUtils
