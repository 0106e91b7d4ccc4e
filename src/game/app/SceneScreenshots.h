#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <string>

// Watches the running scene frame by frame and asks the application for a
// picture of the first frame of every scene it enters (transitions are not
// scenes of their own: the picture is taken once the new scene runs alone).
// The path of each picture that was really written is printed on the
// standard output. The run's end is the application's (10 s of game time
// headless unless --quit-after says otherwise).
class SceneScreenshots {
public:
    // folder: where the pictures go (created when missing).
    explicit SceneScreenshots(std::string folder);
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
    // Held so that a later scene cannot reuse its address unnoticed.
    pe::RefPtr<pe::Scene> m_lastScene;
    unsigned m_scenesSeen = 0;
    bool m_started = false;
};
