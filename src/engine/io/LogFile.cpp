/*
 * Appends log lines through a raw descriptor and rotates the file by size. open() sets both paths,
 * openFile() opens or reopens the current one, and write() starts a rotation when m_size has
 * reached the limit. A negative m_fd means closed, and write() then drops its line.
 */
#include "engine/io/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pe {

LogFile::~LogFile()
{
    close();
}

bool LogFile::open(const std::string& folder, std::string* why)
{
    close();
    m_path = folder + kFileName;
    m_rotatedPath = folder + kRotatedFileName;
    return openFile(why);
}

bool LogFile::openFile(std::string* why)
{
    // O_NONBLOCK keeps a pipe in the file's place from stalling the open.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (m_fd < 0) {
        if (why)
            *why = errno == ELOOP ? "is a symbolic link (not followed)" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (why)
            *why = "is not a regular file";
        close();
        return false;
    }
    // Counting starts at the existing length, so the limit holds across runs.
    m_size = static_cast<std::size_t>(info.st_size);
    return true;
}

void LogFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void LogFile::write(const std::string& line)
{
    if (m_fd < 0) {
        return;
    }
    if (m_size >= kMaxBytes) {
        close();
        std::rename(m_path.c_str(), m_rotatedPath.c_str());
        if (!openFile()) {
            return;
        }
    }
    const std::string text = line + "\n";
    ssize_t written = -1;
    do {
        written = ::write(m_fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    if (written > 0) {
        m_size += static_cast<std::size_t>(written);
    }
}

} // namespace pe
