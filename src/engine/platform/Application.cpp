#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/OutputFile.h"
#include "engine/io/SaveWriter.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/PlatformEventRouter.h"
#include "engine/platform/SdlEventConverter.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <system_error>

namespace pe {

namespace {

Application* s_running = nullptr;

// A frame that took longer than this (a debugger stop, a suspended laptop)
// advances the game by this much only.
constexpr double kMaxFrameStep = 0.25;
// While the game is in the background the loop only waits for events.
constexpr int kIdleWaitMilliseconds = 100;
// A window without --frame takes this share of the display's height, portrait 2:3.
constexpr double kWindowShareOfDisplay = 0.85;
constexpr int kFallbackWindowWidth = 360;
constexpr int kFallbackWindowHeight = 540;
// In a browser the page calls one frame per animation frame: the loop
// neither waits for events nor paces itself.
#ifdef __EMSCRIPTEN__
constexpr bool kBrowserLoop = true;
#else
constexpr bool kBrowserLoop = false;
#endif
// Screenshot times are compared with this slack, so 0.5 s lands on frame 30 at 60 Hz.
constexpr double kTimeEpsilon = 1e-9;

// The script's touches come from a pointer of their own; the router keeps
// one touch at a time, so a real mouse press meanwhile is ignored, as a
// second finger would be.
constexpr std::int64_t kScriptTouchId = -2;

// The exit status of a run that went wrong after it started.
constexpr int kFailureExitStatus = 1;
// A run ended by a signal exits with 128 + its number, as a shell reports it.
constexpr int kSignalExitBase = 128;

// The signal that asked the run to end (SIGTERM, SIGINT), or 0. Set by the
// handler, read by the loop between frames.
volatile std::sig_atomic_t s_endSignal = 0;

void endOnSignal(int signal)
{
    s_endSignal = signal;
}

// The loop ends after the frame under way, the saves are flushed and the
// program returns through its normal exit path. SDL's own handlers would
// post a quit event, which a headless run never reads.
void installEndSignals()
{
    s_endSignal = 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A trace read through a pipe whose reader went away is a failed write
    // to report, not a reason to die without saving.
    std::signal(SIGPIPE, SIG_IGN);
}

// Without either variable no display can be reached (outside a browser), and asking SDL to try
// only makes its drivers complain on the terminal.
bool noDisplayInEnvironment()
{
    return !SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
}

// Video drivers SDL falls back to when there is no display: they make
// windows nobody sees, so the run goes headless instead.
bool isDisplaylessDriver(const char* driver)
{
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

SdlEventConverter::WindowMetrics metricsOf(SDL_Window* window, RenderBackend* backend)
{
    SdlEventConverter::WindowMetrics m;
    if (window)
        SDL_GetWindowSize(window, &m.windowWidth, &m.windowHeight);
    if (backend) {
        m.drawableWidth = backend->getPixelWidth();
        m.drawableHeight = backend->getPixelHeight();
    }
    if (!window) {
        m.windowWidth = m.drawableWidth;
        m.windowHeight = m.drawableHeight;
    }
    return m;
}

} // namespace

Application::Application(ApplicationDelegate& delegate, RunOptions options)
    : m_delegate(delegate), m_options(std::move(options)), m_headless(m_options.headless)
{
    m_pendingShots = m_options.screenshots;
}

Application::~Application()
{
    if (s_running == this)
        s_running = nullptr;
    Director::getInstance()->setRenderCallback(nullptr);
    m_gamepads.reset();
    Director::getInstance()->setDrawBeginsCallback(nullptr);
    m_backend.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Application* Application::getInstance()
{
    return s_running;
}

void Application::setContextAttributes(int red, int green, int blue, int alpha, int depth, int stencil)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil);
}

bool Application::openView(const std::string& title)
{
    if (m_backend)
        return true;
    if (m_options.frameWidth <= 0 || m_options.frameHeight <= 0) {
        pe::log("Application: frame size %dx%d refused: width and height must be positive", m_options.frameWidth,
                m_options.frameHeight);
        return false;
    }
    if (!m_headless && !openWindow(title)) {
        pe::log("Application: no window could be opened (%s); running headless at %dx%d", SDL_GetError(),
                m_options.frameWidth, m_options.frameHeight);
        m_headless = true;
        if (m_videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_videoStarted = false;
        }
    }
    if (m_headless && !openHeadless())
        return false;
    if (!m_headless) {
        m_gamepads = std::make_unique<Gamepads>();
        if (!m_gamepads->start())
            m_gamepads.reset();
    }
    Director::getInstance()->setFrameSize(Size(float(m_backend->getPixelWidth()), float(m_backend->getPixelHeight())));
    return true;
}

bool Application::openWindow(const std::string& title)
{
    if (!kBrowserLoop && noDisplayInEnvironment()) {
        SDL_SetError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    if (!m_videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        m_videoStarted = true;
    }
    if (isDisplaylessDriver(SDL_GetCurrentVideoDriver())) {
        SDL_SetError("no display, only the %s video driver", SDL_GetCurrentVideoDriver());
        return false;
    }
    int width = m_options.frameWidth;
    int height = m_options.frameHeight;
    if (!m_options.frameSizeGiven) {
#ifdef __EMSCRIPTEN__
        // A page: as tall as the part of the browser's window clear of
        // notches and rounded corners (index.html measures it), and portrait,
        // never wider than 2:3, so a phone fills its screen and a desktop or
        // a landscape phone shows a column.
        height = EM_ASM_INT({ return Module.pelmoraArea ? Module.pelmoraArea().height : window.innerHeight; });
        width = std::min(EM_ASM_INT({ return Module.pelmoraArea ? Module.pelmoraArea().width : window.innerWidth; }),
                         height * 2 / 3);
#else
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            height = int(usable.h * kWindowShareOfDisplay);
            width = height * 2 / 3;
        } else {
            width = kFallbackWindowWidth;
            height = kFallbackWindowHeight;
        }
#endif
    }
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window)
        return false;
    m_backend = RenderBackend::createForWindow(m_window, true);
    if (!m_backend) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    pe::log("Application: window %dx%d, drawable %dx%d pixels (%s video driver)", width, height,
            m_backend->getPixelWidth(), m_backend->getPixelHeight(), SDL_GetCurrentVideoDriver());
    return true;
}

bool Application::openHeadless()
{
    m_backend = RenderBackend::createHeadless(m_options.frameWidth, m_options.frameHeight);
    if (!m_backend) {
        pe::log("Application: the off-screen frame of %dx%d could not be made", m_options.frameWidth,
                m_options.frameHeight);
        return false;
    }
    return true;
}

void Application::quitWithFailure()
{
    m_exitStatus = kFailureExitStatus;
    m_quitRequested = true;
}

void Application::requestScreenshot(const std::string& path, std::function<void(bool written)> written)
{
    m_requestedShots.push_back({path, std::move(written)});
}

bool Application::writeScreenshot(const std::string& path)
{
    if (const std::string refused = OutputFile::dataFolderRefusal(path); !refused.empty()) {
        pe::notice("screenshot %s refused: it %s", path.c_str(), refused.c_str());
        m_exitStatus = kFailureExitStatus;
        return false;
    }
    std::string why;
    if (m_backend->saveScreenshot(path, &why))
        return true;
    pe::notice("screenshot %s could not be written: %s", path.c_str(), why.c_str());
    m_exitStatus = kFailureExitStatus;
    return false;
}

void Application::render(const DrawList& list, double frameTime)
{
    if (!m_drawsFrames)
        return;
    Director* director = Director::getInstance();
    m_backend->setViewTransform(director->getViewScale(), director->getVisibleOrigin());
    m_backend->clear(Color4B(0, 0, 0, 255));
    m_backend->draw(list);
    if (m_frameRecorder)
        m_frameRecorder->enter(FrameRecorder::Phase::Uncounted);
    // Read back before presenting: a window's back buffer is undefined after the swap.
    for (auto it = m_pendingShots.begin(); it != m_pendingShots.end();) {
        if (it->atSeconds <= frameTime + kTimeEpsilon) {
            writeScreenshot(it->file);
            it = m_pendingShots.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<RequestedShot> requested;
    requested.swap(m_requestedShots);
    for (const RequestedShot& shot : requested) {
        const bool written = writeScreenshot(shot.path);
        if (shot.written)
            shot.written(written);
    }
    if (m_frameRecorder)
        m_frameRecorder->enter(FrameRecorder::Phase::Present);
    m_backend->present();
    // What is left of the frame (the autorelease pool) is the update's.
    if (m_frameRecorder)
        m_frameRecorder->enter(FrameRecorder::Phase::Update);
    if (m_framePresented)
        m_framePresented();
}

void Application::pollEvents(bool waitWhileIdle)
{
    SDL_Event event;
    bool have = waitWhileIdle ? SDL_WaitEventTimeout(&event, kIdleWaitMilliseconds) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
        if (auto converted = SdlEventConverter::convert(event, metricsOf(m_window, m_backend.get()))) {
            if (!m_router->route(*converted))
                m_quitRequested = true;
        }
        if (m_gamepads) {
            std::vector<PlatformEvent> stick;
            m_gamepads->handle(event, stick);
            for (const PlatformEvent& key : stick)
                m_router->route(key);
        }
        have = SDL_PollEvent(&event) != 0;
    }
}

void Application::playInput(double gameTime)
{
    if (!m_input)
        return;
    const std::optional<InputScript::Step> step = m_input->takeDue(gameTime);
    if (!step)
        return;
    PlatformEvent event;
    if (step->type == PlatformEvent::Type::KeyPressed || step->type == PlatformEvent::Type::KeyReleased) {
        event = PlatformEvent::key(step->type, step->key);
    } else {
        const Vec2 pixel = Director::getInstance()->convertToFrame(step->point);
        event = PlatformEvent::touch(step->type, kScriptTouchId, pixel.x, pixel.y);
    }
    if (!m_router->route(event))
        m_quitRequested = true;
}

int Application::run()
{
    if (!begin())
        return m_exitStatus;
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls one frame per animation frame and
    // this call never returns; the page ends the run.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* app = static_cast<Application*>(self);
            if (!app->step()) {
                app->finish();
                emscripten_cancel_main_loop();
            }
        },
        this, 0, 1);
#else
    while (step()) {
    }
#endif
    return finish();
}

bool Application::begin()
{
    if (m_options.frameWidth <= 0 || m_options.frameHeight <= 0) {
        pe::log("Application: frame size %dx%d refused: width and height must be positive", m_options.frameWidth,
                m_options.frameHeight);
        m_exitStatus = RunOptions::kUsageExitStatus;
        return false;
    }
    s_running = this;
    installEndSignals();
    // SDL's own messages belong in the log, not on the terminal.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char* message) { pe::log("SDL: %s", message); },
                             nullptr);
    if (!m_options.outDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(m_options.outDir, error);
        if (error) {
            pe::notice("cannot create the screenshot folder %s: %s", m_options.outDir.c_str(), error.message().c_str());
            m_exitStatus = kFailureExitStatus;
        }
    }
    m_delegate.initContextAttributes();
    if (!m_delegate.applicationDidFinishLaunching()) {
        pe::log("Application: launching failed");
        m_exitStatus = 1;
        return false;
    }
    if (!hasView() && !openView()) {
        m_exitStatus = 1;
        return false;
    }

    // Taken only now: launching may install its own scene manager.
    Director* director = Director::getInstance();
    m_router = std::make_unique<PlatformEventRouter>(*director, m_delegate);
    BrowserPage::attach(*m_router);
    director->setRenderCallback([this](const DrawList& list) { render(list, m_elapsed); });
    if (m_frameRecorder)
        director->setDrawBeginsCallback([this] { m_frameRecorder->enter(FrameRecorder::Phase::Draw); });

#ifdef __EMSCRIPTEN__
    // The writable directory lives in IndexedDB: store it after every save.
    FileUtils::getInstance().setWriteObserver([](const std::string&) {
        EM_ASM({
            if (Module.pelmoraPersist)
                Module.pelmoraPersist();
        });
    });
#endif
    m_ticksPerSecond = SDL_GetPerformanceFrequency();
    m_lastTicks = SDL_GetPerformanceCounter();
    m_deadlineTicks = m_lastTicks;
    return true;
}

bool Application::step()
{
    Director* director = Director::getInstance();
    if (m_quitRequested || director->isEnded() || endedBySignal())
        return false;
    const double interval = director->getAnimationInterval();
    if (m_frameRecorder)
        m_frameRecorder->beginFrame();
    // Headless runs never look at the clock.
    if (!m_headless || m_videoStarted)
        pollEvents(!m_headless && !director->isAnimating() && !kBrowserLoop);

    // The game time at the start of this frame, before it is stepped.
    playInput(m_elapsed);

    double dt = interval;
    if (!m_headless) {
        const Uint64 now = SDL_GetPerformanceCounter();
        dt = std::clamp(double(now - m_lastTicks) / double(m_ticksPerSecond), 0.0, kMaxFrameStep);
        m_lastTicks = now;
    }
    // The recorder files a frame under the game time it starts at, as the trace and the input script do.
    const double frameStart = m_elapsed;
    ++m_frames;
    m_elapsed = m_headless ? double(m_frames) * interval : m_elapsed + dt;
    director->mainLoop(float(dt));
    // What the writer thread reports is the frame's work too (its update).
    SaveWriter::getInstance().report();
    if (m_frameRecorder)
        m_frameRecorder->endFrame(m_frames, frameStart, m_screenNamer ? m_screenNamer() : std::string());

    if (endedBySignal())
        return false;
    if (const auto end = m_options.endSeconds(m_headless); end && m_elapsed + kTimeEpsilon >= *end)
        return false;
    if (!m_headless && !kBrowserLoop) {
        // vsync paces most displays; frame deadlines keep a faster display
        // (or one without vsync) at the interval on average.
        const auto intervalTicks = Uint64(interval * double(m_ticksPerSecond));
        m_deadlineTicks = std::max(m_deadlineTicks + intervalTicks, m_lastTicks);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < m_deadlineTicks)
            SDL_Delay(Uint32((m_deadlineTicks - now) * 1000 / m_ticksPerSecond));
    }
    return !m_quitRequested && !director->isEnded();
}

bool Application::endedBySignal()
{
    if (s_endSignal == 0 || m_endSignal != 0)
        return m_endSignal != 0;
    m_endSignal = s_endSignal;
    pe::log("Application: %s received; ending the run after saving", m_endSignal == SIGINT ? "SIGINT" : "SIGTERM");
    return true;
}

int Application::finish()
{
    SaveWriter::getInstance().flush();
    for (const auto& shot : m_pendingShots) {
        pe::notice("screenshot %s at %.3f s not taken: the run ended at %.3f s", shot.file.c_str(), shot.atSeconds,
                   m_elapsed);
        m_exitStatus = kFailureExitStatus;
    }
    m_pendingShots.clear();
    Director::getInstance()->setRenderCallback(nullptr);
    Director::getInstance()->setDrawBeginsCallback(nullptr);
    BrowserPage::detach();
    s_running = nullptr;
    if (m_endSignal != 0)
        m_exitStatus = kSignalExitBase + m_endSignal;
    return m_exitStatus;
}

} // namespace pe

#ifdef __EMSCRIPTEN__
// The page calls this before it stores /data on being hidden or left.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_flush_saves()
{
    pe::SaveWriter::getInstance().flush();
}
#endif
