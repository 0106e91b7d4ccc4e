// Frame cost of the play scene on the largest shipped levels at 640x960
// (software renderer): the level title sequence, a level change (the
// exit animation, the next board built, its title again), and a hint step
// played by a finger (the guide, its pulsing target and the dotted link, then
// the hinted coin dragged across the board with its preview and its guide
// lines, which end at the board's last cells). Each frame is
// stepped, drawn and presented as the game does it; the same frames'
// triangles, recorded on the way, are then replayed through raw
// SDL_RenderGeometryRaw calls on the same software renderer. Prints both
// frame times, their ratio (target <= 1.30) and the largest share of one
// frame spent in the game's own work (updates, building, label
// rasterisation; target <= 4 ms).

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/control/GameController.h"
#include "game/board/BoardMove.h"
#include "game/game/Game.h"
#include "game/game/Game_Base.h"
#include "game/pieces/Cell.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"

#include "RunTimesReporter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr float kViewScale = 2.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The title flies in, shrinks and the board becomes ready within 3 s.
constexpr int kTitleFrames = 180;
// The exit (0.75 s), the next board and its title (3 s).
constexpr int kChangeFrames = 225;
// The hint: shown once the board is ready; the finger presses the hinted
// coin after kHintPressFrame frames, moves for kHintDragFrames, releases.
constexpr int kHintFrames = 150;
constexpr int kHintPressFrame = 60;
constexpr int kHintDragFrames = 60;
// The largest levels: 10 x 12 boards with ten coins.
constexpr int kFromLevel = 219;
constexpr int kLargestLevel = 220;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One frame's triangles as the raw replay draws them.
struct RecordedBatch {
    pe::RefPtr<pe::Texture> texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};
struct RecordedFrame {
    std::vector<float> positions; // pixels
    std::vector<SDL_Color> colors;
    std::vector<float> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<RecordedBatch> batches;
};

RecordedFrame record(const pe::DrawList& list)
{
    RecordedFrame frame;
    for (const pe::DrawVertex& v : list.getVertices()) {
        frame.positions.push_back(v.position.x * kViewScale);
        frame.positions.push_back(kFrameHeight - v.position.y * kViewScale);
        frame.colors.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
        frame.uvs.push_back(v.uv.x);
        frame.uvs.push_back(v.uv.y);
    }
    frame.indices = list.getIndices();
    for (const pe::DrawBatch& b : list.getBatches())
        frame.batches.push_back({b.texture, b.firstIndex, b.indexCount});
    return frame;
}

// What one run of a sequence measured.
struct SequenceRun {
    double frameMilliseconds = 0.0;       // sum over the frames: step, draw, present
    std::vector<double> gameMilliseconds; // per frame, the work outside drawing
    std::vector<RecordedFrame> frames;
};

// The game as it runs headless, with the shipped data, a fresh data folder
// and the level database copied in.
class PlayWorld {
public:
    PlayWorld()
    {
        // PELMORA_BENCH_DATA picks the folder the settings are written to: their
        // durable write (flushed to disk) dominates a level change's frame on
        // a real disk and is near free on a memory file system.
        const char* folder = std::getenv("PELMORA_BENCH_DATA");
        const std::filesystem::path base =
            folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
        m_dataDir = base / ("pelmora-playbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dataDir);
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setWritablePath(m_dataDir.string() + "/");
        files.setSearchPaths({"hd", "sd"});
        pe::KeyValueStore::getInstance().reload();
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize({static_cast<float>(kFrameWidth), static_cast<float>(kFrameHeight)});
        director->setDesignResolutionSize(320, 480, pe::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(kViewScale);
        m_backend = pe::RenderBackend::createHeadless(kFrameWidth, kFrameHeight);
        if (m_backend)
            m_backend->setViewTransform(kViewScale, pe::Vec2());
        ThemeManager::getInstance();
        LocalizeManager::getInstance();
        GameController::getInstance()->firstInstall();
    }
    ~PlayWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }

    bool ok() const { return m_backend != nullptr; }

    // Opens `level` and runs `frames` frames; with `changeAfter` >= 0 the
    // level changes to the next one after that many frames, and only the
    // frames from then on are measured.
    SequenceRun run(int level, int frames, int changeAfter, bool recordFrames,
                    const std::function<void(int frame)>& eachFrame = {})
    {
        SequenceRun result;
        pe::Director* director = pe::Director::getInstance();
        double drawMilliseconds = 0.0;
        director->setRenderCallback([this, &drawMilliseconds](const pe::DrawList& list) {
            const Clock::time_point start = Clock::now();
            m_backend->clear(pe::Color4B(0, 0, 0, 255));
            m_backend->draw(list);
            m_backend->present();
            drawMilliseconds = millisecondsSince(start);
        });
        srand48(7);
        GameController::getInstance()->setLevelIndex(level);
        pe::Scene* scene = Game::createScene();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->mainLoop(kFrameSeconds);
        const int warm = changeAfter < 0 ? 0 : changeAfter;
        for (int i = 0; i < warm; ++i)
            director->mainLoop(kFrameSeconds);
        if (changeAfter >= 0 && !eachFrame)
            GameController::getInstance()->nextLevel(true);
        for (int i = 0; i < frames; ++i) {
            if (eachFrame)
                eachFrame(i);
            const Clock::time_point start = Clock::now();
            director->mainLoop(kFrameSeconds);
            const double frame = millisecondsSince(start);
            result.frameMilliseconds += frame;
            result.gameMilliseconds.push_back(frame - drawMilliseconds);
            if (recordFrames)
                result.frames.push_back(record(director->getDrawList()));
        }
        director->setRenderCallback({});
        return result;
    }

    std::filesystem::path m_dataDir;
    std::unique_ptr<pe::RenderBackend> m_backend;
};

PlayWorld& world()
{
    static PlayWorld instance;
    return instance;
}

std::map<std::string, std::vector<RecordedFrame>>& recordings()
{
    static std::map<std::string, std::vector<RecordedFrame>> frames;
    return frames;
}

std::map<std::string, double>& worstGameWork()
{
    static std::map<std::string, double> worst;
    return worst;
}

std::map<std::string, double>& largestGameWorkSeen()
{
    static std::map<std::string, double> largest;
    return largest;
}

void runSequence(benchmark::State& state, const std::string& name, int level, int frames, int changeAfter,
                 const std::function<void(int frame)>& eachFrame = {})
{
    if (!world().ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Quiet: the game's log lines are not what is measured.
    pe::setLogSink([](const std::string&) {});
    // Every run plays the same frames (the random generator is seeded), so a
    // frame's work is its least over the runs: what the machine's other load
    // added to one run is not the game's.
    std::vector<double> least;
    double largestSeen = 0.0;
    bool first = true;
    for (auto _ : state) {
        SequenceRun run = world().run(level, frames, changeAfter, first, eachFrame);
        if (first) {
            recordings()[name] = std::move(run.frames);
            least = run.gameMilliseconds;
        }
        for (std::size_t i = 0; i < least.size() && i < run.gameMilliseconds.size(); ++i) {
            least[i] = std::min(least[i], run.gameMilliseconds[i]);
            largestSeen = std::max(largestSeen, run.gameMilliseconds[i]);
        }
        first = false;
        state.SetIterationTime(run.frameMilliseconds / 1e3 / frames);
    }
    const double worst = least.empty() ? 0.0 : *std::max_element(least.begin(), least.end());
    worstGameWork()[name] = worst;
    largestGameWorkSeen()[name] = largestSeen;
    state.counters["worst_game_ms"] = worst;
    state.counters["largest_seen_ms"] = largestSeen;
}

void BM_TitleSequence(benchmark::State& state)
{
    runSequence(state, "title", kLargestLevel, kTitleFrames, -1);
}
BENCHMARK(BM_TitleSequence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelChange(benchmark::State& state)
{
    runSequence(state, "change", kFromLevel, kChangeFrames, kTitleFrames);
}
BENCHMARK(BM_LevelChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The hint of the board's first step, then its coin dragged to its cell by
// one finger: the touch events go in before the frame they belong to.
void playHintStep(int frame)
{
    auto* layer = dynamic_cast<Game_Base*>(pe::Director::getInstance()->getRunningScene()->getChildren().front());
    auto* board = layer ? dynamic_cast<BoardMove*>(layer->getBoard()) : nullptr;
    if (!board || board->getHints().empty())
        return;
    GameController* controller = GameController::getInstance();
    const GridData_ step = board->getHints().front();
    const auto world = [](const pe::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
    const pe::Node* cell = board->getCellFromGrid({static_cast<float>(step.x), static_cast<float>(step.y)});
    const pe::Node* coin = board->getChildByTag(board->getCoinTagBase() + step.value);
    if (frame == 0) {
        controller->setMaxHint(1);
        controller->usingHint();
        board->processHint();
        return;
    }
    if (!cell || !coin)
        return;
    // Where the finger went down, for the moves after it.
    static pe::Vec2 from;
    pe::EventDispatcher& events = pe::Director::getInstance()->getEventDispatcher();
    if (frame == kHintPressFrame) {
        from = world(coin);
        events.dispatchTouchBegan(1, from);
    } else if (frame > kHintPressFrame && frame <= kHintPressFrame + kHintDragFrames) {
        // Out over the board's far side first, then onto the target.
        const float share = static_cast<float>(frame - kHintPressFrame) / kHintDragFrames;
        const pe::Vec2 to = world(cell);
        const pe::Vec2 far{to.x < 320.0f ? 600.0f : 40.0f, from.y};
        const pe::Vec2 at = share < 0.5f ? from + (far - from) * (share * 2.0f) : far + (to - far) * (share * 2.0f - 1.0f);
        events.dispatchTouchMoved(1, at);
    } else if (frame == kHintPressFrame + kHintDragFrames + 1) {
        events.dispatchTouchEnded(1, world(cell));
    }
}

void BM_HintStep(benchmark::State& state)
{
    runSequence(state, "hint", kLargestLevel, kHintFrames, kTitleFrames, &playHintStep);
}
BENCHMARK(BM_HintStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The recorded frames of `name` through raw geometry calls, per frame.
void replay(benchmark::State& state, const std::string& name)
{
    const std::vector<RecordedFrame>& frames = recordings()[name];
    // The game's own software renderer and frame: a device texture belongs to
    // the renderer it was made on, and the game's are made on this one.
    SDL_Renderer* renderer = world().ok() ? world().m_backend->getSdlRenderer() : nullptr;
    if (!renderer || frames.empty()) {
        state.SkipWithError("nothing recorded, or no software renderer");
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The device textures exist already, as the game's do after its first frame.
    std::map<const pe::Texture*, SDL_Texture*> textures;
    for (const RecordedFrame& frame : frames)
        for (const RecordedBatch& b : frame.batches)
            if (b.texture && !textures.count(b.texture.get()))
                textures[b.texture.get()] = b.texture->resolve(renderer);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const RecordedFrame& frame : frames) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            const int count = static_cast<int>(frame.colors.size());
            for (const RecordedBatch& b : frame.batches) {
                if (b.indexCount == 0)
                    continue;
                SDL_Texture* texture = b.texture ? textures[b.texture.get()] : nullptr;
                SDL_RenderGeometryRaw(renderer, texture, frame.positions.data(), 2 * sizeof(float), frame.colors.data(),
                                      sizeof(SDL_Color), frame.uvs.data(), 2 * sizeof(float), count,
                                      frame.indices.data() + b.firstIndex, static_cast<int>(b.indexCount),
                                      sizeof(std::uint32_t));
            }
            SDL_RenderPresent(renderer);
        }
        state.SetIterationTime(millisecondsSince(start) / 1e3 / static_cast<double>(frames.size()));
    }
}

void BM_TitleSequenceReplay(benchmark::State& state)
{
    replay(state, "title");
}
BENCHMARK(BM_TitleSequenceReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_LevelChangeReplay(benchmark::State& state)
{
    replay(state, "change");
}
BENCHMARK(BM_LevelChangeReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_HintStepReplay(benchmark::State& state)
{
    replay(state, "hint");
}
BENCHMARK(BM_HintStepReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const RunTimesReporter& runs) {
        for (const char* name : {"TitleSequence", "LevelChange", "HintStep"}) {
            const double game = runs.ms(std::string("BM_") + name);
            const double raw = runs.ms(std::string("BM_") + name + "Replay");
            if (game <= 0 || raw <= 0)
                continue;
            const std::string key = std::string(name) == "TitleSequence" ? "title"
                                    : std::string(name) == "LevelChange" ? "change"
                                                                         : "hint";
            std::printf("%s: play scene %.3f ms per frame, raw replay %.3f ms, ratio %.2f (target <= 1.30); "
                        "largest game work in one frame %.2f ms (target <= 4; %.2f ms in the slowest run)\n",
                        name, game, raw, game / raw, worstGameWork().count(key) ? worstGameWork().at(key) : 0.0,
                        largestGameWorkSeen().count(key) ? largestGameWorkSeen().at(key) : 0.0);
        }
    });
}
