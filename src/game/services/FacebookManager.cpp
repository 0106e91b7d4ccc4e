#include "game/services/FacebookManager.h"

#include "game/services/ServicePlugins.h"
#include "game/services/SocialPlugin.h"

namespace {
// Holds the singleton's one reference.
FacebookManager* s_FacebookManager = nullptr;

constexpr const char* kMyInfoPath = "me";
constexpr const char* kMyInfoTag = "me";
} // namespace

FacebookManager* FacebookManager::getInstance()
{
    if (!s_FacebookManager) {
        s_FacebookManager = new FacebookManager();
        ServicePlugins::social().init();
    }
    return s_FacebookManager;
}

void FacebookManager::GetMyInfo()
{
    SocialPlugin& social = ServicePlugins::social();
    // Asked as the request's precondition; the profile itself comes with the answer.
    (void)social.getUserID();
    social.api(kMyInfoPath, SocialPlugin::HttpMethod::Get, {}, kMyInfoTag);
}
