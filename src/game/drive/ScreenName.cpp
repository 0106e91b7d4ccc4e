#include "game/drive/ScreenName.h"

#include "engine/nodes/TransitionScene.h"
#include "engine/scene/Director.h"
#include "game/drive/BoardScene.h"
#include "game/game/Game.h"
#include "game/game/Game_Base.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PackMenu_Impl.h"
#include "game/ui/ModalLayer.h"

#include <string_view>

namespace {

struct SceneNameRow {
    std::string_view sceneName;
    const char* screen;
};

// The scenes' own names beside their --scene names.
constexpr SceneNameRow kScenes[] = {
    {"Splash", "splash"}, {"MainMenu", "menu"},   {"PackMenu", "packs"}, {"ThemeSelect", "themes"},
    {"gallery", "gallery"}, {Game::kSceneName, "game"},
};

struct DialogNameRow {
    int tag;
    const char* screen;
};

// Every dialog's tag is its own across the screens (the level select is the
// same dialog wherever it opens).
constexpr DialogNameRow kDialogs[] = {
    {MainMenu_Impl::kLanguageDialogTag, "language"},
    {MainMenu_Impl::kLevelSelectTag, "level-select"},
    {PackMenu_Impl::kLevelSelectTag, "level-select"},
    {MainMenu_Impl::kExitQuestionTag, "exit-question"},
    {MainMenu_Impl::kSocialDialogTag, "sign-in"},
    {MainMenu_Impl::kTutorialTag, "tutorial"},
    {Game_Base::kResultDialogTag, "result"},
    {Game_Base::kOptionDialogTag, "option-fan"},
    {Game_Base::kResetPlayQuestionTag, "restart-question"},
    {Game_Base::kHintRanOutQuestionTag, "no-hints-question"},
    {Game_Base::kCancelHintQuestionTag, "stop-hint-question"},
    {Game_Base::kUseHintQuestionTag, "hint-question"},
    {Game_Base::kLevelSelectDialogTag, "level-select"},
};

} // namespace

std::string ScreenName::ofScene(const pe::Scene* scene)
{
    if (const auto* transition = dynamic_cast<const pe::TransitionScene*>(scene))
        scene = transition->getInScene();
    if (!scene)
        return "none";
    // The board scene has no name of its own.
    if (dynamic_cast<const BoardScene*>(scene))
        return "board";
    for (const SceneNameRow& row : kScenes)
        if (scene->getName() == row.sceneName)
            return row.screen;
    return "scene";
}

std::string ScreenName::ofDialog(int tag)
{
    for (const DialogNameRow& row : kDialogs)
        if (row.tag == tag)
            return row.screen;
    return "dialog";
}

std::string ScreenName::current()
{
    const std::vector<ModalLayer*>& modals = ModalLayer::getModalStack();
    if (!modals.empty() && modals.back()->isRunning())
        return ofDialog(modals.back()->getTag());
    return ofScene(pe::Director::getInstance()->getRunningScene());
}
