#pragma once

#include "engine/base/Value.h"

#include <string>

// What the game asks of a usage-report service. The game reaches it only
// through AnalyticsManager; a real service's adapter implements this interface
// and is installed with ServicePlugins::setAnalytics.
//
// Configuration is never built in. init receives null from the game, and a
// plugin that needs a tracking ID then takes it from its own setting: the
// environment variable PELMORA_ANALYTICS_TRACKING_ID.
class AnalyticsPlugin {
public:
    virtual ~AnalyticsPlugin() = default;

    // May be called again; configuration may be null.
    virtual void init(const pe::ValueDictionary* configuration) = 0;
    virtual void logScreen(const std::string& screenName) = 0;
    virtual void logEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value) = 0;
    virtual void logException(const std::string& description, bool fatal) = 0;
    // interval in milliseconds.
    virtual void logTiming(const std::string& category, int interval, const std::string& name,
                           const std::string& label) = 0;
    virtual void logSocial(const std::string& network, const std::string& action, const std::string& target) = 0;
};
