#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PlistReader.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager_impl.h"
#include "game/ui/KeyboardLayer.h"
#include "support/LogCapture.h"
#include "support/PlistDocument.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pe::test {

// The toolkit's stage: a fresh scene manager at the design size (320 x 480
// points, one pixel each) running a scene with one keyboard layer, the theme
// and language of tests/fixtures/ui made current, and generated sprite
// frames of known sizes. Touches go through the real dispatcher; time is
// stepped 1/60 s at a time. The log is captured.
class UiTest : public ::testing::Test {
protected:
    struct FreshDirector : pe::Director {};

    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        pe::Director::setInstance(new FreshDirector());
        director = pe::Director::getInstance();
        director->setFrameSize({320.0f, 480.0f});
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);

        pe::FileUtils& files = pe::FileUtils::getInstance();
        m_roots = files.getResourceRoots();
        m_searchPaths = files.getSearchPaths();
        files.setResourceRoots({std::string(PELMORA_TEST_DIR) + "/fixtures/ui"});
        files.setSearchPaths({});
        files.setWritablePath(m_writable.slashed());
        pe::KeyValueStore::getInstance().reload();
        resetServices();
        LocalizeManager::getInstance();

        pe::SpriteFrameCache& frames = pe::SpriteFrameCache::getInstance();
        frames.removeSpriteFrames();
        addFrame("ui_test_button.png", 80, 40, pe::Color4B(40, 140, 220, 255));
        addFrame("ui_test_button_on.png", 80, 40, pe::Color4B(20, 90, 160, 255));
        addFrame("ui_test_small.png", 40, 40, pe::Color4B(230, 160, 40, 255));
        addFrame("ui_test_wide.png", 100, 50, pe::Color4B(90, 200, 90, 255));
        addFrame("ui_test_frame.png", 30, 30, pe::Color4B(60, 60, 90, 255));

        scene = pe::Scene::create();
        layer = KeyboardLayer::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        m_log.clear();
    }

    void TearDown() override
    {
        pe::Director::setInstance(new FreshDirector());
        pe::AutoreleasePool::instance().drain();
        pe::SpriteFrameCache::getInstance().removeSpriteFrames();
        resetServices();
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setResourceRoots(m_roots);
        files.setSearchPaths(m_searchPaths);
        files.setWritablePath("");
        pe::KeyValueStore::getInstance().reload();
    }

    // The language manager reads fonts from the theme manager, so it goes first.
    static void resetServices()
    {
        LocalizeManager::destroyInstance();
        static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
    }

    static void addFrame(const std::string& name, int width, int height, pe::Color4B color)
    {
        pe::Texture* texture = pe::Texture::createWithImage(pe::Image(width, height, color));
        pe::SpriteFrameCache::getInstance().addSpriteFrame(pe::SpriteFrame::createWithTexture(texture), name);
    }

    // Frames of game time, each followed by the end-of-frame release.
    void step(float seconds)
    {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            director->mainLoop(kFrame);
    }

    pe::EventDispatcher& touches() { return director->getEventDispatcher(); }
    void tap(pe::Vec2 at, int id = 1)
    {
        touches().dispatchTouchBegan(id, at);
        touches().dispatchTouchEnded(id, at);
    }
    void backKey()
    {
        touches().dispatchKeyPressed(pe::KeyCode::Back);
        touches().dispatchKeyReleased(pe::KeyCode::Back);
    }

    // A dictionary of texts.
    static pe::Value dict(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        pe::ValueDictionary dictionary;
        for (const auto& [key, value] : entries)
            dictionary.set(key, pe::Value(value));
        return pe::Value(dictionary);
    }
    // The root of a property list written as its body.
    static pe::Value plist(const std::string& body)
    {
        return pe::PlistReader::readBuffer(pe::test::plistDocument(body));
    }

    // Where a node's centre is on the screen.
    static pe::Vec2 centreOf(const pe::Node* node)
    {
        const pe::Size size = node->getContentSize();
        return node->convertToWorldSpace(pe::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    bool logged(const std::string& part) const { return m_log.contains(part); }
    const std::vector<std::string>& logLines() const { return m_log.lines(); }

    pe::Director* director = nullptr;
    pe::Scene* scene = nullptr;
    KeyboardLayer* layer = nullptr;

private:
    pe::test::TempDirectory m_writable;
    std::vector<std::string> m_roots;
    std::vector<std::string> m_searchPaths;
    pe::test::LogCapture m_log;
};

} // namespace pe::test
