#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace pe::test {

// Collects pe::log lines while alive, then restores the previous sink.
class LogCapture {
public:
    LogCapture()
        : m_previous(setLogSink([this](const std::string& line) { m_lines.push_back(line); }))
    {
    }
    ~LogCapture() { setLogSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    // True when some line contains every one of the given pieces.
    bool contains(std::initializer_list<std::string> pieces) const
    {
        for (const std::string& line : m_lines) {
            bool all = true;
            for (const std::string& piece : pieces) {
                all = all && line.find(piece) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> m_lines;
    LogSink m_previous;
};

} // namespace pe::test
