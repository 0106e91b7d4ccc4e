/*
 * Maps the names given to --scene to functions that build those scenes. find and listText both
 * read the one static table, so a new row can be opened and is listed at once.
 */
#include "game/app/SceneRegistry.h"

#include <algorithm>

#include "game/menus/MainMenu.h"
#include "game/menus/PackMenu.h"
#include "game/menus/ThemeSelectScene.h"

namespace {

// The table takes functions without arguments, so the wrappers fix the menus' arguments.
pe::Scene* createMainMenu()
{
    return MainMenu::createScene(false);
}

pe::Scene* createPackMenu()
{
    return PackMenu::createScene(true);
}

} // namespace

const std::vector<SceneRegistry::Entry>& SceneRegistry::entries()
{
    static const std::vector<Entry> table = {
        {"menu", "the main menu", &createMainMenu},
        {"packs", "the pack menu and its carousel", &createPackMenu},
        {"themes", "the theme select", &ThemeSelectScene::create},
    };
    return table;
}

const SceneRegistry::Entry* SceneRegistry::find(const std::string& name)
{
    for (const Entry& entry : entries())
        if (name == entry.name)
            return &entry;
    return nullptr;
}

std::string SceneRegistry::listText()
{
    std::string text = "scenes for --scene:\n";
    for (const Entry& entry : entries()) {
        std::string name = entry.name;
        // Pads to 12 characters, so "menu" gets 8 spaces; a longer name still gets one.
        name.resize(std::max<std::size_t>(name.size() + 1, 12), ' ');
        text += "  " + name + entry.description + "\n";
    }
    return text;
}
