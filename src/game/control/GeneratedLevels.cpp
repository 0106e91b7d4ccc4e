/*
 * Makes daily and endless levels in the background and serves them from memory or from their
 * files. A request puts an id in m_queue; the worker takes it, generates without holding the lock
 * and leaves the text in m_done, or the id in m_failed. collect, which find calls first, parses
 * that text on the main thread, writes the file and moves the record to m_ready. m_lock guards
 * what both sides touch, while m_ready and m_absent belong to the main thread and need no lock.
 */
#include "game/control/GeneratedLevels.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/model/rules/EndlessLadder.h"
#include "game/model/rules/GeneratedLine.h"
#include "game/model/rules/LevelText.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// A stored line is a few hundred bytes; anything much larger is not one.
constexpr std::size_t kMaxStoredBytes = 16 * 1024;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Beside the page (tools/web/build-site.sh puts it there).
constexpr const char* kPageWorkerScript = "pelmora-generator.js";
#endif

} // namespace

GeneratedLevels& GeneratedLevels::getInstance()
{
    static GeneratedLevels instance;
    return instance;
}

GeneratedLevels::~GeneratedLevels()
{
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    stop();
}

bool GeneratedLevels::isGeneratedId(std::uint32_t id)
{
    return levels::DailyPuzzle::isDailyId(id) || levels::EndlessLadder::isEndlessId(id);
}

std::string GeneratedLevels::fileName(std::uint32_t id)
{
    return "generated_" + std::to_string(id) + ".level";
}

std::optional<_Level_Data_> GeneratedLevels::readStored(std::uint32_t id)
{
    // Spares a disk access on each find for a level not made yet. collect removes the id once the
    // level exists.
    if (m_absent.count(id) > 0) {
        return std::nullopt;
    }
    const std::string path = pe::FileUtils::getInstance().getWritablePath() + fileName(id);
    std::string text;
    const pe::FileUtils::ReadStatus read = pe::FileUtils::getInstance().readPath(path, text, kMaxStoredBytes);
    if (read == pe::FileUtils::ReadStatus::Missing) {
        m_absent.insert(id);
        return std::nullopt;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    std::optional<_Level_Data_> level =
        read == pe::FileUtils::ReadStatus::Read ? levels::LevelText::parseLine(text) : std::nullopt;
    // A line that parses but carries another id is refused too, or the caller would get a
    // different level from the one it asked for.
    if (!level || level->id != id) {
        // Made again on request; the damaged copy is kept aside.
        pe::log("Generated level %u: %s is damaged, it will be made again", id, path.c_str());
        // Only a file that was actually read is moved aside; after any other read failure it stays
        // where it is.
        if (read == pe::FileUtils::ReadStatus::Read) {
            pe::FileUtils::getInstance().setAside(path);
        }
        m_absent.insert(id);
        return std::nullopt;
    }
    return level;
}

std::optional<_Level_Data_> GeneratedLevels::find(std::uint32_t id)
{
    // Takes in finished work first, so a level the worker has just completed is found by this very
    // call.
    collect();
    if (const auto held = m_ready.find(id); held != m_ready.end()) {
        return held->second;
    }
    if (!isGeneratedId(id)) {
        return std::nullopt;
    }
    std::optional<_Level_Data_> stored = readStored(id);
    if (stored) {
        m_ready.emplace(id, *stored);
    }
    return stored;
}

GeneratedLevels::Status GeneratedLevels::status(std::uint32_t id)
{
    if (find(id)) {
        return Status::Ready;
    }
    // Taken only after find has returned: find locks m_lock through collect, and a std::mutex must
    // not be locked twice by one thread.
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_failed.count(id) > 0) {
        return Status::Failed;
    }
    for (std::uint32_t queued : m_queue) {
        if (queued == id) {
            return Status::Making;
        }
    }
    // Taken off the queue and not yet collected: the worker holds it.
    return m_busy && isGeneratedId(id) ? Status::Making : Status::Unknown;
}

void GeneratedLevels::request(std::uint32_t id)
{
    if (!isGeneratedId(id) || find(id)) {
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // The worker may have finished this id since find collected, so m_done is checked again
        // under the lock. A failed id is not retried until reset clears m_failed.
        if (m_failed.count(id) > 0 || m_done.count(id) > 0) {
            return;
        }
        for (std::uint32_t queued : m_queue) {
            if (queued == id) {
                return;
            }
        }
        m_queue.push_back(id);
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    sendToPageWorker();
#else
    startWorker();
    m_wake.notify_one();
#endif
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The page's generator: a web worker running the same generator code
// (tools/web/GeneratorWorker.cpp), one level at a time, so that no frame of
// the page waits for it. Its answers arrive between frames.
void GeneratedLevels::sendToPageWorker()
{
    std::uint32_t id = 0;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // One level is out at a time. The answer's call-back clears m_busy and calls this method
        // again, which works the queue down.
        if (m_busy || m_queue.empty())
            return;
        id = m_queue.front();
        m_queue.pop_front();
        m_busy = true;
    }
    static const worker_handle worker = emscripten_create_worker(kPageWorkerScript);
    emscripten_call_worker(
        worker, "pelmora_generate", reinterpret_cast<char*>(&id), sizeof id,
        [](char* data, int size, void* arg) {
            GeneratedLevels& self = getInstance();
            // The call-back is a plain function pointer and can capture nothing, so the id travels
            // in its pointer argument.
            const auto made = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(arg));
            {
                const std::lock_guard<std::mutex> guard(self.m_lock);
                self.m_busy = false;
                // An empty answer: the generator gave nothing.
                if (size > 0)
                    self.m_done.emplace(made, std::string(data, static_cast<std::size_t>(size)));
                else
                    self.m_failed.insert(made);
            }
            // Outside the locked block, because collect and sendToPageWorker both take m_lock
            // themselves.
            self.collect();
            self.sendToPageWorker();
        },
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
}
#endif

void GeneratedLevels::collect()
{
    std::map<std::uint32_t, std::string> done;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Swapping empties m_done in one short step, so the worker is not held up by the parsing
        // and file writing below.
        done.swap(m_done);
    }
    for (auto& [id, line] : done) {
        std::string text = line;
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        std::optional<_Level_Data_> level = levels::LevelText::parseLine(text);
        if (!level) {
            pe::log("Generated level %u: the generator's line does not read back: %s", id, text.c_str());
            const std::lock_guard<std::mutex> guard(m_lock);
            m_failed.insert(id);
            continue;
        }
        // Kept for this run even when the file cannot be written.
        if (!pe::FileUtils::getInstance().writeStringToFile(line, fileName(id))) {
            pe::log("Generated level %u: not stored, it will be made again next run", id);
        }
        m_absent.erase(id);
        m_ready[id] = std::move(*level);
    }
}

void GeneratedLevels::startWorker()
{
    if (m_worker.joinable()) {
        return;
    }
    // Cleared before the thread starts: after an earlier stop the flag is still set, and the new
    // worker would return at once.
    m_stop.store(false);
    m_worker = std::thread([this] { work(); });
}

void GeneratedLevels::work()
{
    for (;;) {
        std::uint32_t id = 0;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_busy = false;
            m_idle.notify_all();
            // The condition is tested before sleeping and after each wake-up, so neither an id
            // queued early nor a spurious wake-up does harm.
            m_wake.wait(guard, [this] { return m_stop.load() || !m_queue.empty(); });
            if (m_stop.load()) {
                return;
            }
            id = m_queue.front();
            m_queue.pop_front();
            // Set under the same lock as the pop. Otherwise waitIdle could see an empty queue and
            // no busy worker while a level is still in hand.
            m_busy = true;
        }
        // Runs unlocked, so the main thread can queue and collect meanwhile. An empty result after
        // a stop is not counted as a failure, and the id can be requested again.
        std::optional<std::string> line = levels::GeneratedLine::make(id, &m_stop);
        const std::lock_guard<std::mutex> guard(m_lock);
        if (line) {
            m_done.emplace(id, std::move(*line));
        } else if (!m_stop.load()) {
            m_failed.insert(id);
        }
    }
}

void GeneratedLevels::waitIdle()
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Returns at once when no worker was started. The finished levels may still sit in m_done
    // until the next collect.
    m_idle.wait(guard, [this] { return !m_worker.joinable() || (m_queue.empty() && !m_busy); });
}

void GeneratedLevels::stop()
{
    if (!m_worker.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Set under the lock, so the change cannot fall between the worker's test of the condition
        // and its sleep, where the notification would be lost.
        m_stop.store(true);
        m_queue.clear();
    }
    m_wake.notify_all();
    // Joined without the lock, which the worker needs to finish its loop.
    m_worker.join();
    const std::lock_guard<std::mutex> guard(m_lock);
    m_busy = false;
    m_idle.notify_all();
}

void GeneratedLevels::reset()
{
    // Comes before the lock because stop takes it too, and because a running worker could refill
    // the containers being cleared.
    stop();
    const std::lock_guard<std::mutex> guard(m_lock);
    m_done.clear();
    m_failed.clear();
    m_ready.clear();
    m_absent.clear();
}
