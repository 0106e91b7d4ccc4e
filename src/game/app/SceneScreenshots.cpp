/*
 * Compares the running scene with the last one seen on every frame and asks for one picture when
 * it has changed. start() makes the folder and schedules check(), and the destructor takes the
 * callback back because it captures this.
 */
#include "game/app/SceneScreenshots.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/nodes/TransitionScene.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

SceneScreenshots::SceneScreenshots(std::string folder) : m_folder(std::move(folder))
{
    if (!m_folder.empty() && m_folder.back() == '/')
        m_folder.pop_back();
}

SceneScreenshots::~SceneScreenshots()
{
    if (m_started)
        pe::Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void SceneScreenshots::start()
{
    std::error_code error;
    std::filesystem::create_directories(m_folder.empty() ? "." : m_folder, error);
    if (error)
        pe::notice("cannot create the screenshot folder %s: %s", m_folder.c_str(), error.message().c_str());
    pe::Director::getInstance()->getScheduler().scheduleUpdate([this](float) { check(); }, this, 0, false);
    m_started = true;
}

std::string SceneScreenshots::pathFor(unsigned index, const std::string& sceneName) const
{
    char number[16];
    std::snprintf(number, sizeof number, "%02u", index);
    // With no folder and no scene name, index 1 gives "./01-scene.png".
    return (m_folder.empty() ? std::string(".") : m_folder) + "/" + number + "-"
           + (sceneName.empty() ? std::string("scene") : sceneName) + ".png";
}

void SceneScreenshots::check()
{
    pe::Application* application = pe::Application::getInstance();
    if (!application)
        return;
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    // A transition shows two scenes at once; the picture waits for the one
    // it brings in.
    if (!scene || scene == m_lastScene.get() || dynamic_cast<pe::TransitionScene*>(scene))
        return;
    // Remembered before the picture is asked for, so the next frames do not ask again, even if
    // writing it fails.
    m_lastScene = scene;
    const std::string path = pathFor(++m_scenesSeen, scene->getName());
    // The callback holds its own copy of the path and needs nothing from this object.
    application->requestScreenshot(path, [path](bool written) {
        if (!written)
            return;
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    });
}
