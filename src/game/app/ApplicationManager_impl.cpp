#include "game/app/ApplicationManager_impl.h"

#include "engine/base/Log.h"
#include "engine/render/FontResolver.h"
#include "game/control/GameController.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"

namespace {

// Position of the build number in "VersionNo".
constexpr std::size_t kBuildPosition = 3;

} // namespace

void ApplicationManager_impl::onUpdateVersionInstalled()
{
    // The version vector holds the previous install's numbers here.
    if (m_versionNo.size() > kBuildPosition && m_versionNo[kBuildPosition] > kLastBuildResettingHints)
        return;
    GameController::getInstance()->initMaxHint();
}

void ApplicationManager_impl::onNewerVersionInstalled()
{
    pe::log("onNewerVersionInstalled");
    GameController::getInstance()->firstInstall();
}

void ApplicationManager_impl::exit()
{
    GameController::destroyInstance();
    ApplicationManager::exit();
}

void ApplicationManager_impl::initApp()
{
    setInitailzed(false);
    ThemeManager::getInstance();
    LocalizeManager* localize = LocalizeManager::getInstance();
    // The language's fonts are looked up now, in the start-up frame, so
    // that the main menu's first frame does not also start the font catalog
    // (fontconfig reading its caches: some 3 ms). A label's font name is the
    // one the tables give, so these are the lookups its first drawing makes.
    for (const std::string& font : {localize->getTitleFont(), localize->getMessageFont()})
        (void)pe::FontResolver::getInstance().resolve(font, std::string_view());
    GameController::getInstance()->setPlayMethod(GAME_PLAY_MOVE);
    ApplicationManager::initApp();
    setInitailzed(true);
}
