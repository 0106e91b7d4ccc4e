#include "game/services/ServicePlugins.h"

#include "game/services/AnalyticsJsonLinesPlugin.h"

namespace ServicePlugins {

namespace {
std::unique_ptr<AnalyticsPlugin>& analyticsSlot()
{
    static std::unique_ptr<AnalyticsPlugin> plugin = std::make_unique<AnalyticsJsonLinesPlugin>();
    return plugin;
}
} // namespace

AnalyticsPlugin& analytics()
{
    return *analyticsSlot();
}

void setAnalytics(std::unique_ptr<AnalyticsPlugin> plugin)
{
    analyticsSlot() = plugin ? std::move(plugin) : std::make_unique<AnalyticsJsonLinesPlugin>();
}

} // namespace ServicePlugins
