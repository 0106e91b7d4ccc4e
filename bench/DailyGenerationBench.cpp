// What the daily puzzles cost: the time to make one daily level, and the
// main thread's work per frame while the daily screen waits for its week of
// levels from the worker thread, each against a still frame (the same
// screen with every level ready). A frame is the game's own work on the
// main thread (processor time; scene updates, building, label rasterising;
// no drawing), as in MenuFrameBench, at the 2x art of a 640-pixel frame.
//
//   cmake --build build --target DailyGenerationBench && SDL_VIDEODRIVER=dummy build/bench/DailyGenerationBench

#include "RunTimesReporter.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/ApplicationManager.h"
#include "game/control/DailyProgress.h"
#include "game/control/GeneratedLevels.h"
#include "game/menus/DailyMenu.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/services/ThemeManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStillFrames = 120;
constexpr int kClassic = 1;
constexpr long kFirstDay = 20822; // 2027-01-04, a Monday
// A frame never waits this long for the worker; a bound, not a target.
constexpr int kMostFrames = 60 * 600;

std::string s_folder;

void useShippedContent()
{
    static const bool ready = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "pelmora-bench-XXXXXX").string();
        if (mkdtemp(folder.data()))
            s_folder = folder + "/";
        pe::FileUtils::getInstance().setWritablePath(s_folder);
        pe::KeyValueStore::getInstance().reload();
        pe::FileUtils::getInstance().setSearchPaths({"hd", "sd"});
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize({640.0f, 960.0f});
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(2.0f);
        ApplicationManager::getInstance();
        ThemeManager::getInstance()->setCurrentTheme(kClassic);
        DailyProgress::setToday(kFirstDay + 6);
        return true;
    }();
    (void)ready;
}

// Forgets every made level, in memory and on disk.
void forgetLevels()
{
    GeneratedLevels::getInstance().reset();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(s_folder, ec)) {
        if (entry.path().filename().string().rfind("generated_", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
    }
}

double threadMilliseconds(const std::function<void()>& work)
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

bool weekReady()
{
    for (long day = kFirstDay; day < kFirstDay + 7; ++day) {
        if (GeneratedLevels::getInstance().status(levels::DailyPuzzle::levelId(day)) != GeneratedLevels::Status::Ready)
            return false;
    }
    return true;
}

void openDailyScreen()
{
    if (pe::Scene* scene = DailyMenu::createScene())
        pe::Director::getInstance()->replaceScene(scene);
}

// The daily screen with its week ready: the frames a player sees when
// nothing is being made.
void BM_StillFrame(benchmark::State& state)
{
    useShippedContent();
    DailyMenu::requestWeek(kFirstDay + 6);
    GeneratedLevels::getInstance().waitIdle();
    pe::Director* director = pe::Director::getInstance();
    openDailyScreen();
    for (int i = 0; i < 10; ++i)
        director->mainLoop(kFrame);
    double worst = 0.0;
    for (auto _ : state) {
        double total = 0.0;
        for (int i = 0; i < kStillFrames; ++i) {
            const double frame = threadMilliseconds([&] { director->mainLoop(kFrame); });
            total += frame;
            worst = std::max(worst, frame);
        }
        state.SetIterationTime(total / kStillFrames / 1e3);
    }
    state.counters["worst still frame ms"] = worst;
    pe::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_StillFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The daily screen opened with nothing made: the worker makes the week
// while the main thread runs frames. The iteration's time is the worst of
// those frames; the counters give how many frames it took and the wall time.
void BM_FramesWhileGenerating(benchmark::State& state)
{
    useShippedContent();
    pe::Director* director = pe::Director::getInstance();
    double frames = 0.0, wall = 0.0, worstOpen = 0.0;
    for (auto _ : state) {
        forgetLevels();
        const auto start = std::chrono::steady_clock::now();
        const double open = threadMilliseconds([&] {
            openDailyScreen();
            director->mainLoop(kFrame);
        });
        double worst = 0.0;
        int count = 0;
        while (!weekReady() && count < kMostFrames) {
            worst = std::max(worst, threadMilliseconds([&] { director->mainLoop(kFrame); }));
            ++count;
        }
        // The frame that finds the last day ready redraws the screen's lines.
        worst = std::max(worst, threadMilliseconds([&] { director->mainLoop(kFrame); }));
        wall =
            std::max(wall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        frames = std::max(frames, static_cast<double>(count));
        worstOpen = std::max(worstOpen, open);
        state.SetIterationTime(worst / 1e3);
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["frames until the week is made (most)"] = frames;
    state.counters["wall ms until the week is made (most)"] = wall;
    state.counters["opening frame ms (worst)"] = worstOpen;
}
BENCHMARK(BM_FramesWhileGenerating)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One daily level made (on this thread), a different day each iteration,
// four weeks in all so that every weekday counts four times.
void BM_DailyLevel(benchmark::State& state)
{
    useShippedContent();
    long day = kFirstDay;
    double fastest = 1e9, slowest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(levels::DailyPuzzle::generate(day++));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        fastest = std::min(fastest, ms);
        slowest = std::max(slowest, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["fastest level ms"] = fastest;
    state.counters["slowest level ms"] = slowest;
}
BENCHMARK(BM_DailyLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(28);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const RunTimesReporter& runs) {
        const double still = runs.ms("BM_StillFrame");
        const double level = runs.ms("BM_DailyLevel");
        const double worst = runs.ms("BM_FramesWhileGenerating");
        if (still <= 0)
            return;
        std::printf("still frame: %.3f ms of main-thread work\n", still);
        if (level > 0)
            std::printf("daily level: mean %.1f ms (fastest %.1f, slowest %.1f) = %.0f still frames\n", level,
                        runs.counter("BM_DailyLevel", "fastest level ms", 0),
                        runs.counter("BM_DailyLevel", "slowest level ms", 0), level / still);
        if (worst > 0)
            std::printf("worst frame while the worker makes the week: %.3f ms / %.3f ms = %.2f still frames "
                        "(budget: 4 ms of our work in a 60 Hz frame)\n",
                        worst, still, worst / still);
    });
}
