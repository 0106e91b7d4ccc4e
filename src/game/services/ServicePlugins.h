#pragma once

#include <memory>

class AnalyticsPlugin;
class SocialPlugin;

// The plugins that stand between the game and outside services. Until one is
// installed, the offline stand-in is used. Installing replaces the plugin for
// every later call (a real service's adapter at start-up, or a test double);
// a replaced plugin is destroyed and null puts the stand-in back.
namespace ServicePlugins {

AnalyticsPlugin& analytics();
void setAnalytics(std::unique_ptr<AnalyticsPlugin> plugin);

SocialPlugin& social();
void setSocial(std::unique_ptr<SocialPlugin> plugin);

} // namespace ServicePlugins
