#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pe::test {

constexpr float kFrame = 1.0f / 60.0f;

// A node type that writes "<name>:<event>" into a shared journal for every
// stage hook, update and touch it sees; counts live instances for leak checks.
template <class Base>
class Recording : public Base {
public:
    static Recording* create(std::string name, std::vector<std::string>* journal)
    {
        auto* node = new Recording(std::move(name), journal);
        if (!node->init()) {
            node->release();
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    static int& alive()
    {
        static int count = 0;
        return count;
    }

    void onEnter() override
    {
        Base::onEnter();
        record("enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Base::onEnterTransitionDidFinish();
        record("enterDone");
    }
    void onExitTransitionDidStart() override
    {
        record("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override
    {
        record("exit");
        Base::onExit();
    }
    void update(float) override { record("update"); }
    void draw(DrawList& list, const Mat4& world) override
    {
        Base::draw(list, world);
        record("draw");
    }

    // Registers a scene-graph touch listener that records and claims (or not).
    EventListenerTouchOneByOne* listenTouches(bool claim, bool swallow)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, claim](Touch*) {
            record("began");
            return claim;
        };
        listener->onTouchMoved = [this](Touch*) { record("moved"); };
        listener->onTouchEnded = [this](Touch*) { record("ended"); };
        listener->onTouchCancelled = [this](Touch*) { record("cancelled"); };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        return listener;
    }

    void record(const std::string& event)
    {
        if (m_journal) {
            m_journal->push_back(m_name + ":" + event);
        }
    }

protected:
    Recording(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal)
    {
        ++alive();
    }
    ~Recording() override { --alive(); }

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

using RecordingNode = Recording<Node>;
using RecordingScene = Recording<Scene>;

// Leaves the director idle and empty: its scene ended, every listener gone
// (those without a node are not removed by leaving the scene), the
// dispatcher on, the autorelease pool drained.
inline void resetDirector()
{
    Director* director = Director::getInstance();
    director->startAnimation();
    director->end();
    director->mainLoop(0.0f);
    director->getEventDispatcher().removeAllEventListeners();
    director->getEventDispatcher().setEnabled(true);
    AutoreleasePool::instance().drain();
}

// Starts every test with an idle director at the 320x480 design size and
// leaves it empty again, with the autorelease pool drained.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset();
        director()->setFrameSize({320.0f, 480.0f});
        director()->setDesignResolutionSize(320.0f, 480.0f, ResolutionPolicy::FixedWidth);
    }
    void TearDown() override { reset(); }

    static Director* director() { return Director::getInstance(); }

    static void reset() { resetDirector(); }

    // Runs a fresh scene and enters it (one frame of zero length).
    Scene* runScene()
    {
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop(0.0f);
        return scene;
    }

    static void frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            director()->mainLoop(dt);
        }
    }
};

} // namespace pe::test
