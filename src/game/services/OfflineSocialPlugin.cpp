/*
 * Answers social calls without a network: requests are only logged, and login failures are
 * reported later through the scheduler instead of from inside login. A counter of pending attempts
 * links the two steps, and a nonzero count means that a callback is scheduled.
 */
#include "game/services/OfflineSocialPlugin.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/services/SocialListener.h"

namespace {
constexpr const char* kLoginResultKey = "OfflineSocialLoginResult";

const char* methodName(SocialPlugin::HttpMethod method)
{
    switch (method) {
    case SocialPlugin::HttpMethod::Get:
        return "GET";
    case SocialPlugin::HttpMethod::Post:
        return "POST";
    case SocialPlugin::HttpMethod::Delete:
        return "DELETE";
    }
    return "?";
}
} // namespace

OfflineSocialPlugin::~OfflineSocialPlugin()
{
    // The scheduler never dereferences its targets, but must not call back
    // into a plugin that is gone.
    if (m_pendingLogins > 0) {
        // The key and target must be the pair that login passed to schedule.
        pe::Director::getInstance()->getScheduler().unschedule(kLoginResultKey, this);
    }
}

void OfflineSocialPlugin::init()
{
    pe::log("Social: offline; no network to log in to");
}

void OfflineSocialPlugin::login()
{
    pe::log("Social: login attempted; %s", kUnavailableMessage);
    // Only the first pending attempt schedules a callback; two logins before the next step share
    // one call, which reports two failures.
    if (m_pendingLogins++ > 0) {
        return;
    }
    // Interval 0 and no repeat: one call, at the next scheduler step.
    pe::Director::getInstance()->getScheduler().schedule([this](float) { deliverLoginFailures(); }, this, 0.0f, 0, 0.0f,
                                                         false, kLoginResultKey);
}

void OfflineSocialPlugin::deliverLoginFailures()
{
    const unsigned attempts = m_pendingLogins;
    // Cleared before the listener runs, so that a login made from onLogin schedules a new callback
    // and does not extend this loop.
    m_pendingLogins = 0;
    for (unsigned i = 0; i < attempts; ++i) {
        // Tested on each turn because onLogin may change or clear the listener.
        if (m_listener) {
            m_listener->onLogin(false, kUnavailableMessage);
        }
    }
}

void OfflineSocialPlugin::api(const std::string& path, HttpMethod method, const Parameters& parameters,
                              const std::string& tag)
{
    pe::log("Social: request %s %s (%zu parameters, tag %s) not sent: not logged in", methodName(method), path.c_str(),
            parameters.size(), tag.c_str());
}
