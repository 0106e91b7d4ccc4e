#pragma once

#include <map>
#include <string>

class SocialListener;

// What the game asks of the social network. FacebookManager and the main
// menu reach it through ServicePlugins::social; a real network's adapter
// implements this interface and is installed with ServicePlugins::setSocial.
//
// Nothing is built in: a plugin that needs an application ID takes it from
// its own setting, the environment variable PELMORA_SOCIAL_APP_ID.
class SocialPlugin {
public:
    enum class HttpMethod {
        Get,
        Post,
        Delete
    };
    using Parameters = std::map<std::string, std::string>;

    virtual ~SocialPlugin() = default;

    virtual void init() = 0;
    // Not owned; null stops callbacks. The listener in place when an answer
    // arrives is the one called.
    virtual void setListener(SocialListener* listener) = 0;
    virtual SocialListener* getListener() const = 0;
    virtual bool isLoggedIn() const = 0;
    // False for a stand-in that can never log in: the menus then offer no
    // sign-in at all.
    virtual bool isAvailable() const { return true; }
    // Logs in with the default permissions; the result reaches onLogin.
    virtual void login() = 0;
    // Empty when not logged in.
    virtual std::string getUserID() const = 0;
    // A Graph request; its answer reaches onApiResponse under `tag`.
    virtual void api(const std::string& path, HttpMethod method, const Parameters& parameters,
                     const std::string& tag) = 0;
};
