#include "game/services/AnalyticsJsonLinesPlugin.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/services/JsonText.h"

using JsonText::quoted;

void AnalyticsJsonLinesPlugin::init(const pe::ValueDictionary* /*configuration*/)
{
    pe::log("Analytics: offline, recording to %s", kFileName);
}

void AnalyticsJsonLinesPlugin::logScreen(const std::string& screenName)
{
    record("{\"type\":\"screen\",\"name\":" + quoted(screenName) + "}");
}

void AnalyticsJsonLinesPlugin::logEvent(const std::string& category, const std::string& action,
                                        const std::string& label, int value)
{
    record("{\"type\":\"event\",\"category\":" + quoted(category) + ",\"action\":" + quoted(action)
           + ",\"label\":" + quoted(label) + ",\"value\":" + std::to_string(value) + "}");
}

void AnalyticsJsonLinesPlugin::logException(const std::string& description, bool fatal)
{
    record("{\"type\":\"exception\",\"description\":" + quoted(description)
           + ",\"fatal\":" + (fatal ? "true" : "false") + "}");
}

void AnalyticsJsonLinesPlugin::logTiming(const std::string& category, int interval,
                                         const std::string& name, const std::string& label)
{
    record("{\"type\":\"timing\",\"category\":" + quoted(category)
           + ",\"interval\":" + std::to_string(interval) + ",\"name\":" + quoted(name)
           + ",\"label\":" + quoted(label) + "}");
}

void AnalyticsJsonLinesPlugin::logSocial(const std::string& network, const std::string& action,
                                         const std::string& target)
{
    record("{\"type\":\"social\",\"network\":" + quoted(network) + ",\"action\":" + quoted(action)
           + ",\"target\":" + quoted(target) + "}");
}

void AnalyticsJsonLinesPlugin::record(const std::string& json)
{
    pe::log("Analytics: %s", json.c_str());
    const std::string path = pe::FileUtils::getInstance().getWritablePath() + kFileName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        pe::log("Analytics: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return;
    }
    const std::string line = json + "\n";
    ssize_t written = -1;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(line.size())) {
        pe::log("Analytics: cannot append to %s: %s", path.c_str(),
                written < 0 ? std::strerror(errno) : "short write");
        // A short write leaves a partial line; cut it off again so the file
        // stays one whole record per line.
        if (written > 0) {
            const off_t end = ::lseek(fd, 0, SEEK_END);
            if (end >= written && ::ftruncate(fd, end - written) != 0) {
                pe::log("Analytics: cannot trim %s: %s", path.c_str(), std::strerror(errno));
            }
        }
    }
    ::close(fd);
}
