#include "game/app/ApplicationManager_impl.h"

#include "engine/base/Log.h"
#include "game/control/GameController.h"
#include "game/control/GeneratedLevels.h"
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
    // A level being made ahead is dropped; what was made is stored already.
    GeneratedLevels::getInstance().stop();
    GameController::destroyInstance();
    ApplicationManager::exit();
}

void ApplicationManager_impl::initApp()
{
    setInitailzed(false);
    ThemeManager::getInstance();
    // In the start-up frame, so that the main menu's first one does not
    // also start the font catalog.
    LocalizeManager::getInstance()->prepareFonts();
    GameController::getInstance()->setPlayMethod(GAME_PLAY_MOVE);
    ApplicationManager::initApp();
    setInitailzed(true);
}
