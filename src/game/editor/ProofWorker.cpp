#include "game/editor/ProofWorker.h"

#include <utility>

bool ProofWorker::hasThreads()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

ProofWorker::~ProofWorker()
{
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
    if (!hasThreads())
        return;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    m_wake.notify_one();
}

std::optional<ProofWorker::Result> ProofWorker::collect()
{
    if (!hasThreads()) {
        std::optional<_Level_Data_> question;
        std::uint64_t revision = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            question = std::exchange(m_question, std::nullopt);
            revision = m_asked;
        }
        if (question) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_answer = Result{revision, LevelProof::prove(*question)};
        }
    }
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
