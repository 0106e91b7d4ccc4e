// Frame cost of 500 sprites from one atlas at 640x960 (design 320x480, view
// scale 2): scene visit, draw list and software rendering, against a
// baseline that draws the same 500 quads with direct SDL_RenderGeometry
// calls on an identical software renderer. Prints the ratio at the end.

#include "RunTimesReporter.h"
#include "SoftwareAtlasTarget.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times the engine's path from scene or quad to presented frame against plain SDL_RenderGeometry
// doing the same picture. The sprite pair takes its quads, atlas and frame rectangles from the
// same helpers, and the full-frame trio shares one picture generator, so a ratio compares two ways
// of drawing the same input. Each benchmark does its setup before its state loop, which keeps that
// work out of the timing. main then looks the times up by registered name and prints the ratios,
// so renaming a benchmark or changing its sizes means changing the keys there too.
constexpr int kSprites = 500;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
// Ties the design size to the frame size: 320x480 points times 2 gives 640x960 pixels. The three
// have to change together, as the direct side multiplies by this scale itself.
constexpr float kViewScale = 2.0f;
constexpr pe::Size kDesign(320, 480);
// The atlas: 4x4 frames of 48x48 pixels, high density (24x24 points each).
constexpr int kAtlasSide = 256;
// Smaller than the cell it sits in: 256 / 4 gives a pitch of 64 pixels, leaving 16 transparent
// pixels between neighbours. atlasImage and frameRect both write that pitch as a plain 64.
constexpr int kFramePixels = 48;
constexpr int kFramesPerRow = 4;
// Atlas pixels per design point. 48 pixels / 2 is 24 points, and the view scale of 2 makes that 48
// screen pixels again, so sprites are drawn at one texel per pixel.
constexpr float kDensity = 2.0f;

// One quad as both sides draw it: a frame and where its centre goes.
struct Placement {
    int frame;
    // In design points with y pointing up, which is why the direct benchmark has to flip it for
    // SDL.
    pe::Vec2 centre;
};

// Starts from a fixed seed on each call, so the two benchmarks that call it separately get the
// same layout.
std::vector<Placement> placements()
{
    std::vector<Placement> out;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Drops the low 8 bits, which repeat with short periods in a generator of this kind modulo
        // a power of two, and keeps 16 bits (0 to 65535).
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < kSprites; ++i) {
        // Frames cycle through 0 to 15. Centres run from 12 to 307 across and 12 to 467 up; with a
        // half size of 12 points each sprite stays wholly inside 320x480, so none is cut by the
        // frame's edge.
        out.push_back({i % (kFramesPerRow * kFramesPerRow),
                       pe::Vec2(12.0f + static_cast<float>(next() % 296), 12.0f + static_cast<float>(next() % 456))});
    }
    return out;
}

// Gives each frame an opaque disc on a faint white square (alpha 40), so the sprites cover both
// solid and blended pixels.
pe::Image atlasImage()
{
    pe::Image atlas(kAtlasSide, kAtlasSide, pe::Color4B(0, 0, 0, 0));
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            const int fx = x % 64;
            const int fy = y % 64;
            if (fx < kFramePixels && fy < kFramePixels) {
                // A filled disc: at fx = 24, fy = 3 gives 441 < 484 and is inside, while fy = 2
                // gives exactly 484 and is outside.
                const bool ring = (fx - 24) * (fx - 24) + (fy - 24) * (fy - 24) < 22 * 22;
                atlas.setPixel(x, y,
                               ring ? pe::Color4B(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 180, 255)
                                    : pe::Color4B(255, 255, 255, 40));
            }
        }
    }
    return atlas;
}

// Rectangle in atlas pixels, frames counted row by row from the top. Frame 6 is column 2, row 1,
// so its origin is (128, 64).
pe::Rect frameRect(int frame)
{
    return pe::Rect(static_cast<float>((frame % kFramesPerRow) * 64), static_cast<float>((frame / kFramesPerRow) * 64),
                    kFramePixels, kFramePixels);
}

void BM_EngineFrame(benchmark::State& state)
{
    auto backend = pe::RenderBackend::createHeadless(kFrameWidth, kFrameHeight);
    if (!backend) {
        state.SkipWithError("no software renderer");
        return;
    }
    backend->setViewTransform(kViewScale, pe::Vec2());
    pe::Texture* atlas = pe::Texture::createWithImage(atlasImage());
    pe::RefPtr<pe::Node> root = pe::Node::create();
    for (const Placement& p : placements()) {
        pe::Sprite* sprite = pe::Sprite::createWithSpriteFrame(
            pe::SpriteFrame::create(atlas, frameRect(p.frame), false, {}, {}, kDensity));
        sprite->setPosition(p.centre);
        root->addChild(sprite);
    }
    // Done before the loop, so that releasing what the setup left in the pool is not counted as
    // frame time.
    pe::AutoreleasePool::instance().drain();
    pe::DrawList list;
    list.setCamera(pe::Camera(kDesign));
    for (auto _ : state) {
        // The same list is reused for each frame; without this the quads of earlier frames would
        // pile up and each iteration would draw more.
        list.clear();
        root->visit(list, pe::Mat4::identity(), false);
        backend->clear(pe::Color4B(0, 0, 0, 255));
        backend->draw(list);
        backend->present();
    }
    // Read after the loop, so both counters describe the last frame and are not totals over the
    // iterations.
    state.counters["triangles"] = static_cast<double>(list.getTriangleCount());
    state.counters["geometry_calls"] = static_cast<double>(backend->getLastDrawCalls());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_DirectGeometry(benchmark::State& state)
{
    const SoftwareAtlasTarget target(kFrameWidth, kFrameHeight, atlasImage());
    if (!target.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* renderer = target.renderer();
    SDL_Texture* texture = target.texture();
    const std::vector<Placement> quads = placements();
    // Two triangles sharing the diagonal between corners 1 and 2.
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    // Half a sprite's side in points: 48 / 2 * 0.5 = 12.
    const float half = kFramePixels / kDensity * 0.5f;
    for (auto _ : state) {
        target.clear();
        for (const Placement& q : quads) {
            const pe::Rect r = frameRect(q.frame);
            // SDL wants texture coordinates from 0 to 1. Frame 6 gets u from 128/256 = 0.5 to
            // 176/256 = 0.6875, and v from 0.25 to 0.4375.
            const float u0 = r.origin.x / kAtlasSide;
            const float v0 = r.origin.y / kAtlasSide;
            const float u1 = (r.origin.x + r.size.width) / kAtlasSide;
            const float v1 = (r.origin.y + r.size.height) / kAtlasSide;
            const float left = (q.centre.x - half) * kViewScale;
            const float right = (q.centre.x + half) * kViewScale;
            // SDL's y grows downwards, so the design's y is subtracted from the frame height. A
            // centre at y = 12 gives top 912 and bottom 960, the lowest row of sprites.
            const float top = kFrameHeight - (q.centre.y + half) * kViewScale;
            const float bottom = kFrameHeight - (q.centre.y - half) * kViewScale;
            const SDL_Color white{255, 255, 255, 255};
            // Bottom-left, bottom-right, top-left, top-right.
            const SDL_Vertex v[4] = {{{left, bottom}, white, {u0, v1}},
                                     {{right, bottom}, white, {u1, v1}},
                                     {{left, top}, white, {u0, v0}},
                                     {{right, top}, white, {u1, v0}}};
            // One call per quad, 500 per frame: this baseline does no batching.
            SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
        }
        SDL_RenderPresent(renderer);
    }
}
BENCHMARK(BM_DirectGeometry)->Unit(benchmark::kMillisecond);

// A frame-sized picture, half transparent, as a flip's or a dialog's picture.
pe::Image framePicture(int width, int height)
{
    pe::Image image(width, height, pe::Color4B(0, 0, 0, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap at 256, so the gradient repeats: x = 300 stores 44. Alpha 200 on each
            // pixel means that no part of the picture can be copied as opaque.
            image.setPixel(x, y, pe::Color4B(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 120, 200));
        }
    }
    return image;
}

// Shared by the engine and the raw triangle versions, so that both turn the picture equally.
constexpr float kTurnDegrees = 40.0f;

// The unit of fill: one blended quad over the whole frame, copied by SDL's
// software renderer (an axis-aligned rectangle).
void BM_FullFrameBlendedQuad(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    // The picture has the frame's own size, so the quad maps one texel to one pixel.
    const SoftwareAtlasTarget target(width, height, framePicture(width, height));
    if (!target.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    const SDL_Color white{255, 255, 255, 255};
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const SDL_Vertex v[4] = {
        {{0, h}, white, {0, 1}}, {{w, h}, white, {1, 1}}, {{0, 0}, white, {0, 0}}, {{w, 0}, white, {1, 0}}};
    for (auto _ : state) {
        target.clear();
        SDL_RenderGeometry(target.renderer(), target.texture(), v, 4, indices, 6);
        SDL_RenderPresent(target.renderer());
    }
}
// The arguments become part of the name main looks up, as in "BM_FullFrameBlendedQuad/640/960".
// The second size has four times the pixels of the first.
BENCHMARK(BM_FullFrameBlendedQuad)->Args({640, 960})->Args({1280, 1920})->Unit(benchmark::kMillisecond);

// The same picture turned 40 degrees about the vertical, as a flip or a
// dialog turns it, through the engine (upright strips the renderer copies).
void BM_TurnedFramePicture(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    auto backend = pe::RenderBackend::createHeadless(width, height);
    if (!backend) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Taken from the width alone (640 / 320 = 2, 1280 / 320 = 4). It fits the height as well only
    // while the sizes keep the design's 2:3 shape.
    const float scale = static_cast<float>(width) / kDesign.width;
    backend->setViewTransform(scale, pe::Vec2());
    // Held by a RefPtr because the pool is drained on the next line and the loop still needs the
    // texture.
    pe::RefPtr<pe::Texture> picture = pe::Texture::createWithImage(framePicture(width, height));
    pe::AutoreleasePool::instance().drain();
    const pe::Mat4 world =
        pe::Mat4::translation(kDesign.width * 0.5f, kDesign.height * 0.5f, 0.0f) * pe::Mat4::rotationY(kTurnDegrees);
    // Centred on the origin, x from -160 to 160 and y from -240 to 240, so the turn goes about the
    // picture's own middle before the translation puts it at (160, 240).
    const pe::Rect area(-kDesign.width * 0.5f, -kDesign.height * 0.5f, kDesign.width, kDesign.height);
    pe::DrawList list;
    list.setCamera(pe::Camera(kDesign));
    list.setFramePixels(pe::Size(static_cast<float>(width), static_cast<float>(height)));
    for (auto _ : state) {
        list.clear();
        // Added anew in each iteration, so what the list does to prepare the turned quad is part
        // of the measured time.
        list.addQuad(picture.get(), world, area, pe::UvRect{}, pe::Color4B(255, 255, 255, 255));
        backend->clear(pe::Color4B(0, 0, 0, 255));
        backend->draw(list);
        backend->present();
    }
    state.counters["triangles"] = static_cast<double>(list.getTriangleCount());
}
BENCHMARK(BM_TurnedFramePicture)->Args({640, 960})->Args({1280, 1920})->Unit(benchmark::kMillisecond);

// The raw way to turn it: the perspective grid of affine cells (24 per side,
// what the engine cut such a quad into before) through SDL_RenderGeometry,
// which the software renderer rasterises triangle by triangle.
void BM_TurnedFrameTriangles(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const SoftwareAtlasTarget target(width, height, framePicture(width, height));
    if (!target.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    constexpr int kCells = pe::DrawList::kMaxDepthSubdivisions;
    const pe::Camera camera(kDesign);
    const pe::Mat4 world =
        pe::Mat4::translation(kDesign.width * 0.5f, kDesign.height * 0.5f, 0.0f) * pe::Mat4::rotationY(kTurnDegrees);
    const float scale = static_cast<float>(width) / kDesign.width;
    // The grid is built once before the loop, so unlike the engine version this one times only the
    // drawing, not the projection. With 24 cells a side it has 625 vertices and 1152 triangles.
    std::vector<SDL_Vertex> vertices;
    for (int row = 0; row <= kCells; ++row) {
        for (int col = 0; col <= kCells; ++col) {
            const float s = static_cast<float>(col) / kCells;
            const float t = static_cast<float>(row) / kCells;
            // Perspective is applied exactly at the grid's corners; inside a cell the texture is
            // interpolated linearly, so fewer cells would show more distortion.
            const pe::Vec2 p = camera.project(
                world.transformPoint(pe::Vec3{(s - 0.5f) * kDesign.width, (t - 0.5f) * kDesign.height, 0.0f}));
            // t grows upwards while SDL's y and v grow downwards, hence both the flipped position
            // and 1 - t.
            vertices.push_back(
                {{p.x * scale, static_cast<float>(height) - p.y * scale}, {255, 255, 255, 255}, {s, 1 - t}});
        }
    }
    std::vector<int> indices;
    for (int row = 0; row < kCells; ++row) {
        for (int col = 0; col < kCells; ++col) {
            // Lower left corner of the cell in rows of kCells + 1 vertices. With 24 cells, row 1,
            // column 0 is vertex 25; its upper neighbour is 50 and the upper right corner 51, that
            // is i + kCells + 2.
            const int i = row * (kCells + 1) + col;
            indices.insert(indices.end(), {i, i + 1, i + kCells + 2, i, i + kCells + 2, i + kCells + 1});
        }
    }
    for (auto _ : state) {
        target.clear();
        SDL_RenderGeometry(target.renderer(), target.texture(), vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        SDL_RenderPresent(target.renderer());
    }
}
BENCHMARK(BM_TurnedFrameTriangles)->Args({640, 960})->Args({1280, 1920})->Unit(benchmark::kMillisecond);

// Remembers each benchmark's time per iteration to print the ratio.
} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const RunTimesReporter& runs) {
        // The last argument is only printed as the target: a ratio above 1.3 does not change the
        // exit code. A benchmark left out by the command line's filter has the time 0, and
        // printRatio then prints nothing.
        printRatio("engine frame / direct SDL_RenderGeometry", runs.ms("BM_EngineFrame"), runs.ms("BM_DirectGeometry"),
                   1.3);
        for (const char* size : {"640/960", "1280/1920"}) {
            // Has to match the sizes given to Args, as the reporter's keys are the function name,
            // a slash and the arguments.
            const std::string at = std::string("/") + size;
            printRatio(("turned picture, engine strips / one full-frame blended quad, " + std::string(size)).c_str(),
                       runs.ms("BM_TurnedFramePicture" + at), runs.ms("BM_FullFrameBlendedQuad" + at), 1.3);
            printRatio(("turned picture, raw triangles / one full-frame blended quad, " + std::string(size)).c_str(),
                       runs.ms("BM_TurnedFrameTriangles" + at), runs.ms("BM_FullFrameBlendedQuad" + at), 1.3);
        }
    });
}
