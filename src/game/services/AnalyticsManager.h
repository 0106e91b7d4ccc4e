#pragma once

#include "engine/base/Ref.h"

#include <string>

// The game's one door to usage reports: every call is passed unchanged to the
// installed analytics plugin (ServicePlugins::analytics). Lives until the
// process ends.
class AnalyticsManager : public pe::Ref {
public:
    // Creates the singleton and initialises the plugin on first call.
    static AnalyticsManager* getInstance();

    // Initialises the plugin again, without configuration.
    void init();
    void logScreen(const std::string& screenName);
    void logEvent(const std::string& category, const std::string& action, const std::string& label, int value);
    void logException(const std::string& description, bool fatal);
    // interval in milliseconds.
    void logTiming(const std::string& category, int interval, const std::string& name, const std::string& label);
    void logSocial(const std::string& network, const std::string& action, const std::string& target);

private:
    AnalyticsManager() = default;
};
