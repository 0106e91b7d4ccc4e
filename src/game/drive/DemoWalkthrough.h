#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace pe {
class Node;
}

// `pelmora --demo`: walks through the whole game as a player would, through
// the real touch path (touches and the back key go to the event dispatcher
// as the platform sends them): the main menu and its entrance, the level
// select with a page turned, level 1 from the play button solved with the
// hint guide (the hint's moves dragged by the board's autoplay), the result
// dialog, the next level, the option fan back to the menu, the theme select
// applying the high-contrast theme, the language dialog switching to Thai,
// the tutorial, sign-in, the pack menu, and the exit question answered yes,
// which ends the program through the application's exit path.
//
// With a picture folder, a picture of every screen and dialog it shows is
// written there as "NN-Name.png" (in order), the path of each picture
// written printed on stdout. A step whose target is not on the screen is
// skipped, named on the notice sink, and makes the run's exit status 1.
// Driven frame by frame from the scene manager's scheduler.
class DemoWalkthrough {
public:
    // folder: where pictures go; empty for none.
    explicit DemoWalkthrough(std::string folder);
    ~DemoWalkthrough();
    DemoWalkthrough(const DemoWalkthrough&) = delete;
    DemoWalkthrough& operator=(const DemoWalkthrough&) = delete;

    void start();
    // The pictures asked for so far, in order.
    const std::vector<std::string>& getPictures() const { return m_pictures; }
    // What the steps skipped so far would have done, in order.
    const std::vector<std::string>& getSkipped() const { return m_skipped; }

private:
    struct Step {
        // Seconds of game time to wait before the step.
        float wait;
        // What the step does; false when its target is missing (logged, and
        // the walk goes on).
        std::function<bool()> run;
        const char* what;
        // When given, the step also waits until this holds (at most
        // kLongestWait seconds, then it runs anyway).
        std::function<bool()> until = {};
    };

    static constexpr float kLongestWait = 30.0f; // seconds

    void buildSteps();
    void tick(float elapsed);
    bool picture(const std::string& name);
    bool tapNode(const pe::Node* node);
    bool tapAt(pe::Vec2 location);
    bool drag(pe::Vec2 from, float dx);
    bool pressBack();

    std::string m_folder;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    float m_waited = 0.0f;
    std::vector<std::string> m_pictures;
    std::vector<std::string> m_skipped;
    bool m_started = false;
};
