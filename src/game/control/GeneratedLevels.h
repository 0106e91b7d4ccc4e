#pragma once

#include "game/data/LevelData.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

// The levels the game makes itself: the daily puzzles and the endless
// ladder (levels::DailyPuzzle, levels::EndlessLadder). A level is asked for
// ahead of need and made on a worker thread, so no frame waits for the
// generator; once made it is kept in the writable directory as one line of
// level source text ("generated_<id>.level") and read from there on later
// runs. Everything but the worker's generation runs on the main thread.
//
// A browser build without threads hands the levels one at a time to a web
// worker of the page instead of the thread.
class GeneratedLevels {
public:
    enum class Status {
        Ready,  // stored or made: find() gives it
        Making, // asked for, the worker has not finished it
        Failed, // the generator gave nothing (never seen for a valid id)
        Unknown // not a generated id, or never asked for
    };

    static GeneratedLevels& getInstance();

    static bool isGeneratedId(std::uint32_t id);
    // "generated_<id>.level", below the writable directory.
    static std::string fileName(std::uint32_t id);

    // The record when it is ready; nothing otherwise (nothing is asked for).
    std::optional<_Level_Data_> find(std::uint32_t id);
    Status status(std::uint32_t id);
    // Queues the level for the worker unless it is ready or queued already.
    void request(std::uint32_t id);
    // Takes in what the worker finished: stores each level's file.
    void collect();
    // Waits until the worker has nothing queued or in hand (tests,
    // benchmarks); the generator's work per level is bounded, so this ends.
    void waitIdle();
    // Stops the worker, dropping what is queued (the exit path; tests).
    // Stored files stay; a later request starts a new worker.
    void stop();
    // Forgets what is held in memory (after the writable directory changed;
    // tests). Stops the worker first.
    void reset();

private:
    GeneratedLevels() = default;
    ~GeneratedLevels();

    void startWorker();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Where there are no threads: the next queued level to the page's
    // worker, unless it holds one.
    void sendToPageWorker();
#endif
    void work();
    std::optional<_Level_Data_> readStored(std::uint32_t id);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::uint32_t> m_queue;           // guarded by m_lock
    std::map<std::uint32_t, std::string> m_done; // made, not yet collected; guarded by m_lock
    std::set<std::uint32_t> m_failed;            // guarded by m_lock
    bool m_busy = false;                         // the worker is making one; guarded by m_lock
    std::atomic<bool> m_stop{false};
    std::thread m_worker;

    // Main thread only.
    std::map<std::uint32_t, _Level_Data_> m_ready;
    std::set<std::uint32_t> m_absent; // ids whose file was looked for and missing
};
