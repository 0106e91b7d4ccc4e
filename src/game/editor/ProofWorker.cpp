#include "game/editor/ProofWorker.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include "game/editor/ProofWire.h"

#include <emscripten.h>

#include <string>
#include <unordered_map>
#endif

#include <utility>

bool ProofWorker::hasThreads()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
namespace {

constexpr const char* kPageWorkerScript = "pelmora-proof.js";

// The workers alive now, by serial: an answer that arrives after its
// ProofWorker has gone finds no entry and is dropped.
std::unordered_map<std::uint64_t, ProofWorker*>& liveWorkers()
{
    static std::unordered_map<std::uint64_t, ProofWorker*> workers;
    return workers;
}

std::uint64_t nextSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}

// What one call to the page's worker carries to its answer.
struct PageCall {
    std::uint64_t serial;
    std::uint64_t revision;
};

} // namespace

ProofWorker::ProofWorker() : m_serial(nextSerial())
{
    liveWorkers()[m_serial] = this;
}

// One question at a time goes to the page's worker; a question asked while
// it works waits here, and only the newest of those is sent next.
void ProofWorker::sendToPage()
{
    std::string bytes;
    std::uint64_t revision = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_working || !m_question)
            return;
        bytes = ProofWire::writeLevel(*m_question);
        m_question.reset();
        revision = m_asked;
        m_working = true;
    }
    static const worker_handle worker = emscripten_create_worker(kPageWorkerScript);
    emscripten_call_worker(
        worker, "pelmora_prove", bytes.data(), static_cast<int>(bytes.size()),
        [](char* data, int size, void* arg) {
            const PageCall call = *static_cast<PageCall*>(arg);
            delete static_cast<PageCall*>(arg);
            const auto found = liveWorkers().find(call.serial);
            if (found == liveWorkers().end())
                return;
            found->second->takePageAnswer(call.revision,
                                          std::string(data, size > 0 ? static_cast<std::size_t>(size) : 0));
        },
        new PageCall{m_serial, revision});
}

void ProofWorker::takePageAnswer(std::uint64_t revision, const std::string& bytes)
{
    std::optional<ProofAnswer> answer = ProofWire::read(bytes);
    if (!answer) {
        answer.emplace();
        answer->verdict = ProofAnswer::Verdict::Invalid;
        answer->error = "the proof worker's answer did not arrive whole";
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_working = false;
        // A newer question came while this one was worked on: this answer
        // is stale and goes.
        if (revision == m_asked)
            m_answer = Result{revision, std::move(*answer)};
    }
    sendToPage();
}
#else
ProofWorker::ProofWorker() = default;
#endif

ProofWorker::~ProofWorker()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    liveWorkers().erase(m_serial);
#endif
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
        m_question.reset();
    }
    m_superseded = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ProofWorker::ask(const _Level_Data_& level, std::uint64_t revision)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_question = level;
        m_asked = revision;
        m_answer.reset();
        // The proof in hand answers an older level: stop it.
        if (m_working)
            m_superseded = true;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    sendToPage();
#else
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    m_wake.notify_one();
#endif
}

std::optional<ProofWorker::Result> ProofWorker::collect()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_answer || m_answer->revision != m_asked)
        return std::nullopt;
    return std::exchange(m_answer, std::nullopt);
}

bool ProofWorker::isBusy() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_question.has_value() || m_working;
}

void ProofWorker::waitIdle()
{
    if (!hasThreads())
        return;
    std::unique_lock<std::mutex> lock(m_lock);
    m_idle.wait(lock, [this] { return !m_question && !m_working; });
}

void ProofWorker::work()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_question.has_value(); });
        if (m_quit)
            return;
        const _Level_Data_ level = std::move(*m_question);
        m_question.reset();
        const std::uint64_t revision = m_asked;
        m_working = true;
        m_superseded = false;
        lock.unlock();
        ProofAnswer answer = LevelProof::prove(level, &m_superseded);
        lock.lock();
        m_working = false;
        // A newer question came while this one was worked on: this answer
        // is stale and goes.
        if (revision == m_asked && answer.verdict != ProofAnswer::Verdict::Stopped)
            m_answer = Result{revision, std::move(answer)};
        if (!m_question)
            m_idle.notify_all();
    }
}
