#pragma once

#include "game/services/SocialPlugin.h"

#include <string>

// The social plugin the game ships with: no network is reachable. It is never
// logged in; each login attempt fails on the next frame with the message
// kUnavailableMessage; Graph requests are logged and get no answer.
class OfflineSocialPlugin : public SocialPlugin {
public:
    static constexpr const char* kUnavailableMessage = "Social network not available";

    OfflineSocialPlugin() = default;
    ~OfflineSocialPlugin() override;
    OfflineSocialPlugin(const OfflineSocialPlugin&) = delete;
    OfflineSocialPlugin& operator=(const OfflineSocialPlugin&) = delete;

    void init() override;
    void setListener(SocialListener* listener) override { m_listener = listener; }
    SocialListener* getListener() const override { return m_listener; }
    bool isLoggedIn() const override { return false; }
    void login() override;
    std::string getUserID() const override { return {}; }
    void api(const std::string& path, HttpMethod method, const Parameters& parameters, const std::string& tag) override;

private:
    // Delivers one failure per login attempt made since the last frame.
    void deliverLoginFailures();

    SocialListener* m_listener = nullptr;
    unsigned m_pendingLogins = 0;
};
