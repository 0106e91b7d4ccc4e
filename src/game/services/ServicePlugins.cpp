/*
 * Owns one plugin per service in a function-local static, which is created with its default on
 * first use, even when that use is an installation.
 */
#include "game/services/ServicePlugins.h"

#include "game/services/AnalyticsJsonLinesPlugin.h"
#include "game/services/OfflineSocialPlugin.h"

namespace ServicePlugins {

namespace {
std::unique_ptr<AnalyticsPlugin>& analyticsSlot()
{
    static std::unique_ptr<AnalyticsPlugin> plugin = std::make_unique<AnalyticsJsonLinesPlugin>();
    return plugin;
}

std::unique_ptr<SocialPlugin>& socialSlot()
{
    static std::unique_ptr<SocialPlugin> plugin = std::make_unique<OfflineSocialPlugin>();
    return plugin;
}
} // namespace

AnalyticsPlugin& analytics()
{
    return *analyticsSlot();
}

void setAnalytics(std::unique_ptr<AnalyticsPlugin> plugin)
{
    // The assignment destroys the previous plugin, so a reference obtained earlier from
    // analytics() must not be used afterwards; social() follows the same rule.
    analyticsSlot() = plugin ? std::move(plugin) : std::make_unique<AnalyticsJsonLinesPlugin>();
}

SocialPlugin& social()
{
    return *socialSlot();
}

void setSocial(std::unique_ptr<SocialPlugin> plugin)
{
    socialSlot() = plugin ? std::move(plugin) : std::make_unique<OfflineSocialPlugin>();
}

} // namespace ServicePlugins
