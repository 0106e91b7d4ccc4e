/*
 * Takes an exclusive flock on the folder's own descriptor and keeps that descriptor open while the
 * object lives, since closing it gives the lock up.
 */
#include "engine/io/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pe {

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderLock::Result FolderLock::lock(const std::string& folder, std::string& why)
{
    // A repeated call answers Held without looking at folder, even when it names a different one.
    if (m_fd >= 0)
        return Result::Held;
#ifdef __EMSCRIPTEN__
    // A page's file system is its own: no other game can open it.
    (void)folder;
    (void)why;
    return Result::Held;
#endif
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot open it: ") + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldByAnother;
        why = std::string("no lock can be taken: ") + std::strerror(error);
        return Result::Unavailable;
    }
    m_fd = fd;
    return Result::Held;
}

} // namespace pe
