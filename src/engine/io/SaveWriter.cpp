/*
 * Hands file contents from the submitting code to one writer thread through a queue guarded by
 * m_mutex. submit() stores the newest bytes per path and wakes run(), which takes one path at a
 * time, writes it and records an outcome; report() later turns the outcomes into log lines or
 * observer calls. m_wake tells the writer about work or a stop, m_idle tells flush() that the
 * queue has drained. A path in m_order has exactly one entry in m_newest, and the two change
 * together under the lock.
 */
#include "engine/io/SaveWriter.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <utility>

namespace pe {

namespace {

// The browser build runs without threads; its file system is memory, and
// the page stores it to the browser afterwards.
#ifdef __EMSCRIPTEN__
constexpr bool kWriteInline = true;
#else
constexpr bool kWriteInline = false;
#endif

// The folder of a file's path, for the notice.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // The slash is kept, so "/a.dat" gives "/" rather than an empty string; a bare "a.dat" gives
    // ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

SaveWriter& SaveWriter::getInstance()
{
    static SaveWriter instance;
    return instance;
}

SaveWriter::~SaveWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::string SaveWriter::write(const std::string& path, const std::string& bytes)
{
    return FileUtils::writeAtomically(bytes, path);
}

void SaveWriter::submit(const std::string& path, std::string bytes)
{
    if (kWriteInline) {
        const std::string error = write(path, bytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_submitted;
        m_outcomes.push_back({path, error});
        if (!error.empty())
            ++m_failed;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_submitted;
        auto [entry, added] = m_newest.try_emplace(path);
        entry->second = std::move(bytes);
        // A path already waiting keeps its place and only its bytes change: submitting A, B, A
        // writes A with the second contents, then B.
        if (added)
            m_order.push_back(path);
        // The lock is held here, so the new thread waits in run() until this block ends.
        if (!m_thread.joinable())
            startThread();
    }
    m_wake.notify_one();
}

void SaveWriter::startThread()
{
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void SaveWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_order.empty(); });
        // A stop takes effect only once the queue is empty.
        if (m_order.empty())
            return; // stopping, and nothing is left to write
        // The entry leaves both containers before the write, so a submit of the same path
        // meanwhile queues a new write; m_writing covers the gap for isBusy() and flush().
        std::string path = std::move(m_order.front());
        m_order.pop_front();
        auto entry = m_newest.find(path);
        std::string bytes = std::move(entry->second);
        m_newest.erase(entry);
        m_writing = true;
        lock.unlock();
        std::string error = write(path, bytes);
        lock.lock();
        m_writing = false;
        if (!error.empty())
            ++m_failed;
        // Recorded before m_idle is signalled, so the report() in flush() finds it.
        m_outcomes.push_back({std::move(path), std::move(error)});
        if (m_order.empty())
            m_idle.notify_all();
    }
}

bool SaveWriter::isBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writing || !m_order.empty();
}

void SaveWriter::flush()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_writing && m_order.empty(); });
    }
    // Outside the block above, because report() locks m_mutex itself.
    report();
}

void SaveWriter::report()
{
    std::vector<Outcome> outcomes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken out in one swap so that logging and the observer run without the lock.
        outcomes.swap(m_outcomes);
    }
    for (const Outcome& outcome : outcomes) {
        if (outcome.error.empty()) {
            FileUtils::getInstance().notifyWritten(outcome.path);
            continue;
        }
        log("FileUtils: cannot write %s: %s", outcome.path.c_str(), outcome.error.c_str());
        // Every later save is likely to fail the same way.
        sayNotSaved("cannot write to " + folderOf(outcome.path) + ": " + outcome.error);
    }
}

void SaveWriter::sayNotSaved(const std::string& reason)
{
    if (m_failureNoticed)
        return;
    m_failureNoticed = true;
    notice("progress will not be saved: %s", reason.c_str());
}

std::uint64_t SaveWriter::getSubmittedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_submitted;
}

std::uint64_t SaveWriter::getFailedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

} // namespace pe
