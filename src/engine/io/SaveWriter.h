#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pe {

// Durable writes of the writable directory off the frame. The main thread
// hands over a file's new contents (submit: a copy and a wake-up, no file
// system call); one writer thread writes them as FileUtils does (a temporary
// file, flushed to disk, renamed over the target, the folder flushed).
//
// Writes of one file are applied in the order they were submitted, and only
// the newest contents waiting for a file are kept: a file changed twice in a
// frame is written once, with the second contents. Different files are
// written in the order their first waiting write was submitted.
//
// What the writer thread did is reported on the main thread (report(), once
// a frame, and flush()): a failed write logs one line naming the file and the
// fault, and the first failure of the run is also said on the notice sink
// (sayNotSaved); a write that succeeded is passed to
// FileUtils' write observer. The caller keeps its value in memory either way.
//
// flush() waits until everything submitted is on disk (or has failed): the
// program calls it when it goes to the background, when the run ends
// (quit, SIGTERM, SIGINT) and before a web page is hidden. A browser build
// has no threads: there submit() writes at once.
class SaveWriter {
public:
    // The process-wide writer; its thread starts on the first submit.
    static SaveWriter& getInstance();

    SaveWriter() = default;
    // Finishes every waiting write, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Schedules `bytes` as the new contents of the file at the absolute
    // `path`; returns at once. Never blocks on the disk.
    void submit(const std::string& path, std::string bytes);
    // Blocks until every write submitted so far has finished, then reports.
    void flush();
    // Logs the writes that finished since the last call; main thread only.
    void report();
    // Whether a submitted write has not finished yet.
    bool isBusy() const;
    // Says "progress will not be saved: <reason>" on the notice sink, the
    // first time this run only (an unwritable data folder, a level database
    // that cannot be copied, the first failed write): one cause of lost
    // saves is said once, and the failures after it are only logged.
    // Main thread only.
    void sayNotSaved(const std::string& reason);

    // Writes handed over so far (each submit counts, whether or not it
    // replaced a waiting one) and the writes that failed.
    std::uint64_t getSubmittedCount() const;
    std::uint64_t getFailedCount() const;

private:
    struct Outcome {
        std::string path;
        std::string error; // empty: written
    };

    void startThread();
    void run();
    // The durable write itself; empty on success, else what failed.
    static std::string write(const std::string& path, const std::string& bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    // Files waiting, in order, and their newest contents.
    std::deque<std::string> m_order;
    std::unordered_map<std::string, std::string> m_newest;
    bool m_writing = false;
    bool m_stopping = false;
    std::vector<Outcome> m_outcomes;
    std::uint64_t m_submitted = 0;
    std::uint64_t m_failed = 0;
    // Main thread only.
    bool m_failureNoticed = false;
    std::thread m_thread;
};

} // namespace pe
