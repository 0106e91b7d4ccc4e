#pragma once

#include <string>

// Receives what the social network answers. Every call comes on the main
// thread, from a later frame than the request; the defaults ignore it.
class SocialListener {
public:
    virtual ~SocialListener() = default;

    virtual void onLogin(bool /*success*/, const std::string& /*message*/) {}
    // The answer to a Graph request, by the request's tag.
    virtual void onApiResponse(const std::string& /*tag*/, const std::string& /*response*/) {}
    virtual void onShareResult(bool /*success*/, const std::string& /*message*/) {}
    virtual void onPermissionResult(bool /*success*/, const std::string& /*message*/) {}
    virtual void onFriends(bool /*success*/, const std::string& /*friends*/) {}
    virtual void onInvitationResult(bool /*success*/, const std::string& /*message*/) {}
    virtual void onUserInfo(bool /*success*/, const std::string& /*userInfo*/) {}
};
