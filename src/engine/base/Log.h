#pragma once

#include <functional>
#include <string>

namespace pe {

// printf-style diagnostics, one line per call, to stderr. A sink installed by
// tests (or the headless runner) receives each line instead, without the newline.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace pe
