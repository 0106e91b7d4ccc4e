#pragma once

#include "game/editor/LevelProof.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Runs LevelProof off the main thread, so an edit never waits for the
// solver: the scene asks with the level and its revision, and takes the
// answer in a later frame. Only the newest question is worked on; asking
// again stops the one in hand. Where there are no threads (a browser build
// without them) the page's proof worker (pelmora-proof.js) answers instead,
// one question at a time, between the page's frames; a question asked while
// it works waits, and only the newest waiting one is sent next.
class ProofWorker {
public:
    struct Result {
        std::uint64_t revision = 0;
        ProofAnswer answer;
    };

    ProofWorker();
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
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    void sendToPage();
    void takePageAnswer(std::uint64_t revision, const std::string& bytes);
    std::uint64_t m_serial = 0; // names this worker to the page worker's answers
#endif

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
