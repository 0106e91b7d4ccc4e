/*
 * Gives the game one shared entry point for analytics and forwards each report, arguments
 * unchanged, to the plugin that ServicePlugins supplies. The first getInstance call creates the
 * manager and initialises that plugin, so reports made through the instance come after the
 * plugin's init.
 */
#include "game/services/AnalyticsManager.h"

#include "game/services/AnalyticsPlugin.h"
#include "game/services/ServicePlugins.h"

namespace {
// Holds the singleton's one reference.
AnalyticsManager* s_AnalyticsManager = nullptr;
} // namespace

AnalyticsManager* AnalyticsManager::getInstance()
{
    if (!s_AnalyticsManager) {
        // The pointer is stored before init runs, so a nested getInstance call during init finds
        // this instance instead of creating another.
        s_AnalyticsManager = new AnalyticsManager();
        s_AnalyticsManager->init();
    }
    return s_AnalyticsManager;
}

void AnalyticsManager::init()
{
    // No configuration is passed, so a plugin used here must accept null.
    ServicePlugins::analytics().init(nullptr);
}

void AnalyticsManager::logScreen(const std::string& screenName)
{
    ServicePlugins::analytics().logScreen(screenName);
}

void AnalyticsManager::logEvent(const std::string& category, const std::string& action, const std::string& label,
                                int value)
{
    ServicePlugins::analytics().logEvent(category, action, label, value);
}

void AnalyticsManager::logException(const std::string& description, bool fatal)
{
    ServicePlugins::analytics().logException(description, fatal);
}

void AnalyticsManager::logTiming(const std::string& category, int interval, const std::string& name,
                                 const std::string& label)
{
    ServicePlugins::analytics().logTiming(category, interval, name, label);
}

void AnalyticsManager::logSocial(const std::string& network, const std::string& action, const std::string& target)
{
    ServicePlugins::analytics().logSocial(network, action, target);
}
