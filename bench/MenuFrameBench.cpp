// The game's own work per frame (scene updates, building, label
// rasterisation; no drawing) while the main menu makes its entrance and
// while a theme is switched, on the shipped content at the 2x art of a
// 640-pixel frame. Each iteration is one whole run; the counters give its
// worst frame and the frame that builds the menu, in milliseconds, against a
// 60 Hz frame's budget of 4 ms of our own work. The raw font library doing
// the menu's rasterising is ToolkitBuildBench's BM_MainMenuTextsRawTtf.

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/ApplicationManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ThemeSelectScene.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEntranceFrames = 210; // 3.5 s: the cover, the title, the controls
constexpr int kClassic = 1;
constexpr int kContrast = 2;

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

// The main thread's own processor time for `work`, in milliseconds: on a
// shared machine, wall time would also count the waits for a processor.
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

// The frame that makes the menu scene (as the splash's or the theme select's
// call-back does) and its entrance, frame by frame.
void runEntrance(double& buildFrame, double& worstFrame)
{
    pe::Director* director = pe::Director::getInstance();
    buildFrame = milliseconds([&] {
        if (pe::Scene* menu = MainMenu::createScene(true))
            director->replaceScene(menu);
        director->mainLoop(kFrame);
    });
    worstFrame = buildFrame;
    for (int i = 0; i < kEntranceFrames; ++i)
        worstFrame = std::max(worstFrame, milliseconds([&] { director->mainLoop(kFrame); }));
}

void BM_MainMenuEntrance(benchmark::State& state)
{
    useShippedContent();
    ThemeManager::getInstance()->setCurrentTheme(kClassic);
    // The first run opens the fonts and rasterises every text once (a cold
    // start); the later ones find them in the label cache.
    double coldBuild = -1.0, coldWorst = 0.0, build = 0.0, worst = 0.0, worstBuild = 0.0, worstOther = 0.0;
    for (auto _ : state) {
        runEntrance(build, worst);
        if (coldBuild < 0.0) {
            coldBuild = build;
            coldWorst = worst;
        } else {
            worstBuild = std::max(worstBuild, build);
            worstOther = std::max(worstOther, worst);
        }
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["cold build frame ms"] = coldBuild;
    state.counters["cold worst frame ms"] = coldWorst;
    state.counters["warm build frame ms (worst run)"] = worstBuild;
    state.counters["warm worst frame ms (worst run)"] = worstOther;
}
BENCHMARK(BM_MainMenuEntrance)->Unit(benchmark::kMillisecond)->Iterations(20);

// The theme select's way: the chosen theme's sheets read a slice per frame
// (the prefetch), then the frame that applies it (sheets and effects
// swapped, the choice stored), then the rebuilt menu's frame and its
// entrance. The prefetch counters add up every slice, for comparison with
// the one frame that reads everything at once (BM_ThemeSwitchAtOnce).
void BM_ThemeSwitch(benchmark::State& state)
{
    useShippedContent();
    ThemeManager* themes = ThemeManager::getInstance();
    pe::Director* director = pe::Director::getInstance();
    double prefetchWorst = 0.0, prefetchTotal = 0.0, apply = 0.0, build = 0.0, worst = 0.0;
    int prefetchFrames = 0;
    int theme = kContrast;
    for (auto _ : state) {
        double runTotal = 0.0;
        int frames = 0;
        do {
            const double frame = milliseconds([&] {
                if (frames == 0)
                    themes->prefetchTheme(theme);
                director->mainLoop(kFrame);
            });
            prefetchWorst = std::max(prefetchWorst, frame);
            runTotal += frame;
            ++frames;
        } while (!themes->isThemeReady(theme));
        prefetchTotal = std::max(prefetchTotal, runTotal);
        prefetchFrames = std::max(prefetchFrames, frames);
        apply = std::max(apply, milliseconds([&] {
                             themes->setCurrentTheme(theme);
                             director->mainLoop(kFrame);
                         }));
        double runBuild = 0.0, runWorst = 0.0;
        runEntrance(runBuild, runWorst);
        build = std::max(build, runBuild);
        worst = std::max(worst, runWorst);
        theme = theme == kContrast ? kClassic : kContrast;
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["prefetch frames (worst run)"] = prefetchFrames;
    state.counters["worst prefetch frame ms"] = prefetchWorst;
    state.counters["prefetch total ms (worst run)"] = prefetchTotal;
    state.counters["apply frame ms (worst run)"] = apply;
    state.counters["build frame ms (worst run)"] = build;
    state.counters["worst entrance frame ms"] = worst;
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond)->Iterations(10);

// The frame that opens the theme select (its previews read) and the frames
// of its first second, in which the shown theme's preview fades in.
void BM_ThemeSelectOpen(benchmark::State& state)
{
    useShippedContent();
    pe::Director* director = pe::Director::getInstance();
    double coldOpen = -1.0, open = 0.0, worst = 0.0;
    for (auto _ : state) {
        const double runOpen = milliseconds([&] {
            if (pe::Scene* select = ThemeSelectScene::create())
                director->replaceScene(select);
            director->mainLoop(kFrame);
        });
        if (coldOpen < 0.0)
            coldOpen = runOpen;
        else
            open = std::max(open, runOpen);
        for (int i = 0; i < 60; ++i)
            worst = std::max(worst, milliseconds([&] { director->mainLoop(kFrame); }));
        ThemeManager::getInstance()->dropPrefetch();
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["cold open frame ms"] = coldOpen;
    state.counters["warm open frame ms (worst run)"] = open;
    state.counters["worst later frame ms"] = worst;
}
BENCHMARK(BM_ThemeSelectOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each language in turn (Thai, Spanish, Japanese, English): the frame that
// chooses it (its tables read, its fonts looked up, as the language dialog
// does) and the frame that builds the menu in it, as the dialog's white
// cover does. The first round meets each
// language's font for the first time; the later ones find it open.
void BM_LanguageSwitch(benchmark::State& state)
{
    useShippedContent();
    ThemeManager::getInstance()->setCurrentTheme(kClassic);
    constexpr LANG_INFO_TYPE kRound[] = {1, 2, 3, 0};
    double coldChoose = 0.0, coldBuild = 0.0, choose = 0.0, build = 0.0;
    bool first = true;
    for (auto _ : state) {
        for (LANG_INFO_TYPE language : kRound) {
            const double chooseFrame = milliseconds([&] {
                LocalizeManager::getInstance()->setCurrentLanguge(language);
                LocalizeManager::getInstance()->prepareFonts();
                pe::Director::getInstance()->mainLoop(kFrame);
            });
            double buildFrame = 0.0, worstFrame = 0.0;
            runEntrance(buildFrame, worstFrame);
            (first ? coldChoose : choose) = std::max(first ? coldChoose : choose, chooseFrame);
            (first ? coldBuild : build) = std::max(first ? coldBuild : build, std::max(buildFrame, worstFrame));
        }
        first = false;
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["cold choose frame ms (worst language)"] = coldChoose;
    state.counters["cold build frame ms (worst language)"] = coldBuild;
    state.counters["warm choose frame ms (worst)"] = choose;
    state.counters["warm build frame ms (worst)"] = build;
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same switch with nothing prefetched: the applying frame reads the
// sheets itself, through the image library in one go.
void BM_ThemeSwitchAtOnce(benchmark::State& state)
{
    useShippedContent();
    double apply = 0.0;
    int theme = kContrast;
    for (auto _ : state) {
        apply = std::max(apply, milliseconds([&] {
                             ThemeManager::getInstance()->setCurrentTheme(theme);
                             pe::Director::getInstance()->mainLoop(kFrame);
                         }));
        theme = theme == kContrast ? kClassic : kContrast;
        pe::AutoreleasePool::instance().drain();
    }
    state.counters["apply frame ms (worst run)"] = apply;
}
BENCHMARK(BM_ThemeSwitchAtOnce)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
