/*
 * Turns scene changes and dialog openings or closings into single JSON lines in the trace. start()
 * registers two callbacks, one with the director and one with the modal layers. Each one names
 * what it was handed through a static table, formats the line, and passes it to
 * BoardTrace::writeLine(). stop() replaces both callbacks with null. Naming and formatting are
 * separate static functions without state, so they give the same text whether or not the callbacks
 * are registered.
 */
#include "game/drive/SessionTrace.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardTrace.h"
#include "game/drive/BoardScene.h"
#include "game/drive/Gallery.h"
#include "game/drive/LevelCodeLaunch.h"
#include "game/editor/EditorScene.h"
#include "game/game/Game.h"
#include "game/game/Game_Base.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/services/JsonText.h"
#include "game/ui/ModalLayer.h"

#include <cstdio>
#include <string_view>

namespace {

// A scene whose node name equals `from` is reported as `name`.
struct NameRow {
    std::string_view from;
    const char* name;
};

// The node names the scene factories give their scenes, and the screens'
// `--scene` names (SessionTraceTest checks every scene of the registry).
constexpr NameRow kScreens[] = {
    {"Splash", "splash"},      {"MainMenu", "menu"},       {"PackMenu", "packs"},
    {"ThemeSelect", "themes"}, {Game::kSceneName, "game"}, {BoardScene::kSceneName, "board"},
    {"DailyMenu", "daily"},    {"gallery", "gallery"},     {EditorScene::kSceneName, "editor"},
};

struct DialogRow {
    int tag;
    const char* name;
};

// Each kind of dialog is shown with a fixed tag (so the same one cannot open
// twice); the tags of the main menu, the play scene and the gallery differ.
constexpr DialogRow kDialogs[] = {
    {MainMenu_Impl::kLanguageDialogTag, "language"},
    {MainMenu_Impl::kLevelSelectTag, "level-select"},
    {MainMenu_Impl::kExitQuestionTag, "exit-question"},
    {MainMenu_Impl::kSocialDialogTag, "sign-in"},
    {MainMenu_Impl::kTutorialTag, "tutorial"},
    {MainMenu_Impl::kFirstPlayTutorialTag, "tutorial"},
    {Game_Base::kResultDialogTag, "result"},
    {Game_Base::kOptionDialogTag, "options"},
    {Game_Base::kResetPlayQuestionTag, "restart-question"},
    {Game_Base::kHintRanOutQuestionTag, "no-hints-question"},
    {Game_Base::kCancelHintQuestionTag, "stop-hint-question"},
    {Game_Base::kUseHintQuestionTag, "hint-question"},
    {Game_Base::kLevelSelectDialogTag, "level-select"},
    {Gallery::kQuestionTag, "gallery-question"},
    {Gallery::kCornerTag, "gallery-corner"},
    {LevelCodeLaunch::kMessageTag, "level-code-refused"},
};

} // namespace

void SessionTrace::start()
{
    // Neither lambda captures anything, so there is no object here whose lifetime has to match the
    // registration.
    pe::Director::getInstance()->setSceneShownCallback(
        [](pe::Scene* scene) { BoardTrace::writeLine(screenLine(screenName(*scene))); });
    ModalLayer::setStackObserver(
        [](const ModalLayer& layer, bool open) { BoardTrace::writeLine(dialogLine(dialogName(layer), open)); });
}

void SessionTrace::stop()
{
    pe::Director::getInstance()->setSceneShownCallback(nullptr);
    ModalLayer::setStackObserver(nullptr);
}

std::string SessionTrace::screenName(const pe::Scene& scene)
{
    // Compares the node name exactly; the first matching row wins.
    for (const NameRow& row : kScreens)
        if (scene.getName() == row.from)
            return row.name;
    return scene.getName();
}

std::string SessionTrace::dialogName(const ModalLayer& layer)
{
    // Two tutorial tags and two level-select tags share a name, so a trace reader cannot tell from
    // the name which of them was shown.
    for (const DialogRow& row : kDialogs)
        if (layer.getTag() == row.tag)
            return row.name;
    return "dialog-" + std::to_string(layer.getTag());
}

std::string SessionTrace::screenLine(const std::string& name)
{
    // The fixed text takes 30 characters, which leaves 33 for the seconds before snprintf would
    // cut the line short.
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"event\":\"screen\",\"name\":", BoardTrace::gameSeconds());
    // The name is appended outside the fixed buffer, so its length is not limited by it, and
    // quoted() makes it a JSON string.
    return head + JsonText::quoted(name) + "}";
}

std::string SessionTrace::dialogLine(const std::string& name, bool open)
{
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"event\":\"dialog\",\"name\":", BoardTrace::gameSeconds());
    // At 1.5 seconds an opened result dialog gives
    // {"t":1.500,"event":"dialog","name":"result","state":"open"}.
    return head + JsonText::quoted(name) + ",\"state\":" + (open ? "\"open\"" : "\"closed\"") + "}";
}
