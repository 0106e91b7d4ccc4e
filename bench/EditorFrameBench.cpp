// The level editor's main-thread work per frame (scene updates, the board
// rebuilt after an edit, label rasterising; no drawing) on a full 10 x 12
// board with twelve coins, on the shipped content at the 2x art of a
// 640-pixel frame. A still frame is one in which nothing changes and the
// proof has answered; an editing frame makes one edit as a tap would (a
// direction toggled, a hole made or filled, a coin placed, moved or erased)
// and asks the worker for a new proof. The proof runs on the worker, so its
// time is not in these figures; "proof wall ms" is the wall time from the
// last edit until its answer was shown (frames run back to back meanwhile). Processor time of the main thread, so
// a shared machine's waits do not count. The ratios are printed last:
//   worst editing frame / worst still frame
//   median editing frame / median still frame
//
//   SDL_VIDEODRIVER=dummy build/bench/EditorFrameBench

#include "RunTimesReporter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/ApplicationManager.h"
#include "game/data/BoardLimits.h"
#include "game/editor/EditorScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerRun = 120;
constexpr int kCoins = 12;

void useShippedContent()
{
    static const bool ready = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "pelmora-bench-XXXXXX").string();
        if (mkdtemp(folder.data()))
            pe::FileUtils::getInstance().setWritablePath(folder + "/");
        pe::KeyValueStore::getInstance().reload();
        pe::FileUtils::getInstance().setSearchPaths({"hd", "sd"});
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize({640.0f, 960.0f});
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(2.0f);
        ApplicationManager::getInstance();
        return true;
    }();
    (void)ready;
}

double milliseconds(const std::function<void()>& work)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) * 1e-6;
    };
    const double start = now();
    work();
    return now() - start;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A new editor on the largest board, coins on the diagonal-ish spots of
// the top rows, its proof answered.
EditorScene* openEditor()
{
    EditorScene::resetSession();
    pe::Scene* scene = EditorScene::createScene();
    if (!scene)
        return nullptr;
    pe::Director* director = pe::Director::getInstance();
    director->replaceScene(scene);
    director->mainLoop(kFrame);
    auto* editor = dynamic_cast<EditorScene*>(scene->getChildren().at(0));
    editor->resize(BoardLimits::kMaxColumns, BoardLimits::kMaxRows);
    for (int coin = 0; coin < kCoins; ++coin)
        editor->tapSlot((coin * 3) % BoardLimits::kMaxColumns, coin);
    editor->waitForProof();
    director->mainLoop(kFrame);
    return editor;
}

// One edit of a cycle that touches every kind of change.
void edit(EditorScene& editor, int frame)
{
    switch (frame % 6) {
    case 0:
        editor.toggleDirection(DIRECTION_D);
        break;
    case 1:
        editor.chooseTool(EditorScene::Tool::Hole);
        editor.tapSlot(9, 11);
        break;
    case 2:
        editor.tapSlot(9, 11);
        break;
    case 3:
        editor.chooseTool(EditorScene::Tool::Coin);
        editor.tapSlot(5, 11);
        break;
    case 4:
        editor.dragSlot(5, 11, 6, 11);
        break;
    default:
        editor.chooseTool(EditorScene::Tool::Erase);
        editor.tapSlot(6, 11);
        editor.chooseTool(EditorScene::Tool::Coin);
        break;
    }
}

void BM_EditorStillFrame(benchmark::State& state)
{
    useShippedContent();
    pe::Director* director = pe::Director::getInstance();
    double worst = 0.0;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        EditorScene* editor = openEditor();
        state.ResumeTiming();
        if (!editor) {
            state.SkipWithError("the editor could not be made");
            return;
        }
        for (int i = 0; i < kFramesPerRun; ++i) {
            const double frame = milliseconds([&] { director->mainLoop(kFrame); });
            worst = std::max(worst, frame);
            frames.push_back(frame);
        }
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["worst frame ms"] = worst;
    state.counters["median frame ms"] = median(frames);
}
BENCHMARK(BM_EditorStillFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorEditFrame(benchmark::State& state)
{
    useShippedContent();
    pe::Director* director = pe::Director::getInstance();
    double worst = 0.0;
    double proofWall = 0.0;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        EditorScene* editor = openEditor();
        state.ResumeTiming();
        if (!editor) {
            state.SkipWithError("the editor could not be made");
            return;
        }
        for (int i = 0; i < kFramesPerRun; ++i) {
            const double frame = milliseconds([&] {
                edit(*editor, i);
                director->mainLoop(kFrame);
            });
            worst = std::max(worst, frame);
            frames.push_back(frame);
        }
        // Until the last edit's answer is shown (bounded: the proof's work
        // is capped).
        const auto asked = std::chrono::steady_clock::now();
        while (!editor->getProof())
            director->mainLoop(kFrame);
        proofWall = std::max(
            proofWall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["worst frame ms"] = worst;
    state.counters["median frame ms"] = median(frames);
    state.counters["proof wall ms (worst run)"] = proofWall;
}
BENCHMARK(BM_EditorEditFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const RunTimesReporter& runs) {
        const double stillWorst = runs.counter("BM_EditorStillFrame", "worst frame ms", 0.0);
        const double editWorst = runs.counter("BM_EditorEditFrame", "worst frame ms", 0.0);
        const double stillMedian = runs.counter("BM_EditorStillFrame", "median frame ms", 0.0);
        const double editMedian = runs.counter("BM_EditorEditFrame", "median frame ms", 0.0);
        if (stillWorst > 0 && editWorst > 0)
            std::printf("worst editing frame / worst still frame: %.3f ms / %.3f ms = %.2f\n", editWorst, stillWorst,
                        editWorst / stillWorst);
        if (stillMedian > 0 && editMedian > 0)
            std::printf("median editing frame / median still frame: %.3f ms / %.3f ms = %.2f\n", editMedian,
                        stillMedian, editMedian / stillMedian);
    });
}
