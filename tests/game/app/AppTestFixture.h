#pragma once

#include "engine/base/AutoreleasePool.h"
#include "game/app/ApplicationManager.h"
#include "game/control/ControlTestFixture.h"
#include "game/ui/CustomDirector.h"

#include <functional>

namespace pe::test {

// A fresh scene manager of our own kind for each test.
struct FreshDirector : CustomDirector {};

// ControlTest plus a fresh scene manager; an application manager made during
// the test is shut down at its end.
class AppTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        pe::Director::setInstance(new FreshDirector());
        director = CustomDirector::getInstance();
    }

    void TearDown() override
    {
        if (m_madeManager)
            ApplicationManager::getInstance()->exit();
        pe::Director::setInstance(new FreshDirector());
        pe::AutoreleasePool::instance().drain();
        ControlTest::TearDown();
    }

    // The application manager, made (and later shut down) for this test.
    ApplicationManager* manager()
    {
        m_madeManager = true;
        return ApplicationManager::getInstance();
    }

    // Steps the scene manager frame by frame for `seconds` of game time.
    void step(float seconds, const std::function<void()>& afterEachFrame = {})
    {
        const int frames = static_cast<int>(seconds * kFramesPerSecond + 0.5f);
        for (int i = 0; i < frames; ++i) {
            director->mainLoop(1.0f / kFramesPerSecond);
            if (afterEachFrame)
                afterEachFrame();
        }
    }

    static constexpr float kFramesPerSecond = 60.0f;

    CustomDirector* director = nullptr;
    bool m_madeManager = false;
};

} // namespace pe::test
