#pragma once

#include "game/app/ApplicationManager.h"

// The application manager the singleton is made of: creates the services in
// their order and resets the hint count on a first install or an update from
// an old build.
class ApplicationManager_impl : public ApplicationManager {
public:
    ApplicationManager_impl() = default;

    // Builds up to this one reset the hint count when updated.
    static constexpr std::int32_t kLastBuildResettingHints = 298;

    void onUpdateVersionInstalled() override;
    void onNewerVersionInstalled() override;
    void exit() override;
    void initApp() override;

protected:
    ~ApplicationManager_impl() override = default;
};
