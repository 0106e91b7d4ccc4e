// Frame cost of a board-like screen on the software renderer at 640x960
// (design 320x480, view scale 2): a backdrop, 10 x 12 cells that each draw a
// plain-colour quad under a textured frame, and 90 coins, all from one atlas.
// Measured through the scene manager (actions, visit, draw list, software
// rendering), still and during a flip and a cross-fade between two such
// screens; and, as the baseline, the still frame's own triangles recorded
// once and replayed raw through SDL_RenderGeometry on an identical renderer,
// with the same calls the engine's backend makes for it.
// The ratios are printed on the last lines:
//   transition / still  (target <= 1.5)
//   still / raw replay  (target <= 1.3)
//
//   SDL_VIDEODRIVER=dummy build/bench/BoardFrameBench

#include "RunTimesReporter.h"
#include "SoftwareAtlasTarget.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr float kViewScale = 2.0f;
constexpr float kDensity = 2.0f;
constexpr int kColumns = 10;
constexpr int kRows = 12;
constexpr float kCellPoints = 28.0f;
constexpr float kFrameTime = 1.0f / 60.0f;
// Long enough that the benchmark's frames all fall mid-transition.
constexpr float kTransitionSeconds = 1.0e5f;

// The atlas (256 x 256, high density): a backdrop tile, a cell frame, and
// three coin faces, each 56 x 56 pixels (28 points), plus a white block.
constexpr int kAtlasSide = 256;
constexpr int kTilePixels = 56;

pe::Image atlasImage()
{
    pe::Image atlas(kAtlasSide, kAtlasSide, pe::Color4B(0, 0, 0, 0));
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            const int tile = (y / 64) * 4 + x / 64;
            const int fx = x % 64 - kTilePixels / 2;
            const int fy = y % 64 - kTilePixels / 2;
            if (x % 64 >= kTilePixels || y % 64 >= kTilePixels) {
                continue;
            }
            pe::Color4B c(0, 0, 0, 0);
            switch (tile) {
            case 0: // backdrop: a soft gradient
                c = pe::Color4B(static_cast<std::uint8_t>(30 + y / 4), 40, static_cast<std::uint8_t>(60 + x / 4), 255);
                break;
            case 1: // cell frame: a border, see-through inside
                c = (std::abs(fx) > 22 || std::abs(fy) > 22) ? pe::Color4B(200, 200, 210, 255)
                                                             : pe::Color4B(255, 255, 255, 30);
                break;
            case 2:
            case 3:
            case 4: // coins: discs with a rim
                if (fx * fx + fy * fy < 24 * 24) {
                    c = fx * fx + fy * fy > 20 * 20 ? pe::Color4B(250, 220, 90, 255)
                                                    : pe::Color4B(static_cast<std::uint8_t>(80 * tile), 120, 200, 255);
                }
                break;
            case 5: // white
                c = pe::Color4B(255, 255, 255, 255);
                break;
            default:
                break;
            }
            atlas.setPixel(x, y, c);
        }
    }
    return atlas;
}

pe::SpriteFrame* tile(pe::Texture* atlas, int index)
{
    const pe::Rect rect(static_cast<float>((index % 4) * 64), static_cast<float>((index / 4) * 64), kTilePixels,
                        kTilePixels);
    return pe::SpriteFrame::create(atlas, rect, false, {}, {}, kDensity);
}

// One board screen: the backdrop stretched over the design area, the cells,
// and a coin on every cell but each fourth.
pe::Scene* boardScene(pe::Texture* atlas, int variant)
{
    pe::Scene* scene = pe::Scene::create();
    pe::Sprite* backdrop = pe::Sprite::createWithSpriteFrame(tile(atlas, 0));
    backdrop->setPosition(160.0f, 240.0f);
    backdrop->setScaleX(320.0f / kCellPoints);
    backdrop->setScaleY(480.0f / kCellPoints);
    scene->addChild(backdrop);
    const pe::Vec2 origin(160.0f - kColumns * kCellPoints / 2, 240.0f - kRows * kCellPoints / 2);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const pe::Vec2 corner = origin + pe::Vec2(column * kCellPoints, row * kCellPoints);
            const int i = row * kColumns + column;
            const bool dark = (row + column + variant) % 2 == 0;
            pe::LayerColor* fill = pe::LayerColor::create(
                dark ? pe::Color4B(40, 60, 90, 255) : pe::Color4B(70, 90, 120, 255), kCellPoints, kCellPoints);
            fill->setPosition(corner);
            scene->addChild(fill);
            pe::Sprite* frame = pe::Sprite::createWithSpriteFrame(tile(atlas, 1));
            frame->setPosition(corner + pe::Vec2(kCellPoints / 2, kCellPoints / 2));
            scene->addChild(frame);
            if ((i + variant) % 4 != 0) {
                pe::Sprite* coin = pe::Sprite::createWithSpriteFrame(tile(atlas, 2 + i % 3));
                coin->setPosition(frame->getPosition());
                coin->setScale(0.85f);
                scene->addChild(coin);
            }
        }
    }
    return scene;
}

// The engine side: the director drawing into a headless backend. One per
// benchmark, so every case starts from a fresh renderer.
class EngineFrame {
public:
    EngineFrame()
    {
        m_backend = pe::RenderBackend::createHeadless(kFrameWidth, kFrameHeight);
        if (!m_backend) {
            return;
        }
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize(pe::Size(kFrameWidth, kFrameHeight));
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        m_backend->setViewTransform(director->getViewScale(), director->getVisibleOrigin());
        director->setRenderCallback([this](const pe::DrawList& list) {
            m_backend->clear(pe::Color4B(0, 0, 0, 255));
            m_backend->draw(list);
            m_backend->present();
            m_triangles = list.getTriangleCount();
            m_batches = list.getBatches().size();
        });
        m_atlas = pe::Texture::createWithImage(atlasImage());
        // As a sprite sheet's white frame would be (tile 5).
        if (!m_atlas->adoptWhiteRegion(pe::Rect(64, 64, kTilePixels, kTilePixels))) {
            std::fprintf(stderr, "BoardFrameBench: the atlas has no white tile\n");
        }
        director->runWithScene(boardScene(m_atlas.get(), 0));
        director->mainLoop(kFrameTime);
    }
    ~EngineFrame()
    {
        pe::Director* director = pe::Director::getInstance();
        director->setRenderCallback(nullptr);
        director->end();
        director->mainLoop(kFrameTime);
        director->startAnimation();
        pe::AutoreleasePool::instance().drain();
    }

    bool ready() const { return m_backend != nullptr; }
    void frame() { pe::Director::getInstance()->mainLoop(kFrameTime); }
    // Starts a transition to a second board and runs it to `progress`.
    void startTransition(pe::TransitionScene* (*make)(float, pe::Scene*), float progress)
    {
        pe::Director* director = pe::Director::getInstance();
        director->replaceScene(make(kTransitionSeconds, boardScene(m_atlas.get(), 1)));
        director->mainLoop(kFrameTime);
        director->mainLoop(kTransitionSeconds * progress);
    }
    void report(benchmark::State& state) const
    {
        state.counters["triangles"] = static_cast<double>(m_triangles);
        state.counters["batches"] = static_cast<double>(m_batches);
        state.counters["geometry_calls"] = static_cast<double>(m_backend->getLastDrawCalls());
    }

private:
    std::unique_ptr<pe::RenderBackend> m_backend;
    pe::RefPtr<pe::Texture> m_atlas;
    std::size_t m_triangles = 0;
    std::size_t m_batches = 0;
};

void BM_BoardStill(benchmark::State& state)
{
    EngineFrame engine;
    if (!engine.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        engine.frame();
    }
    engine.report(state);
}
BENCHMARK(BM_BoardStill)->Unit(benchmark::kMillisecond);

pe::TransitionScene* flip(float d, pe::Scene* s)
{
    return pe::TransitionFlipX::create(d, s);
}
pe::TransitionScene* crossFade(float d, pe::Scene* s)
{
    return pe::TransitionCrossFade::create(d, s);
}

// 30 degrees into the turn of the old board.
void BM_BoardFlip(benchmark::State& state)
{
    EngineFrame engine;
    if (!engine.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine.startTransition(flip, 1.0f / 6.0f);
    for (auto _ : state) {
        engine.frame();
    }
    engine.report(state);
}
BENCHMARK(BM_BoardFlip)->Unit(benchmark::kMillisecond);

void BM_BoardCrossFade(benchmark::State& state)
{
    EngineFrame engine;
    if (!engine.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine.startTransition(crossFade, 0.5f);
    for (auto _ : state) {
        engine.frame();
    }
    engine.report(state);
}
BENCHMARK(BM_BoardCrossFade)->Unit(benchmark::kMillisecond);

// The still frame's draw list, recorded once through the engine, replayed
// on a renderer of our own with the SDL_RenderGeometry calls the backend
// makes for it: one per batch, except that plain-colour triangles drawn from
// the atlas's white tile go untextured, in runs (what the backend does on
// the software renderer).
void BM_BoardRawReplay(benchmark::State& state)
{
    std::vector<pe::DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<pe::DrawBatch> batches;
    pe::Rect white;
    {
        EngineFrame engine;
        if (!engine.ready()) {
            state.SkipWithError("no software renderer");
            return;
        }
        const pe::DrawList& list = pe::Director::getInstance()->getDrawList();
        vertices = list.getVertices();
        indices = list.getIndices();
        batches = list.getBatches();
        for (const pe::DrawBatch& batch : batches) {
            if (batch.texture && batch.texture->hasWhiteRegion()) {
                white = batch.texture->getWhiteUvRect();
            }
        }
    }
    const SoftwareAtlasTarget target(kFrameWidth, kFrameHeight, atlasImage());
    if (!target.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* renderer = target.renderer();
    SDL_Texture* texture = target.texture();
    // Pixels, y down, as the backend converts them; every batch's texture
    // is the atlas (the recorded scene draws from nothing else) or none.
    std::vector<SDL_Vertex> raw(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const pe::DrawVertex& v = vertices[i];
        raw[i] = {{v.position.x * kViewScale, kFrameHeight - v.position.y * kViewScale},
                  {v.color.r, v.color.g, v.color.b, v.color.a},
                  {v.uv.x, v.uv.y}};
    }
    struct Call {
        bool textured;
        int first;
        int count;
    };
    std::vector<Call> calls;
    const auto plain = [&](std::size_t at) {
        for (std::size_t c = 0; c < 3; ++c) {
            const pe::Vec2 uv = vertices[indices[at + c]].uv;
            if (uv.x < white.origin.x || uv.y < white.origin.y || uv.x > white.origin.x + white.size.width
                || uv.y > white.origin.y + white.size.height) {
                return false;
            }
        }
        return true;
    };
    for (const pe::DrawBatch& batch : batches) {
        for (std::size_t at = batch.firstIndex; at < batch.firstIndex + batch.indexCount; at += 3) {
            const bool textured = batch.texture && !(white.size.width > 0 && plain(at));
            if (calls.empty() || calls.back().textured != textured
                || calls.back().first + calls.back().count != static_cast<int>(at)) {
                calls.push_back({textured, static_cast<int>(at), 0});
            }
            calls.back().count += 3;
        }
    }
    std::vector<int> rawIndices(indices.begin(), indices.end());
    for (auto _ : state) {
        target.clear();
        for (const Call& call : calls) {
            SDL_RenderGeometry(renderer, call.textured ? texture : nullptr, raw.data(), static_cast<int>(raw.size()),
                               rawIndices.data() + call.first, call.count);
        }
        SDL_RenderPresent(renderer);
    }
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
    state.counters["batches"] = static_cast<double>(batches.size());
    state.counters["geometry_calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_BoardRawReplay)->Unit(benchmark::kMillisecond);

// Remembers each benchmark's time per iteration to print the ratios.
} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const RunTimesReporter& runs) {
        const double still = runs.ms("BM_BoardStill");
        printRatio("flip / still", runs.ms("BM_BoardFlip"), still, 1.5);
        printRatio("cross-fade / still", runs.ms("BM_BoardCrossFade"), still, 1.5);
        printRatio("still / raw replay", still, runs.ms("BM_BoardRawReplay"), 1.3);
    });
}
