#pragma once

#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace pe::test {

// Collects pe::log lines while alive, then puts the previous sink back.
class LogCapture {
public:
    LogCapture() : m_previous(pe::setLogSink([this](const std::string& line) { m_lines.push_back(line); })) {}
    ~LogCapture() { pe::setLogSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    // How many lines contain fragment.
    std::size_t count(const std::string& fragment) const
    {
        return std::size_t(std::count_if(m_lines.begin(), m_lines.end(),
                                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
    }
    // True when some line contains fragment.
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    // True when some line contains every one of the given pieces.
    bool contains(std::initializer_list<std::string> pieces) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
            return std::all_of(pieces.begin(), pieces.end(),
                               [&](const std::string& piece) { return line.find(piece) != std::string::npos; });
        });
    }

private:
    // Declared before m_previous: the sink installed there appends to it.
    std::vector<std::string> m_lines;
    pe::LogSink m_previous;
};

} // namespace pe::test
