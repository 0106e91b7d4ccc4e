#include "game/services/AnalyticsJsonLinesPlugin.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/services/JsonText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    record("{\"type\":\"exception\",\"description\":" + quoted(description) + ",\"fatal\":" + (fatal ? "true" : "false")
           + "}");
}

void AnalyticsJsonLinesPlugin::logTiming(const std::string& category, int interval, const std::string& name,
                                         const std::string& label)
{
    record("{\"type\":\"timing\",\"category\":" + quoted(category) + ",\"interval\":" + std::to_string(interval)
           + ",\"name\":" + quoted(name) + ",\"label\":" + quoted(label) + "}");
}

void AnalyticsJsonLinesPlugin::logSocial(const std::string& network, const std::string& action,
                                         const std::string& target)
{
    record("{\"type\":\"social\",\"network\":" + quoted(network) + ",\"action\":" + quoted(action)
           + ",\"target\":" + quoted(target) + "}");
}

int AnalyticsJsonLinesPlugin::openForAppending(const std::string& path, const std::string& rotated)
{
    for (bool rotatedOnce = false;; rotatedOnce = true) {
        // No link is followed: a link planted in the writable directory must
        // not make the game append to whatever it points at. Non-blocking, so
        // that a named pipe in the file's place cannot stall the game.
        // Read as well: the last byte tells whether the last line is whole.
        const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            pe::log("Analytics: cannot open %s: %s", path.c_str(),
                    errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno));
            return -1;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            pe::log("Analytics: cannot open %s: not a regular file", path.c_str());
            ::close(fd);
            return -1;
        }
        if (info.st_size < kMaxFileBytes || rotatedOnce) {
            return fd;
        }
        ::close(fd);
        if (std::rename(path.c_str(), rotated.c_str()) != 0) {
            pe::log("Analytics: cannot rotate %s to %s: %s", path.c_str(), rotated.c_str(), std::strerror(errno));
            return -1;
        }
    }
}

void AnalyticsJsonLinesPlugin::record(const std::string& json)
{
    pe::log("Analytics: %s", json.c_str());
    const std::string folder = pe::FileUtils::getInstance().getWritablePath();
    const std::string path = folder + kFileName;
    const int fd = openForAppending(path, folder + kRotatedFileName);
    if (fd < 0) {
        return;
    }
    std::string line = json + "\n";
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
        // The last record was cut short; it stays as it is, on a line of its own.
        line.insert(line.begin(), '\n');
    }
    ssize_t written = -1;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(line.size())) {
        pe::log("Analytics: cannot append to %s: %s", path.c_str(), written < 0 ? std::strerror(errno) : "short write");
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
