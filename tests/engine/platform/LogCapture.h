/*
 * Swaps the log sink for one that stores lines in memory, so tests can search them by fragment.
 * Captures may nest if the inner one is destroyed first, since each puts back the sink it found.
 */
#pragma once

#include "engine/base/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pe::test {

// Collects pe::log lines while alive, then puts the previous sink back.
class LogCapture {
public:
    LogCapture() : m_previous(pe::setLogSink([this](const std::string& line) { m_lines.push_back(line); })) {}
    ~LogCapture() { pe::setLogSink(m_previous); }
    // The installed sink points at this very object, and a copy would put the previous sink back a
    // second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    std::size_t count(const std::string& fragment) const
    {
        return std::size_t(std::count_if(m_lines.begin(), m_lines.end(),
                                          [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
    }
    void clear() { m_lines.clear(); }

private:
    // Must stay declared before m_previous: initialising that member installs the sink, which may
    // write to this vector from then on.
    std::vector<std::string> m_lines;
    pe::LogSink m_previous;
};

} // namespace pe::test
