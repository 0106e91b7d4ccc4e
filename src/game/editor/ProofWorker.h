#pragma once

#include "game/editor/LevelProof.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Runs LevelProof off the main thread, so an edit never waits for the
// solver: the scene asks with the level and its revision, and takes the
// answer in a later frame. Only the newest question is worked on; asking
// again stops the one in hand. Where there are no threads (a browser build
// without them) the question is answered in the next call to collect(), one
// frame later, within LevelProof's positions limit.
class ProofWorker {
public:
    struct Result {
        std::uint64_t revision = 0;
        ProofAnswer answer;
    };

    ProofWorker() = default;
    ~ProofWorker();
    ProofWorker(const ProofWorker&) = delete;
    ProofWorker& operator=(const ProofWorker&) = delete;

    // Main thread. Replaces any question not yet answered.
    void ask(const _Level_Data_& level, std::uint64_t revision);
    // Main thread. The answer to the newest question once it is ready, else
    // nothing. An answer to an older question is dropped, never handed out.
    std::optional<Result> collect();
    // The newest question has no answer yet.
    bool isBusy() const;
    // Waits for the newest answer (tests, benchmarks); the proof's work is
    // bounded, so this ends.
    void waitIdle();

private:
    void work();
    static bool hasThreads();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<_Level_Data_> m_question; // guarded
    std::uint64_t m_asked = 0;              // revision of the newest question; guarded
    std::optional<Result> m_answer;         // guarded
    bool m_working = false;                 // guarded
    bool m_quit = false;                    // guarded
    std::atomic<bool> m_superseded{false};
    std::thread m_thread;
};
