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

// A line for the person running the program ("sound is off", "a screenshot
// could not be written"): logged like any line, and handed to the notice
// sink as well, which the program points at its terminal while the log
// itself goes to a file.
void notice(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the notice sink (empty: notices are only logged). Returns the previous one.
LogSink setNoticeSink(LogSink sink);

} // namespace pe
