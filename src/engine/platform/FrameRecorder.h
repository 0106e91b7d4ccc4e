#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pe {

// What --frame-times records: one CSV line per frame of the main loop, with
// the main thread's processor time split into the frame's phases and the
// frame's wall-clock time. The file's columns are an interface outside tools
// read (the README's "Frame times"): they only ever grow at the end.
//
// The loop marks where each phase begins (enter); time between two marks
// goes to the phase entered first, so a phase entered twice in a frame adds
// up. Uncounted is work that is not the game's (writing screenshots); it
// counts in the wall time only. endFrame closes the frame and writes its line.
class FrameRecorder {
public:
    enum class Phase {
        Update,
        Draw,
        Present,
        Uncounted
    };

    struct Frame {
        std::uint64_t number = 0;
        // Game time at the frame, in seconds.
        double gameSeconds = 0.0;
        // What the frame shows, as the game names it.
        std::string screen;
        // Processor time of the main thread in each phase, in milliseconds.
        double updateMilliseconds = 0.0;
        double drawMilliseconds = 0.0;
        double presentMilliseconds = 0.0;
        // Wall-clock time from the frame's start to its end, in milliseconds.
        double wallMilliseconds = 0.0;
    };

    static constexpr const char* kHeader = "frame,time,screen,update_ms,draw_ms,present_ms,wall_ms";

    FrameRecorder() = default;
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Creates (or empties) the file and writes the header; false, with a log
    // line, when it cannot be created.
    [[nodiscard]] bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }

    // Starts a frame in the Update phase.
    void beginFrame();
    void enter(Phase phase);
    // Ends the frame begun last and writes its line, flushed, so a killed
    // run leaves whole lines.
    void endFrame(std::uint64_t number, double gameSeconds, const std::string& screen);

    // One line of the file for that frame, without its line end. A screen
    // name holding a comma, a quote or a line break is quoted (CSV).
    static std::string formatLine(const Frame& frame);

private:
    void closePhase();

    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_inFrame = false;
    Phase m_phase = Phase::Update;
    // Clock readings at the frame's start and at the last mark, in milliseconds.
    double m_frameWallStart = 0.0;
    double m_markProcessor = 0.0;
    Frame m_frame;
};

} // namespace pe
