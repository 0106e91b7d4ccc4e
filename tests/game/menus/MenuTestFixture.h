#pragma once

#include "game/app/AppTestFixture.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ServicePlugins.h"
#include "game/services/SocialPlugin.h"

#include <string>

namespace pe::test {

// AppTest with the menus' fixture data (tests/fixtures/menus/theme): two
// themes with every section the menus read, two languages, four packs, and
// every sprite frame they name as a plain 40 × 40 picture.
class MenuTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        pe::FileUtils::getInstance().setResourceRoots({std::string(PELMORA_TEST_DIR) + "/fixtures/menus/theme"});
        addFrames();
        static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
        LocalizeManager::destroyInstance();
        ThemeManager::getInstance();
        m_themeReplaced = true;
        manager();
    }

    void TearDown() override
    {
        ServicePlugins::social().setListener(nullptr);
        AppTest::TearDown();
        LocalizeManager::destroyInstance();
        pe::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    static void addFrames()
    {
        const pe::Image picture(kFrameSide, kFrameSide, pe::Color4B(255, 255, 255, 255));
        pe::Texture* texture = pe::Texture::createWithImage(picture);
        for (const char* name :
             {"face.png", "face_off.png", "lang_en.png", "lang_th.png", "checkmark.png", "btn_back.png", "star.png",
              "star_empty.png", "bg_puzzle_cell.png", "totem.png", "btn_option_back.png",
              "btn_option_back_selected.png", "coin_table.png", "pyramid_unlock.png", "pyramid_lock.png"}) {
            pe::SpriteFrameCache::getInstance().addSpriteFrame(pe::SpriteFrame::createWithTexture(texture), name);
        }
    }

    // Runs `scene` and lets it settle for `seconds`.
    void run(pe::Scene* scene, float seconds)
    {
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        step(seconds);
    }

    // The first layer of the running scene as a T, or null.
    template <typename T>
    T* runningLayer() const
    {
        pe::Scene* scene = director->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0)
            return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    // The middle of a node on the screen.
    static pe::Vec2 middleOf(const pe::Node* node)
    {
        const pe::Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }

    // A tap on the node's middle through the real dispatcher, then `settle`
    // seconds of frames.
    void tap(const pe::Node* node, float settle = 1.0f)
    {
        ASSERT_NE(node, nullptr);
        tapAt(middleOf(node), settle);
    }

    void tapAt(pe::Vec2 location, float settle = 1.0f)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchTouchBegan(kTouchId, location);
        events.dispatchTouchEnded(kTouchId, location);
        step(settle);
    }

    void pressBack(float settle = 1.0f)
    {
        director->getEventDispatcher().dispatchKeyPressed(pe::KeyCode::Back);
        director->getEventDispatcher().dispatchKeyReleased(pe::KeyCode::Back);
        step(settle);
    }

    static constexpr int kFrameSide = 40;
    static constexpr int kTouchId = 7;
};

} // namespace pe::test
