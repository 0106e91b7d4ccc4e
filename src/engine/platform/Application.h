#pragma once

#include "engine/platform/FrameRecorder.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/RunOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace pe {

class ApplicationDelegate;
class DrawList;
class Gamepads;
class PlatformEventRouter;
class RenderBackend;

// The program's main loop around the Director: a window (resizable,
// high-DPI, vsync, paced to the director's frame interval) or, headless, an
// off-screen surface drawn by SDL's software renderer, where the clock steps
// exactly one frame interval per frame so a run is reproducible.
//
// run(): the delegate's initContextAttributes, then
// applicationDidFinishLaunching (which may open the view itself with
// openView; otherwise one titled kDefaultTitle is opened right after), then
// frames until the director ends, a Quit event arrives, or the run's end
// time is reached (RunOptions::endSeconds: --quit-after, else 10 s of game
// time when headless). Screenshots are written after the frame whose time
// reaches their --at, and after the next frame for requestScreenshot; the
// --out folder is made at the start. A screenshot that could not be written,
// or whose time never came, is said on the notice sink and makes the exit
// status 1. SIGTERM and SIGINT end the loop after the frame under way; the
// exit status is then 128 + the signal's number. Every ending waits for the
// saves on their way (SaveWriter::flush).
class Application {
public:
    static constexpr const char* kDefaultTitle = "Pelmora";

    Application(ApplicationDelegate& delegate, RunOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application whose run() is under way, or null.
    static Application* getInstance();

    // The process exit status: 0 after a normal end, 1 when launching
    // failed, no view could be opened or a screenshot was not written,
    // RunOptions::kUsageExitStatus for a zero or negative frame size. In a browser build the page drives the
    // frames and run() does not return.
    int run();

    // run() in three steps, for loops that are not ours: begin() launches
    // and opens the view (false: the run cannot start; run() returns the
    // status); step() runs one frame (false: the run is over); finish()
    // reports what was left undone and returns the exit status.
    bool begin();
    bool step();
    int finish();

    // Sets the rendering-context attributes (bits per channel, depth and
    // stencil buffers) asked of the windowing system; before openView.
    void setContextAttributes(int red, int green, int blue, int alpha, int depth, int stencil);

    // Opens the window (or, headless, the off-screen frame) and gives the
    // director its frame size. Without a display, or when the window cannot
    // be made, it falls back to headless with one log line. False (with a
    // log line) when not even that works, or the frame size is not positive.
    [[nodiscard]] bool openView(const std::string& title = kDefaultTitle);
    bool hasView() const { return m_backend != nullptr; }
    bool isHeadless() const { return m_headless; }

    // Writes a PNG of the next frame drawn; written (when given) is told
    // whether the file was written.
    void requestScreenshot(const std::string& path, std::function<void(bool written)> written = {});
    // Called after every frame has been presented (the --timing report).
    void setFramePresentedCallback(std::function<void()> callback) { m_framePresented = std::move(callback); }
    // Plays the script's taps, drags and keys through the platform event
    // path, as if they came from the window: each due step is routed before
    // the frame whose start time (the game time the trace reports) reaches it.
    void setInputScript(InputScript script) { m_input = std::move(script); }
    // Records every frame's times with this open recorder from the first
    // frame on (--frame-times); before run().
    void setFrameRecorder(std::unique_ptr<FrameRecorder> recorder) { m_frameRecorder = std::move(recorder); }
    // What the recorded frames show: called after each frame has been
    // presented. Without one the screen column stays empty.
    void setScreenNamer(std::function<std::string()> namer) { m_screenNamer = std::move(namer); }
    // Off: frames are stepped and their draw lists built, but nothing is
    // drawn into the frame (a run that only inspects the stage, `--audit`,
    // spends most of its time on pixels otherwise).
    void setDrawsFrames(bool draws) { m_drawsFrames = draws; }
    // Stops the loop after the current frame.
    void quit() { m_quitRequested = true; }
    // Something asked for was not done (the caller says what): the exit
    // status becomes 1 unless it is a failure already.
    void markFailed()
    {
        if (m_exitStatus == 0)
            m_exitStatus = 1;
    }
    // Stops the loop after the current frame; the run ends with status 1
    // (something asked for on the command line did not happen).
    void quitWithFailure();

    // Frames drawn and game time elapsed since run() began.
    std::uint64_t getFrameCount() const { return m_frames; }
    double getElapsedSeconds() const { return m_elapsed; }
    const RunOptions& getOptions() const { return m_options; }

private:
    bool openWindow(const std::string& title);
    bool openHeadless();
    // Draws the director's list and writes the screenshots due by frameTime.
    void render(const DrawList& list, double frameTime);
    void pollEvents(bool waitWhileIdle);
    // Routes the input script's step due at gameTime, if any.
    void playInput(double gameTime);
    // Writes one screenshot; a failure is said and makes the exit status 1.
    bool writeScreenshot(const std::string& path);
    // Whether SIGTERM or SIGINT asked the run to end (logged once).
    bool endedBySignal();

    ApplicationDelegate& m_delegate;
    RunOptions m_options;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<RenderBackend> m_backend;
    bool m_videoStarted = false;
    bool m_headless = false;
    bool m_drawsFrames = true;
    bool m_quitRequested = false;
    std::uint64_t m_frames = 0;
    double m_elapsed = 0.0;
    int m_exitStatus = 0;
    int m_endSignal = 0;
    // The platform clock (performance-counter ticks), read only in windowed runs.
    std::uint64_t m_ticksPerSecond = 1;
    std::uint64_t m_lastTicks = 0;
    std::uint64_t m_deadlineTicks = 0;
    // The --screenshot entries not yet written, and those asked for by code.
    std::vector<RunOptions::Screenshot> m_pendingShots;
    struct RequestedShot {
        std::string path;
        std::function<void(bool)> written;
    };
    std::vector<RequestedShot> m_requestedShots;
    std::function<void()> m_framePresented;
    std::unique_ptr<PlatformEventRouter> m_router;
    std::optional<InputScript> m_input;
    // Null unless frame times are recorded.
    std::unique_ptr<FrameRecorder> m_frameRecorder;
    std::function<std::string()> m_screenNamer;
    // Windowed runs only: a headless run hears no pads.
    std::unique_ptr<Gamepads> m_gamepads;
};

} // namespace pe
