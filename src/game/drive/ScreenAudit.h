#pragma once

#include "game/drive/LayoutWalk.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pe {
class Scene;
}

// `pelmora --audit`: with the lookup audit on, shows the splash and every
// scene of the SceneRegistry once in each shipped theme and each language
// (only the one `--theme` or `--language` names, when given), walks each
// (LayoutWalk: its layout at rest, the dialogs its exercise hook opens, its
// back key), then asks the application to quit. Driven frame by frame from
// the scene manager's scheduler, in steps of kStepSeconds of game time, with
// the frames stepped but not drawn (the stage is checked, not its pixels);
// the caller prints the report.
class ScreenAudit {
public:
    // The walk's frame interval: screens are checked at rest, so coarse
    // steps reach the same end states (every action ends on its end value)
    // in a sixth of the frames.
    static constexpr double kStepSeconds = 0.1;
    // The splash is checked before it hands over to the main menu.
    static constexpr double kSplashSeconds = 0.5;

    // startScreen makes the scene the application starts with (the splash),
    // visited first in each theme and language.
    explicit ScreenAudit(std::function<pe::Scene*()> startScreen);
    ~ScreenAudit();
    ScreenAudit(const ScreenAudit&) = delete;
    ScreenAudit& operator=(const ScreenAudit&) = delete;

    void start();

    // A new empty folder for the walk's settings (it changes the stored theme
    // and language), so that the player's own are left alone; empty when
    // none can be made.
    static std::string makeScratchFolder();
    // Prints the report on the standard output (the lookups' misses and the
    // layout's findings, then "audit: ..." and "layout: ..."), removes the
    // scratch folder (when not empty) and gives the exit status: the run's
    // own when it failed, 1 when a lookup found nothing or the layout check
    // found anything, else 0.
    static int finish(int runStatus, const std::string& scratchFolder);

private:
    struct Visit {
        unsigned themeID = 0;
        std::string themeName;
        unsigned languageID = 0;
        std::string languageName;
        LayoutWalk::Screen screen;
        std::function<pe::Scene*()> create;
    };

    void step(float elapsed);
    void planVisits();
    void beginVisit(const Visit& visit);

    std::function<pe::Scene*()> m_startScreen;
    std::vector<Visit> m_visits;
    std::size_t m_next = 0;
    std::optional<LayoutWalk> m_walk;
    bool m_planned = false;
    bool m_started = false;
};
