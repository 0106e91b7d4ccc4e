/*
 * Decodes a level code and hands its level to the game controller. A failure at either stage goes
 * through one refusal path, which reports it and stores a message key. That key is the only state
 * the two public calls share: select leaves it behind, and a later tellWaiting shows its text and
 * clears it.
 */
#include "game/drive/LevelCodeLaunch.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/control/GameController.h"
#include "game/model/rules/LevelCode.h"
#include "game/services/LocalizeManager.h"
#include "game/ui/ModalLayerDelegate.h"
#include "game/ui/Telling.h"
#include "game/ui/TitleLook.h"

namespace {

// The message key of the code that was refused; empty when none waits.
std::string s_waitingKey;

void refuse(const std::string& key, const std::string& detail)
{
    pe::log("Level code: not read: %s", detail.c_str());
    pe::notice("the level code was not read: %s", detail.c_str());
    if (pe::Application* application = pe::Application::getInstance())
        application->markFailed();
    // There is room for one key, so a second refusal replaces the message of the first.
    s_waitingKey = key;
}

} // namespace

bool LevelCodeLaunch::select(const std::string& code)
{
    const levels::LevelCodeResult read = levels::LevelCode::decode(code);
    if (!read.level) {
        refuse(read.messageKey(), read.detail);
        return false;
    }
    if (!GameController::getInstance()->selectLevelRecord(*read.level)) {
        refuse(levels::LevelCodeResult::messageKeyOf(levels::LevelCodeError::Refused),
               "the game cannot lay out the level");
        return false;
    }
    pe::log("Level code: playing a %zu-coin level of %dx%d (level %u where it was made)", read.level->coins.size(),
            static_cast<int>(read.level->size.width), static_cast<int>(read.level->size.height), read.level->id);
    return true;
}

void LevelCodeLaunch::tellWaiting(pe::Scene* scene)
{
    // With no child in the scene yet, the key is kept, so a later call can still show the message.
    if (s_waitingKey.empty() || !scene || scene->getChildrenCount() == 0)
        return;
    pe::Node* layer = scene->getChildren().front();
    LocalizeManager* texts = LocalizeManager::getInstance();
    // The cast gives null when the first child is not a ModalLayerDelegate.
    DialogBox::Telling(kMessageTag, dynamic_cast<ModalLayerDelegate*>(layer), layer,
                       texts->getLocalizedString(kTitleKey, kTitleKey),
                       texts->getLocalizedString(s_waitingKey, s_waitingKey), DialogBox::TitleLook::kWarning);
    s_waitingKey.clear();
}
