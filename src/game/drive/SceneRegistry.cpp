/*
 * Holds one static table that ties a scene name to a factory, an optional exercise hook and a
 * back-key flag. Lookup by name, the help text and the audit's visits read the same table, so one
 * row makes a screen known to all three, and the row order is also the order of the list and of
 * the visits. The hooks defined here expect their screen's layer to be the first child of the
 * scene, and do nothing when it is of another type.
 */
#include "game/drive/SceneRegistry.h"

#include "engine/scene/Scene.h"
#include "game/drive/BoardScene.h"
#include "game/drive/Gallery.h"
#include "game/drive/GameAutoplay.h"
#include "game/drive/PlaySceneAudit.h"
#include "game/editor/EditorScene.h"
#include "game/game/Game.h"
#include "game/menus/DailyMenu.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PackMenu.h"
#include "game/menus/PuzzleItem.h"
#include "game/menus/ThemeSelectScene.h"
#include "game/ui/FoldingMenu_impl.h"

#include <algorithm>

namespace {

pe::Scene* createMainMenu()
{
    return MainMenu::createScene(false);
}

// The table's plain function pointers take no argument, so each gallery number from 0 to 3 needs a
// wrapper of its own.
pe::Scene* createGallery()
{
    return Gallery::createScene(0);
}

pe::Scene* createGalleryButtons()
{
    return Gallery::createScene(1);
}

pe::Scene* createGalleryQuestion()
{
    return Gallery::createScene(2);
}

pe::Scene* createGalleryCorner()
{
    return Gallery::createScene(3);
}

// Opens the option menu and every dialog of the main menu at once: the
// level select, the language dialog, the tutorial and the exit question.
void exerciseMainMenu(pe::Scene* scene)
{
    MainMenu_Impl* menu =
        scene && scene->getChildrenCount() > 0 ? dynamic_cast<MainMenu_Impl*>(scene->getChildren().front()) : nullptr;
    if (!menu)
        return;
    // If the menu node or the option menu is not found by its tag, only the folding is skipped;
    // the dialogs below are still opened.
    if (pe::Node* menuNode = menu->getChildByTag(MainMenu_Impl::kMenuNodeTag))
        if (auto* options = dynamic_cast<FoldingMenu_impl*>(menuNode->getChildByTag(MainMenu_Impl::kOptionMenuTag)))
            options->folding();
    DialogBox::LevelSelectDialog(MainMenu_Impl::kLevelSelectTag, menu, menu, getLevelItems());
    menu->languageDlg();
    menu->testTutorial();
    menu->askForExit();
}

// Null for a null scene, an empty one, or one whose first child is not a Gallery.
Gallery* galleryOf(pe::Scene* scene)
{
    return scene && scene->getChildrenCount() > 0 ? dynamic_cast<Gallery*>(scene->getChildren().front()) : nullptr;
}

// Both answers of the gallery's question, and every choice of its corner menu.
void exerciseGalleryQuestion(pe::Scene* scene)
{
    if (Gallery* gallery = galleryOf(scene)) {
        gallery->showAnswer(0);
        gallery->showAnswer(1);
    }
}

void exerciseGalleryCorner(pe::Scene* scene)
{
    // Choices count from 1, unlike the answers 0 and 1 above.
    if (Gallery* gallery = galleryOf(scene))
        for (int choice = 1; choice <= 3; ++choice)
            gallery->showChoice(choice);
}

pe::Scene* createPackMenu()
{
    return PackMenu::createScene(true);
}

} // namespace

const std::vector<SceneRegistry::Entry>& SceneRegistry::entries()
{
    // Rows that stop after the factory take the defaults of Entry: no hook, and a back key that
    // must leave the screen.
    static const std::vector<Entry> table = {
        {"menu", "the main menu", &createMainMenu, &exerciseMainMenu, true},
        {"packs", "the pack menu and its carousel", &createPackMenu},
        {"daily", "the daily puzzles: today's and the six days before, the streak", &DailyMenu::createScene},
        {"themes", "the theme select", &ThemeSelectScene::create},
        {"editor", "the level editor with its live proof", &EditorScene::createScene},
        {"gallery", "the toolkit gallery: labels and per-letter titles", &createGallery},
        {"gallery-buttons", "the toolkit gallery: buttons, toggle, folding menu, line layout", &createGalleryButtons},
        {"gallery-question", "the toolkit gallery: a yes/no question over a dimmed screen", &createGalleryQuestion,
         &exerciseGalleryQuestion},
        {"gallery-corner", "the toolkit gallery: the corner menu", &createGalleryCorner, &exerciseGalleryCorner},
        {"board", "the board of --level N (the last played level without it)", &BoardScene::createFromOptions},
        {"game", "the play scene of --level N (the last played level without it)",
         &GameAutoplay::createSceneFromOptions, &PlaySceneAudit::exercise, true},
    };
    return table;
}

const SceneRegistry::Entry* SceneRegistry::find(const std::string& name)
{
    // Compares the text, not the pointers. The returned address stays valid because the table is
    // static and constant.
    for (const Entry& entry : entries())
        if (name == entry.name)
            return &entry;
    return nullptr;
}

std::string SceneRegistry::listText()
{
    // The first pass finds the longest name so that the second can align the descriptions. With
    // "gallery-question" at 16 characters, each name is padded to 18, so "menu" gets 14 spaces
    // after it.
    std::size_t width = 0;
    for (const Entry& entry : entries())
        width = std::max(width, std::string(entry.name).size());
    std::string text = "scenes for --scene:\n";
    for (const Entry& entry : entries()) {
        std::string name = entry.name;
        name.resize(width + 2, ' ');
        text += "  " + name + entry.description + "\n";
    }
    return text;
}
