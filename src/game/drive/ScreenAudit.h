#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pe {
class Scene;
}

// `pelmora --audit`: with the lookup audit on, shows the splash and every
// scene of the SceneRegistry once in each shipped theme and each language,
// for kSecondsPerScreen of game time each, then asks the application to
// quit. A scene whose entry has an exercise hook gets it called half-way,
// so that the dialogs it opens are walked too. Driven frame by frame from
// the scene manager's scheduler; the caller prints the audit's report.
class ScreenAudit {
public:
    static constexpr double kSecondsPerScreen = 1.0;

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
    // Prints the report on the standard output, removes the scratch folder
    // (when not empty) and gives the exit status: the run's own when it
    // failed, 1 when a lookup found nothing, else 0.
    static int finish(int runStatus, const std::string& scratchFolder);

private:
    struct Visit {
        unsigned themeID = 0;
        std::string themeName;
        unsigned languageID = 0;
        std::string languageName;
        std::string screen;
        std::function<pe::Scene*()> create;
        std::function<void(pe::Scene*)> exercise;
    };

    void step(float elapsed);
    void planVisits();
    void beginVisit(const Visit& visit);

    std::function<pe::Scene*()> m_startScreen;
    std::vector<Visit> m_visits;
    std::size_t m_next = 0;
    double m_visitTime = 0;
    bool m_exercised = false;
    bool m_planned = false;
    bool m_started = false;
};
