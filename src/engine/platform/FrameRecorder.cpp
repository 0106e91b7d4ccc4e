/*
 * Splits each frame's cost into phases and writes it as one CSV row. beginFrame starts in the
 * Update phase, enter charges the time since the last mark to the phase being left, and endFrame
 * closes the last phase and writes the row. Outside a browser the phases count processor time but
 * the frame total is wall time, so they need not add up to it.
 */
#include "engine/platform/FrameRecorder.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace pe {

namespace {

double wallMilliseconds()
{
    // A steady clock never steps back, but its origin is arbitrary: only differences between two
    // readings mean anything.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The main thread's own processor time: what the frame cost, whatever else
// the machine was busy with meanwhile. A browser has no per-thread clock; the
// page's wall clock stands in.
double processorMilliseconds()
{
#ifdef __EMSCRIPTEN__
    return wallMilliseconds();
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

// Quotes a field only when it must, doubling inner quotes: a,"b" becomes "a,""b""".
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

FrameRecorder::~FrameRecorder()
{
    if (m_file)
        std::fclose(m_file);
}

bool FrameRecorder::open(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        log("FrameRecorder: cannot create %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The old file is closed only once the new one is open, so a failed open leaves an earlier
    // recording running.
    if (m_file)
        std::fclose(m_file);
    m_file = file;
    m_path = path;
    std::fprintf(m_file, "%s\n", kHeader);
    std::fflush(m_file);
    return true;
}

void FrameRecorder::beginFrame()
{
    m_frame = Frame{};
    m_inFrame = true;
    m_phase = Phase::Update;
    m_frameWallStart = wallMilliseconds();
    m_markProcessor = processorMilliseconds();
}

void FrameRecorder::closePhase()
{
    const double now = processorMilliseconds();
    const double spent = now - m_markProcessor;
    // One reading ends this phase and starts the next, so no time falls between them: marks at 10,
    // 14 and 15 ms give 4 ms, then 1 ms.
    m_markProcessor = now;
    switch (m_phase) {
    case Phase::Update:
        m_frame.updateMilliseconds += spent;
        break;
    case Phase::Draw:
        m_frame.drawMilliseconds += spent;
        break;
    case Phase::Present:
        m_frame.presentMilliseconds += spent;
        break;
    // The time is dropped, yet the mark has already moved, so the next phase is not charged for
    // it.
    case Phase::Uncounted:
        break;
    }
}

void FrameRecorder::enter(Phase phase)
{
    if (!m_inFrame)
        return;
    closePhase();
    m_phase = phase;
}

void FrameRecorder::endFrame(std::uint64_t number, double gameSeconds, const std::string& screen)
{
    if (!m_inFrame)
        return;
    closePhase();
    m_inFrame = false;
    m_frame.number = number;
    m_frame.gameSeconds = gameSeconds;
    m_frame.screen = screen;
    m_frame.wallMilliseconds = wallMilliseconds() - m_frameWallStart;
    if (!m_file)
        return;
    const std::string line = formatLine(m_frame) + "\n";
    if (std::fputs(line.c_str(), m_file) < 0 || std::fflush(m_file) != 0) {
        log("FrameRecorder: writing %s failed (%s); frame times stop here", m_path.c_str(), std::strerror(errno));
        // With the file null, later frames are still measured but write nothing, and the failure
        // is logged once.
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::string FrameRecorder::formatLine(const Frame& frame)
{
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%.3f,%.3f,%.3f,%.3f", frame.updateMilliseconds, frame.drawMilliseconds,
                  frame.presentMilliseconds, frame.wallMilliseconds);
    char head[64];
    std::snprintf(head, sizeof head, "%llu,%.3f,", static_cast<unsigned long long>(frame.number), frame.gameSeconds);
    return std::string(head) + csvField(frame.screen) + "," + numbers;
}

} // namespace pe
