// The scene transitions mid-way, drawn headless through the scene manager
// and compared with the reference pictures in tests/golden/.

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/nodes/TransitionSlideInR.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/GoldenImage.h"
#include "support/SceneTestSupport.h"
#include "support/TempDirectory.h"
#include "support/TestAtlas.h"

#include <algorithm>
#include <memory>

namespace pe::test {
namespace {

constexpr float kDuration = 1.0f;

class TransitionGoldenTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(rendertest::loadTestAtlas(m_dir));
        m_backend = RenderBackend::createHeadless(320, 480);
        ASSERT_NE(m_backend, nullptr);
        m_backend->setViewTransform(1.0f, Vec2());
        director()->setRenderCallback([this](const DrawList& list) {
            m_backend->clear(Color4B(0, 0, 0, 255));
            m_backend->draw(list);
            m_pictureBatches = static_cast<int>(std::count_if(list.getBatches().begin(), list.getBatches().end(),
                                                              [](const DrawBatch& b) { return b.target != nullptr; }));
            m_drawCalls = m_backend->getLastDrawCalls();
        });
    }
    void TearDown() override
    {
        director()->setRenderCallback(nullptr);
        SceneTest::TearDown();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        m_backend.reset();
    }

    static Sprite* sprite(const char* frame, Vec2 position, float scale)
    {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        if (s) {
            s->setPosition(position);
            s->setScale(scale);
        }
        return s;
    }

    // Scene A: a plain backdrop, a band and three pictures; scene B: a
    // gradient and a nine-slice frame picture. Both cover the whole area.
    static Scene* sceneA()
    {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 90, 110, 255)));
        LayerColor* band = LayerColor::create(Color4B(230, 200, 60, 255), 320.0f, 60.0f);
        band->setPosition(0.0f, 300.0f);
        scene->addChild(band);
        scene->addChild(sprite("picture.png", Vec2(80, 120), 4.0f));
        scene->addChild(sprite("picture_turned.png", Vec2(230, 380), 3.0f));
        scene->addChild(sprite("trimmed.png", Vec2(250, 140), 3.0f));
        return scene;
    }
    static Scene* sceneB()
    {
        Scene* scene = Scene::create();
        scene->addChild(LayerGradient::create(Color4B(120, 30, 60, 255), Color4B(20, 20, 80, 255)));
        scene->addChild(sprite("frame9.png", Vec2(160, 240), 5.0f));
        return scene;
    }

    // The frame shown `progress` of the way through a transition from A to B.
    Image midway(TransitionScene* (*make)(float, Scene*), float progress)
    {
        director()->runWithScene(sceneA());
        frames(1);
        director()->replaceScene(make(kDuration, sceneB()));
        frames(1); // the transition starts
        frames(static_cast<int>(progress * kDuration * 60.0f + 0.5f));
        return m_backend->readPixels();
    }

    TempDirectory m_dir;
    std::unique_ptr<RenderBackend> m_backend;
    int m_pictureBatches = 0;
    std::size_t m_drawCalls = 0;
};

TEST_F(TransitionGoldenTest, FlipTurnsTheOldSceneAwayThenTheNewOneIn)
{
    const auto flip = [](float d, Scene* s) -> TransitionScene* { return TransitionFlipX::create(d, s); };
    EXPECT_TRUE(golden::matchesGolden(midway(flip, 1.0f / 6.0f), "transition_flip_out"));
    reset();
    EXPECT_TRUE(golden::matchesGolden(midway(flip, 0.75f), "transition_flip_in"));
}

TEST_F(TransitionGoldenTest, CrossFadeMixesTheTwoScenes)
{
    const auto fade = [](float d, Scene* s) -> TransitionScene* { return TransitionCrossFade::create(d, s); };
    EXPECT_TRUE(golden::matchesGolden(midway(fade, 0.4f), "transition_cross_fade"));
}

TEST_F(TransitionGoldenTest, SlideBringsTheNewSceneInFromTheRight)
{
    const auto slide = [](float d, Scene* s) -> TransitionScene* { return TransitionSlideInR::create(d, s); };
    EXPECT_TRUE(golden::matchesGolden(midway(slide, 0.4f), "transition_slide"));
}

TEST_F(TransitionGoldenTest, TheLeavingSceneIsDrawnOnceIntoItsPicture)
{
    director()->runWithScene(sceneA());
    frames(1);
    director()->replaceScene(TransitionCrossFade::create(kDuration, sceneB()));
    frames(1); // the transition starts: the old scene's picture is taken
    EXPECT_GT(m_pictureBatches, 0);
    frames(1);
    EXPECT_EQ(m_pictureBatches, 0);
    EXPECT_EQ(m_drawCalls, 3u); // the new scene's gradient and sprite, then the old picture
    // A new renderer starts with empty pictures: they are taken again.
    m_backend.reset();
    m_backend = RenderBackend::createHeadless(320, 480);
    ASSERT_NE(m_backend, nullptr);
    frames(1);
    EXPECT_GT(m_pictureBatches, 0);
}

} // namespace
} // namespace pe::test
