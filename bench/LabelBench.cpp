// What a label costs per frame. An unchanged label is drawn from the picture
// it already has (the "rasterisations/frame" counter stays 0); a change costs
// one rasterisation, measured here for Latin and Thai text with and without
// outline and shadow.

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Label.h"
#include "engine/render/DrawList.h"
#include "engine/render/LabelRasterizer.h"
#include "engine/scene/Director.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr const char* kLatin = "Moves: 12  Level 42";
constexpr const char* kThai = "ด่านที่ ๔๒ สำเร็จ";

pe::Label* makeLabel(const char* text, bool effects)
{
    pe::Director::getInstance()->setContentScaleFactor(2.0f);
    pe::Label* label = pe::Label::createWithSystemFont(text, "Tahoma", 20);
    label->retain();
    if (effects) {
        label->enableOutline(pe::Color4B(0, 0, 0, 255), 2);
        label->enableShadow(pe::Color4B(0, 0, 0, 127), pe::Size(1, -1), 2);
    }
    pe::AutoreleasePool::instance().drain();
    return label;
}

void reportRasterizations(benchmark::State& state, std::uint64_t before)
{
    state.counters["rasterisations/frame"] = benchmark::Counter(
        double(pe::LabelRasterizer::rasterizationCount() - before), benchmark::Counter::kAvgIterations);
}

// Frames of an unchanged label: visit and draw-list work only.
void BM_UnchangedLabelFrame(benchmark::State& state)
{
    pe::Label* label = makeLabel(kLatin, true);
    pe::DrawList list;
    label->visit(list, pe::Mat4::identity(), true); // the first frame makes the picture
    const std::uint64_t before = pe::LabelRasterizer::rasterizationCount();
    for (auto _ : state) {
        list.clear();
        label->visit(list, pe::Mat4::identity(), true);
        benchmark::DoNotOptimize(list.getTriangleCount());
    }
    reportRasterizations(state, before);
    label->release();
}
BENCHMARK(BM_UnchangedLabelFrame);

// Frames of a label whose text changes every frame (a running counter).
void BM_ChangingLabelFrame(benchmark::State& state)
{
    const bool thai = state.range(0) != 0;
    const bool effects = state.range(1) != 0;
    pe::Label* label = makeLabel(thai ? kThai : kLatin, effects);
    pe::DrawList list;
    const std::string base = thai ? kThai : kLatin;
    int counter = 0;
    const std::uint64_t before = pe::LabelRasterizer::rasterizationCount();
    for (auto _ : state) {
        label->setString(base + " " + std::to_string(counter++ % 1000));
        list.clear();
        label->visit(list, pe::Mat4::identity(), true);
        benchmark::DoNotOptimize(list.getTriangleCount());
    }
    reportRasterizations(state, before);
    label->release();
}
BENCHMARK(BM_ChangingLabelFrame)
    ->ArgNames({"thai", "outline_shadow"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
