#pragma once

#include <string>

class Board_prototype;

// The board's event trace: one JSON object per line for every board event,
// written as it happens (one write per line), so that an outside model can
// replay and check a run (the format is described in docs/trace.md). Nothing
// is written until a trace file is opened. The session trace (screens and
// dialogs) writes its lines into the same file. Every write is checked: on
// the first that fails the trace is closed, the failure said once on the
// notice sink and the run ended with status 1 (hasFailed() tells).
class BoardTrace {
public:
    // Starts a trace in `path` (truncated); false, with the reason in why,
    // when it cannot be created or is refused: a symbolic link at the name
    // (not followed), a folder, or a file inside the writable directory.
    [[nodiscard]] static bool open(const std::string& path, std::string* why = nullptr);
    static void close();
    static bool isOpen();
    // Whether a write (or the close) of the trace failed this run.
    static bool hasFailed();

    // One line for `event` ("ready", "move", "reject", "undo", "redo", "restart",
    // "solved", "level"; "result" from the play scene) with the board's state as it is now.
    static void record(const Board_prototype& board, const char* event);
    // The line record writes, without writing it.
    static std::string line(const Board_prototype& board, const char* event);
    // Writes one finished JSON line (without its newline) in one write;
    // nothing while no trace is open.
    static void writeLine(const std::string& text);
    // The game time every line reports as "t": the frames begun so far times
    // the frame interval, in seconds.
    static double gameSeconds();

private:
    static void fail(const std::string& reason);
};
