#pragma once

#include "engine/base/Ref.h"

// Starts the social plugin and asks it for the player's profile. Lives until
// the process ends.
class FacebookManager : public pe::Ref {
public:
    // Creates the singleton and initialises the social plugin on first call.
    static FacebookManager* getInstance();

    // Sends the Graph request "me" (GET, no parameters, tag "me"); the answer
    // reaches the social listener's onApiResponse.
    void GetMyInfo();

private:
    FacebookManager() = default;
};
