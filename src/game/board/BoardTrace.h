#pragma once

#include <cstdio>
#include <string>

class Board_prototype;

// The board's event trace: one JSON object per line for every board event,
// flushed as it is written, so that an outside model can replay and check a
// run (the format is described in docs/trace.md). Nothing is written until a
// trace file is opened.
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
};
