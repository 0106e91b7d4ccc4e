#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <string>

// Watches the running scene frame by frame and asks the application for a
// picture of the first frame of every scene it enters (transitions are not
// scenes of their own: the picture is taken once the new scene runs alone).
// Each picture's path is printed on the standard output. With a time limit,
// the application is asked to quit once that much game time has passed.
class SceneScreenshots {
public:
    // folder: where the pictures go (created when missing); quitAfterSeconds:
    // game time after which the application quits, or a negative value for none.
    SceneScreenshots(std::string folder, double quitAfterSeconds);
    ~SceneScreenshots();
    SceneScreenshots(const SceneScreenshots&) = delete;
    SceneScreenshots& operator=(const SceneScreenshots&) = delete;

    // Starts watching: check() runs every frame on the scene manager's scheduler.
    void start();

private:
    void check();
    // "<folder>/<NN>-<name>.png" for the n-th scene entered (from 1); scenes
    // without a name are called "scene".
    std::string pathFor(unsigned index, const std::string& sceneName) const;

    std::string m_folder;
    double m_quitAfterSeconds;
    // Held so that a later scene cannot reuse its address unnoticed.
    pe::RefPtr<pe::Scene> m_lastScene;
    unsigned m_scenesSeen = 0;
    bool m_started = false;
};
