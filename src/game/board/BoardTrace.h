#pragma once

#include <cstdio>
#include <string>

class Board_prototype;

// The board's event trace: one JSON object per line for every board event,
// flushed as it is written, so that an outside model can replay and check a
// run (the format is described in docs/trace.md). Nothing is written until a
// trace file is opened. The session trace (screens and dialogs) writes its
// lines into the same file.
class BoardTrace {
public:
    // Starts a trace in `path` (truncated); false when it cannot be created.
    static bool open(const std::string& path);
    static void close();
    static bool isOpen();

    // One line for `event` ("ready", "move", "reject", "undo", "redo", "restart",
    // "solved", "level"; "result" from the play scene) with the board's state as it is now.
    static void record(const Board_prototype& board, const char* event);
    // The line record writes, without writing it.
    static std::string line(const Board_prototype& board, const char* event);
    // Writes one finished JSON line (without its newline) and flushes it;
    // nothing while no trace is open.
    static void writeLine(const std::string& text);
    // The game time every line reports as "t": the frames begun so far times
    // the frame interval, in seconds.
    static double gameSeconds();
};
