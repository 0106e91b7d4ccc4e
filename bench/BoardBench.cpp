// The real board of the largest shipped level (10 x 12, the most coins) in
// the board scene, with the shipped default theme, on the software renderer
// at 640 x 960 (design 320 x 480, view scale 2):
//   - its busiest second: right after a restart makes it ready, every coin
//     powers at once and about a hundred powered coins scale in;
//   - idle, once everything has settled (the arrows still pulse), with the
//     heap allocations made per frame counted;
//   - as the baseline of each, that frame's own triangles recorded once and
//     replayed raw through SDL_RenderGeometry on a software renderer of our
//     own, from the same sprite-sheet pictures, with the calls the engine's
//     backend makes for them;
//   - building the next level's board and its first frame on the stage (the
//     pop-in starting).
// The ratios and the allocation count are printed on the last lines:
//   busy / raw replay, idle / raw replay  (target <= 1.3)
//   allocations per idle frame            (target 0)
//   next board built and on the stage     (target < 4 ms)
//
//   SDL_VIDEODRIVER=dummy build/bench/BoardBench

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/data/DataLevel.h"
#include "game/drive/BoardScene.h"
#include "game/services/ThemeManager.h"

#include "RunTimesReporter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Every heap allocation of the program, counted, so an idle frame can be
// shown to make none.
namespace {
std::atomic<std::size_t> g_allocations{0};

// Out of line, so that g++ does not take the free() of memory our own
// operator new took from malloc() for a mismatched pair.
[[gnu::noinline]] void releaseAllocation(void* p) noexcept
{
    std::free(p);
}
} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    releaseAllocation(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    releaseAllocation(p);
}

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

void frames(int count)
{
    for (int i = 0; i < count; ++i)
        pe::Director::getInstance()->mainLoop(kFrameTime);
}

// The largest shipped level: most cells, then most coins.
_Level_Data_ largestShippedLevel()
{
    DataLevel database;
    _Level_Data_ best;
    for (long id = 1;; ++id) {
        _Level_Data_ level;
        if (!database.getLevelDataFromDB(id, level))
            break;
        if (level.cells.size() > best.cells.size()
            || (level.cells.size() == best.cells.size() && level.coins.size() > best.coins.size()))
            best = level;
    }
    return best;
}

// The largest board the game lays out, 10 x 12 without holes, with ten
// right-going coins down the first column: 90 powered coins at once.
_Level_Data_ fullBoard()
{
    _Level_Data_ level;
    level.id = 1;
    level.size = pe::Size(10.0f, 12.0f);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 10; ++x)
            level.cells.push_back({x, y, 0});
    for (std::uint32_t y = 0; y < 10; ++y) {
        _Coin_Data_ coin;
        coin.direction = DIRECTION_R;
        coin.gridY = y;
        level.coins.push_back(coin);
    }
    return level;
}

// The game's services over the built assets and a scratch data folder, the
// scene manager drawing into a headless software backend, and a level's
// board laid out as the board scene shows it, its cells popped in.
class BoardStage {
public:
    explicit BoardStage(bool full)
    {
        char pattern[] = "/tmp/pelmora-bench-XXXXXX";
        if (::mkdtemp(pattern))
            m_dataDir = pattern;
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setWritablePath(m_dataDir + "/");
        files.setSearchPaths({"hd", "sd"});
        pe::KeyValueStore::getInstance().reload();
        m_backend = pe::RenderBackend::createHeadless(kFrameWidth, kFrameHeight);
        if (!m_backend)
            return;
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize(pe::Size(kFrameWidth, kFrameHeight));
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(2.0f);
        m_backend->setViewTransform(director->getViewScale(), director->getVisibleOrigin());
        director->setRenderCallback([this](const pe::DrawList& list) {
            m_backend->clear(pe::Color4B(0, 0, 0, 255));
            m_backend->draw(list);
            m_backend->present();
            m_triangles = list.getTriangleCount();
        });
        ThemeManager::getInstance();
        GameController::getInstance();
        m_level = full ? fullBoard() : largestShippedLevel();
        std::fprintf(stderr, "BoardBench: %s level %u, %gx%g, %zu cells, %zu coins\n", full ? "full" : "shipped",
                     m_level.id, m_level.size.width, m_level.size.height, m_level.cells.size(), m_level.coins.size());
        m_scene = pe::Scene::create();
        director->runWithScene(m_scene.get());
        m_board = makeBoard();
        if (!m_board)
            return;
        m_scene->addChild(m_board.get());
        frames(static_cast<int>(m_level.cells.size()) * kFramesPerSecond / 10 + kFramesPerSecond);
        m_board->restart();
        frames(kFramesPerSecond * 4);
        m_ok = m_board->isReadyToPlay();
    }

    // A board of the level placed as the board scene places it.
    pe::RefPtr<BoardMove> makeBoard() const
    {
        pe::RefPtr<BoardMove> board = dynamic_cast<BoardMove*>(Board::create(m_level));
        if (!board)
            return board;
        const pe::Size win = pe::Director::getInstance()->getVisibleSize();
        const pe::Size size = board->getContentSize();
        board->setScale(std::min(win.width / size.width, win.height * BoardScene::kHeightShare / size.height));
        board->setAnchorPoint({0.5f, 0.5f});
        board->setPosition(win.width / 2.0f, win.height / 2.0f);
        return board;
    }
    ~BoardStage()
    {
        pe::Director* director = pe::Director::getInstance();
        director->setRenderCallback(nullptr);
        director->end();
        director->mainLoop(kFrameTime);
        director->startAnimation();
        m_board = nullptr;
        m_scene = nullptr;
        pe::AutoreleasePool::instance().drain();
        std::error_code ignored;
        if (!m_dataDir.empty())
            std::filesystem::remove_all(m_dataDir, ignored);
    }

    bool ok() const { return m_ok; }
    BoardMove* board() const { return m_board.get(); }
    pe::Scene* scene() const { return m_scene.get(); }
    std::size_t triangles() const { return m_triangles; }

    // Restarts and steps to the frame the board becomes ready: the next
    // frames are the busiest second.
    void toBusySecondStart()
    {
        board()->restart();
        frames(static_cast<int>(BoardMove::kReadyDelay * kFramesPerSecond) + 1);
    }

private:
    std::string m_dataDir;
    std::unique_ptr<pe::RenderBackend> m_backend;
    pe::RefPtr<pe::Scene> m_scene;
    pe::RefPtr<BoardMove> m_board;
    _Level_Data_ m_level;
    std::size_t m_triangles = 0;
    bool m_ok = false;
};

// One stage at a time: the scene manager and the services are the process's.
std::unique_ptr<BoardStage> g_stage;
bool g_stageFull = false;

BoardStage& stage(const benchmark::State& state)
{
    const bool full = state.range(0) != 0;
    if (!g_stage || g_stageFull != full) {
        g_stage.reset();
        g_stage = std::make_unique<BoardStage>(full);
        g_stageFull = full;
    }
    return *g_stage;
}

void BM_BoardBusySecond(benchmark::State& state)
{
    if (!stage(state).ok()) {
        state.SkipWithError("no board stage");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        stage(state).toBusySecondStart();
        state.ResumeTiming();
        frames(kFramesPerSecond);
    }
    state.counters["frames_per_iteration"] = kFramesPerSecond;
    state.counters["triangles_last_frame"] = static_cast<double>(stage(state).triangles());
}
BENCHMARK(BM_BoardBusySecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BoardIdle(benchmark::State& state)
{
    if (!stage(state).ok()) {
        state.SkipWithError("no board stage");
        return;
    }
    frames(kFramesPerSecond * 5);
    const std::size_t before = g_allocations.load();
    std::size_t count = 0;
    for (auto _ : state) {
        frames(1);
        ++count;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(count ? count : 1);
    state.counters["triangles"] = static_cast<double>(stage(state).triangles());
}
BENCHMARK(BM_BoardIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One recorded frame replayed raw: the vertices converted to pixels (y
// down) once, the sheets loaded with SDL_image, one SDL_RenderGeometry per
// batch, plain-colour triangles of a sheet's white region untextured in runs.
class RawReplay {
public:
    explicit RawReplay(const pe::DrawList& list)
    {
        const std::vector<pe::DrawVertex>& vertices = list.getVertices();
        m_indices.assign(list.getIndices().begin(), list.getIndices().end());
        const float scale = pe::Director::getInstance()->getViewScale();
        m_vertices.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const pe::DrawVertex& v = vertices[i];
            m_vertices[i] = {{v.position.x * scale, kFrameHeight - v.position.y * scale},
                             {v.color.r, v.color.g, v.color.b, v.color.a},
                             {v.uv.x, v.uv.y}};
        }
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_renderer)
            return;
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        for (const pe::DrawBatch& batch : list.getBatches()) {
            if (batch.indexCount == 0)
                continue;
            SDL_Texture* texture = nullptr;
            if (batch.texture) {
                texture = load(batch.texture);
                if (!texture) {
                    m_failed = true;
                    continue;
                }
            }
            split(list, batch, texture);
        }
    }
    ~RawReplay()
    {
        for (auto& [path, texture] : m_textures)
            SDL_DestroyTexture(texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_surface)
            SDL_FreeSurface(m_surface);
    }
    bool ok() const { return m_renderer && !m_failed; }
    std::size_t calls() const { return m_calls.size(); }

    void frame()
    {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        for (const Call& call : m_calls)
            SDL_RenderGeometry(m_renderer, call.texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                               m_indices.data() + call.first, call.count);
        SDL_RenderPresent(m_renderer);
    }

private:
    struct Call {
        SDL_Texture* texture;
        int first;
        int count;
    };

    SDL_Texture* load(pe::Texture* texture)
    {
        const std::string& path = texture->getPath();
        if (auto found = m_textures.find(path); found != m_textures.end())
            return found->second;
        SDL_Surface* pixels = IMG_Load(pe::FileUtils::getInstance().fullPathForFilename(path).c_str());
        if (!pixels) {
            std::fprintf(stderr, "BoardBench: cannot load %s\n", path.c_str());
            return nullptr;
        }
        SDL_Texture* device = SDL_CreateTextureFromSurface(m_renderer, pixels);
        SDL_FreeSurface(pixels);
        if (device) {
            SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
        }
        m_textures[path] = device;
        return device;
    }

    void split(const pe::DrawList& list, const pe::DrawBatch& batch, SDL_Texture* texture)
    {
        const auto first = static_cast<int>(batch.firstIndex);
        const auto count = static_cast<int>(batch.indexCount);
        if (!batch.texture || !batch.texture->hasWhiteRegion()) {
            m_calls.push_back({texture, first, count});
            return;
        }
        const pe::Rect& white = batch.texture->getWhiteUvRect();
        const std::vector<pe::DrawVertex>& vertices = list.getVertices();
        const auto plain = [&](int at) {
            for (int c = 0; c < 3; ++c) {
                const pe::Vec2 uv = vertices[m_indices[static_cast<std::size_t>(at + c)]].uv;
                if (uv.x < white.origin.x || uv.y < white.origin.y || uv.x > white.origin.x + white.size.width
                    || uv.y > white.origin.y + white.size.height)
                    return false;
            }
            return true;
        };
        const int end = first + count;
        int runStart = first;
        bool runPlain = plain(runStart);
        for (int at = runStart + 3; at <= end; at += 3) {
            const bool isPlain = at < end && plain(at);
            if (at == end || isPlain != runPlain) {
                m_calls.push_back({runPlain ? nullptr : texture, runStart, at - runStart});
                runStart = at;
                runPlain = isPlain;
            }
        }
    }

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Call> m_calls;
    std::map<std::string, SDL_Texture*> m_textures;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_failed = false;
};

void replay(benchmark::State& state, RawReplay& raw)
{
    if (!raw.ok()) {
        state.SkipWithError("raw replay cannot be set up");
        return;
    }
    for (auto _ : state)
        raw.frame();
    state.counters["geometry_calls"] = static_cast<double>(raw.calls());
}

void BM_BoardIdleRawReplay(benchmark::State& state)
{
    if (!stage(state).ok()) {
        state.SkipWithError("no board stage");
        return;
    }
    frames(kFramesPerSecond * 5);
    RawReplay raw(pe::Director::getInstance()->getDrawList());
    replay(state, raw);
}
BENCHMARK(BM_BoardIdleRawReplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Half a second into the busiest second: the powered coins mid-way.
void BM_BoardBusyRawReplay(benchmark::State& state)
{
    if (!stage(state).ok()) {
        state.SkipWithError("no board stage");
        return;
    }
    stage(state).toBusySecondStart();
    frames(kFramesPerSecond / 2);
    RawReplay raw(pe::Director::getInstance()->getDrawList());
    frames(kFramesPerSecond * 5);
    replay(state, raw);
}
BENCHMARK(BM_BoardBusyRawReplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The next level's board made and on the stage for its first frame.
void BM_NextBoardBuildAndPopIn(benchmark::State& state)
{
    if (!stage(state).ok()) {
        state.SkipWithError("no board stage");
        return;
    }
    for (auto _ : state) {
        pe::RefPtr<BoardMove> board = stage(state).makeBoard();
        stage(state).scene()->addChild(board.get());
        frames(1);
        state.PauseTiming();
        board->removeFromParent();
        board = nullptr;
        frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NextBoardBuildAndPopIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The board logs every powered step; the figures are what is wanted here.
    pe::setLogSink([](const std::string&) {});
    return runBenchmarks(argc, argv, [](const RunTimesReporter& runs) {
        g_stage.reset();
        for (const std::string arg : {"0", "1"}) {
            std::printf("%s:\n", arg == "0" ? "largest shipped level" : "full 10 x 12 board, 10 coins");
            const auto ms = [&](const char* name) { return runs.ms(std::string(name) + "/" + arg); };
            printRatio("busy frame / raw replay", ms("BM_BoardBusySecond") / kFramesPerSecond,
                       ms("BM_BoardBusyRawReplay"), 1.3, "  ");
            printRatio("idle frame / raw replay", ms("BM_BoardIdle"), ms("BM_BoardIdleRawReplay"), 1.3, "  ");
            std::printf("  allocations per idle frame: %.2f (target 0)\n",
                        runs.counter("BM_BoardIdle/" + arg, "allocations_per_frame", -1.0));
            std::printf("  next board built and on the stage: %.3f ms (target < 4 ms)\n",
                        ms("BM_NextBoardBuildAndPopIn"));
        }
    });
}
