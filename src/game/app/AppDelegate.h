#pragma once

#include "engine/io/FolderLock.h"
#include "engine/platform/ApplicationDelegate.h"

#include <memory>
#include <string>
#include <vector>

class DemoWalkthrough;
class StartupTiming;

// The launch sequence: the analytics and social wrappers, the view, the frame
// interval, the design resolution and the asset folders, the data folder
// claimed (one game per data folder), then the splash scene. Going to the
// background stops the frame loop; coming back restarts it.
class AppDelegate : public pe::ApplicationDelegate {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initContextAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The asset folders for a frame width in pixels, most important first,
    // and the content scale factor that goes with them: "hd" then "sd" at
    // 2.0 from kHighResolutionWidth pixels on, "sd" alone at 1.0 below.
    static std::vector<std::string> searchPathsForFrameWidth(float frameWidth, float& contentScaleFactor);

    static constexpr const char* kViewName = "Pelmora";
    static constexpr float kDesignWidth = 320.0f;         // points
    static constexpr float kDesignHeight = 480.0f;        // points
    static constexpr double kFrameInterval = 1.0 / 60.0;  // seconds
    static constexpr float kHighResolutionWidth = 640.0f; // pixels

    // Without a display, and without --headless, the game runs headless on its
    // own and plays the demo walkthrough (as --demo does), writing a picture
    // of every screen and dialog into this folder unless --out names another;
    // it ends when the walkthrough ends.
    static constexpr const char* kUnattendedScreensFolder = "pelmora-screens";

private:
    // The demo plays in a fresh data folder of its own unless --data-dir
    // names one, so that it never changes a player's settings or progress.
    void useFreshDataFolder();
    // Locks the data folder for this run. False when another game holds it
    // (said on the notice sink; launching fails). Where no lock can be
    // taken the run goes on without saving, and says so.
    bool claimDataFolder();

    std::unique_ptr<DemoWalkthrough> m_demo;
    // Removed when the program ends; empty when the demo did not make one.
    std::string m_demoDataFolder;
    // With --timing: reports the first frame of the main menu.
    std::unique_ptr<StartupTiming> m_startupTiming;
    pe::FolderLock m_dataFolderLock;
};
