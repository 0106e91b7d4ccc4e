// One frame of the scene manager (actions, timers, visit into the draw list,
// pool drain) over a scene of 2,000 nodes. Reports nanoseconds per node and
// heap allocations per frame, counted by replacing the global operator new.
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

// The replaced operator new above allocates with malloc, so free is the
// matching release; g++ cannot see the pairing and warns without this.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kNodeCount = 2000;
constexpr float kFrame = 1.0f / 60.0f;

enum class Content {
    PlainNodes,
    ColourQuads
};

pe::Node* makeNode(Content content, int i)
{
    if (content == Content::ColourQuads) {
        return pe::LayerColor::create({200, 100, 50, 255}, 8.0f, 8.0f);
    }
    (void)i;
    return pe::Node::create();
}

void buildScene(Content content, bool animated)
{
    pe::Director* director = pe::Director::getInstance();
    pe::Scene* scene = pe::Scene::create();
    for (int i = 0; i < kNodeCount; ++i) {
        pe::Node* node = makeNode(content, i);
        node->setPosition(static_cast<float>(i % 40) * 8.0f, static_cast<float>(i / 40) * 8.0f);
        scene->addChild(node);
        if (animated) {
            // Different lengths per node so the nodes are not in lock step.
            const float d = 0.2f + static_cast<float>(i % 7) * 0.05f;
            node->runAction(pe::RepeatForever::create(
                pe::Sequence::create({pe::MoveBy::create(d, {10.0f, 0.0f}), pe::FadeTo::create(d, 80),
                                      pe::MoveBy::create(d, {-10.0f, 0.0f}), pe::FadeTo::create(d, 255)})));
        }
    }
    director->runWithScene(scene);
    director->mainLoop(0.0f);
}

void teardown()
{
    pe::Director* director = pe::Director::getInstance();
    director->end();
    director->mainLoop(0.0f);
    pe::AutoreleasePool::instance().drain();
}

void runFrames(benchmark::State& state, Content content, bool animated)
{
    buildScene(content, animated);
    pe::Director* director = pe::Director::getInstance();
    for (int i = 0; i < 120; ++i) { // warm: buffers at their working size
        director->mainLoop(kFrame);
    }
    const std::size_t before = g_allocations.load();
    std::size_t frames = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        ++frames;
    }
    const std::size_t allocations = g_allocations.load() - before;
    // Seconds per node per frame (printed with an SI prefix, e.g. "52n" = 52 ns).
    state.counters["time_per_node"] =
        benchmark::Counter(kNodeCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["triangles"] = static_cast<double>(director->getDrawList().getTriangleCount());
    teardown();
}

void BM_AnimatedNodes(benchmark::State& state)
{
    runFrames(state, Content::PlainNodes, true);
}

void BM_AnimatedColourQuads(benchmark::State& state)
{
    runFrames(state, Content::ColourQuads, true);
}

void BM_StillColourQuads(benchmark::State& state)
{
    runFrames(state, Content::ColourQuads, false);
}

} // namespace

BENCHMARK(BM_AnimatedNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatedColourQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillColourQuads)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
