#pragma once

// A fixture for pictures of the shipped content: a fresh director with a
// 320 x 480 point stage (one pixel a point), the sd search path, a fresh
// writable folder, and the theme and language managers made anew for each
// test. The log is captured.
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager_impl.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pe::test {

class ShippedStageTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct FreshDirector : pe::Director {};

    void SetUp() override
    {
        pe::Director::setInstance(new FreshDirector());
        director = pe::Director::getInstance();
        director->setFrameSize({320.0f, 480.0f});
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        pe::FileUtils& files = pe::FileUtils::getInstance();
        m_searchPaths = files.getSearchPaths();
        files.setSearchPaths({"sd"});
        files.setWritablePath(m_writable.slashed());
        pe::KeyValueStore::getInstance().reload();
        resetServices();
    }

    void TearDown() override
    {
        pe::Director::setInstance(new FreshDirector());
        pe::AutoreleasePool::instance().drain();
        resetServices();
        pe::SpriteFrameCache::getInstance().removeSpriteFrames();
        // The managers made anew above hand out autoreleased frames.
        pe::AutoreleasePool::instance().drain();
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setSearchPaths(m_searchPaths);
        files.setWritablePath("");
        pe::KeyValueStore::getInstance().reload();
    }

    static void resetServices()
    {
        LocalizeManager::destroyInstance();
        static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
    }

    void step(float seconds)
    {
        // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 1 (0.6 + 0.5,
        // truncated), and less than half a frame gives none.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            director->mainLoop(kFrame);
    }

    // Needs a running scene, because renderNode visits it unchecked; drawing does not run the
    // director's main loop.
    pe::Image picture()
    {
        return pe::rendertest::renderNode(director->getRunningScene(), {320.0f, 480.0f}, 1.0f, {0, 0, 0, 255});
    }

    pe::Director* director = nullptr;
    LogCapture m_log;

private:
    TempDirectory m_writable;
    std::vector<std::string> m_searchPaths;
};

} // namespace pe::test
