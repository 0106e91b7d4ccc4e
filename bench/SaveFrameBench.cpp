// Wall time of the two play-time frames that store a setting, on a data
// folder on a real disk (the build tree's, or $PELMORA_BENCH_DATA): the
// level change's heaviest frame (the next board built, "LAST_PLAYED_LEVEL"
// stored) and the theme apply frame (the prefetched theme swapped in,
// "CURRENT_THEME" stored). Side by side, the same frames with the setting
// already holding the value they store, so that they write nothing. Wall
// time, not processor time: a durable write's cost is mostly waiting for
// the disk. Prints both figures and the ratio per frame on the last lines,
// and what storing one changed setting costs the thread that stores it.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/control/GameController.h"
#include "game/game/Game.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"

#include "RunTimesReporter.h"

#if __has_include("engine/io/SaveWriter.h")
#include "engine/io/SaveWriter.h"
#define PELMORA_BENCH_HAS_SAVE_WRITER 1
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The title of the first board settles within 3 s; the exit animation and
// the next board take 0.75 s and a few frames.
constexpr int kSettleFrames = 180;
constexpr int kChangeFrames = 60;
constexpr int kFromLevel = 219;
constexpr int kClassic = 1;
constexpr int kContrast = 2;
constexpr const char* kLastPlayedLevelKey = "LAST_PLAYED_LEVEL";
constexpr const char* kCurrentThemeKey = "CURRENT_THEME";

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for writes handed to a writer thread (none when every write is done
// in the frame that asks for it), so that one run's write never overlaps the
// next run's frames.
void settleWrites()
{
#ifdef PELMORA_BENCH_HAS_SAVE_WRITER
    pe::SaveWriter::getInstance().flush();
#endif
}

class SaveWorld {
public:
    SaveWorld()
    {
        const char* folder = std::getenv("PELMORA_BENCH_DATA");
        const std::filesystem::path base =
            folder && *folder ? std::filesystem::path(folder) : std::filesystem::path(PELMORA_BINARY_DIR);
        m_dataDir = base / ("pelmora-savebench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dataDir);
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setWritablePath(m_dataDir.string() + "/");
        files.setSearchPaths({"hd", "sd"});
        pe::KeyValueStore::getInstance().reload();
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize({640.0f, 960.0f});
        director->setDesignResolutionSize(320, 480, pe::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(2.0f);
        ThemeManager::getInstance();
        LocalizeManager::getInstance();
        GameController::getInstance()->firstInstall();
        settleWrites();
    }
    ~SaveWorld()
    {
        settleWrites();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }

    // The slowest frame of a level change from kFromLevel to the next.
    double levelChange(bool writes)
    {
        pe::Director* director = pe::Director::getInstance();
        srand48(7);
        GameController::getInstance()->setLevelIndex(kFromLevel);
        pe::Scene* scene = Game::createScene();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        for (int i = 0; i < kSettleFrames; ++i)
            director->mainLoop(kFrameSeconds);
        // The first board stored its level; the next one stores its own,
        // unless the setting holds it already.
        (void)pe::KeyValueStore::getInstance().setIntegerForKey(kLastPlayedLevelKey,
                                                                writes ? kFromLevel : kFromLevel + 1);
        settleWrites();
        GameController::getInstance()->nextLevel(true);
        double slowest = 0.0;
        for (int i = 0; i < kChangeFrames; ++i) {
            const Clock::time_point start = Clock::now();
            director->mainLoop(kFrameSeconds);
            slowest = std::max(slowest, millisecondsSince(start));
        }
        settleWrites();
        pe::AutoreleasePool::instance().drain();
        return slowest;
    }

    // One changed setting stored: what the frame pays for a save.
    double storeSetting(int value)
    {
        const Clock::time_point start = Clock::now();
        (void)pe::KeyValueStore::getInstance().setIntegerForKey("MAX_HINT", value);
        const double stored = millisecondsSince(start);
        settleWrites();
        return stored;
    }

    // The frame that applies a prefetched theme.
    double themeApply(bool writes)
    {
        ThemeManager* themes = ThemeManager::getInstance();
        const int theme = m_theme == kClassic ? kContrast : kClassic;
        themes->prefetchTheme(theme);
        while (!themes->isThemeReady(theme))
            pe::Director::getInstance()->mainLoop(kFrameSeconds);
        (void)pe::KeyValueStore::getInstance().setIntegerForKey(kCurrentThemeKey, writes ? m_theme : theme);
        settleWrites();
        const Clock::time_point start = Clock::now();
        themes->setCurrentTheme(theme);
        const double frame = millisecondsSince(start);
        m_theme = theme;
        settleWrites();
        return frame;
    }

private:
    std::filesystem::path m_dataDir;
    // The theme applied last: start-up applies the default one.
    int m_theme = kClassic;
};

SaveWorld& world()
{
    static SaveWorld instance;
    return instance;
}

// Median of the runs: the disk's own spread is part of the figure, the
// machine's odd stall is not.
void report(benchmark::State& state, std::vector<double>& frames)
{
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["min_ms"] = frames.front();
    state.counters["max_ms"] = frames.back();
}

void BM_LevelChangeFrame(benchmark::State& state)
{
    pe::setLogSink([](const std::string&) {});
    const bool writes = state.range(0) != 0;
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(world().levelChange(writes));
        state.SetIterationTime(frames.back() / 1e3);
    }
    report(state, frames);
}
BENCHMARK(BM_LevelChangeFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_ThemeApplyFrame(benchmark::State& state)
{
    pe::setLogSink([](const std::string&) {});
    const bool writes = state.range(0) != 0;
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(world().themeApply(writes));
        state.SetIterationTime(frames.back() / 1e3);
    }
    report(state, frames);
}
BENCHMARK(BM_ThemeApplyFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_StoreSetting(benchmark::State& state)
{
    pe::setLogSink([](const std::string&) {});
    std::vector<double> stores;
    int value = 100;
    for (auto _ : state) {
        stores.push_back(world().storeSetting(++value));
        state.SetIterationTime(stores.back() / 1e3);
    }
    report(state, stores);
}
BENCHMARK(BM_StoreSetting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const RunTimesReporter& runs) {
        for (const char* name : {"LevelChangeFrame", "ThemeApplyFrame"}) {
            const std::string saving = std::string("BM_") + name + "/1";
            const std::string silent = std::string("BM_") + name + "/0";
            const double with = runs.counter(saving, "median_ms", 0.0);
            const double without = runs.counter(silent, "median_ms", 0.0);
            if (with <= 0 || without <= 0)
                continue;
            std::printf("%s: storing a setting %.2f ms (%.2f-%.2f), writing nothing %.2f ms (%.2f-%.2f), "
                        "ratio %.2f\n",
                        name, with, runs.counter(saving, "min_ms", 0.0), runs.counter(saving, "max_ms", 0.0), without,
                        runs.counter(silent, "min_ms", 0.0), runs.counter(silent, "max_ms", 0.0), with / without);
        }
        std::printf("StoreSetting: one changed setting stored, on the calling thread %.3f ms (%.3f-%.3f)\n",
                    runs.counter("BM_StoreSetting", "median_ms", 0.0), runs.counter("BM_StoreSetting", "min_ms", 0.0),
                    runs.counter("BM_StoreSetting", "max_ms", 0.0));
    });
}
