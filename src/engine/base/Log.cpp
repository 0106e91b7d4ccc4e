/*
 * Formats each message into one string and passes it to the installed log sink, or to stderr when
 * there is none. A notice takes the same path and then also goes to the notice sink, if one is
 * set.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace pe {

namespace {
LogSink& sink()
{
    static LogSink s;
    return s;
}

LogSink& noticeSink()
{
    static LogSink s;
    return s;
}

std::string formatLine(const char* format, va_list args)
{
    va_list copy;
    // The first vsnprintf only measures, but it uses up the argument list it is given, so it gets
    // a copy and args stays valid for the second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    // A caller's own trailing newlines are dropped because emit adds one for stderr.
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

void emit(const std::string& line)
{
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    emit(line);
}

void notice(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    emit(line);
    if (noticeSink()) {
        noticeSink()(line);
    }
}

LogSink setNoticeSink(LogSink newSink)
{
    LogSink previous = std::move(noticeSink());
    // The old sink has been moved from, so it must be assigned anew before anyone calls it.
    noticeSink() = std::move(newSink);
    return previous;
}

LogSink setLogSink(LogSink newSink)
{
    LogSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

} // namespace pe
