/*
 * Checks output paths and replaces files by way of a temporary one. refusal() looks at what stands
 * at the path and dataFolderRefusal() at where it lies; neither writes anything, and
 * writeReplacing() does not call them, so a caller runs them first. Each method returns an empty
 * string for success and otherwise a phrase for the user.
 */
#include "engine/io/OutputFile.h"

#include "engine/io/FileUtils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pe {

namespace {

constexpr mode_t kFileMode = 0644;

// "shot.png" gives ".", "/shot.png" gives "/", and "out/shot.png" gives "out".
std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The resolved form of an existing folder, empty when it does not resolve.
std::string resolvedFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Compares text, so both sides must be resolved first. The '/' after the prefix matters: "/data/x"
// is within "/data", but "/data2" is not.
bool isWithin(const std::string& folder, const std::string& base)
{
    if (folder.empty() || base.empty())
        return false;
    if (base == "/")
        return true;
    return folder == base
           || (folder.size() > base.size() && folder.compare(0, base.size(), base) == 0 && folder[base.size()] == '/');
}

// rename; when the target was free at the check, one that never replaces
// whatever appeared there since.
bool moveIntoPlace(const std::string& from, const std::string& to, bool replacing)
{
#ifdef __EMSCRIPTEN__
    // The browser's file system has no such flag, and nothing else writes
    // to it while the rename runs.
    (void)replacing;
#else
    if (!replacing) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // These two errors mean the flag or the call is not supported, so plain rename takes over.
        // Others, such as EEXIST, are final and stay in errno for the caller.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
    }
#endif
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

std::string OutputFile::refusal(const std::string& path, Kind kind)
{
    if (path.empty())
        return "no file named";
    // lstat describes the link itself, where stat would describe its target.
    struct stat entry {};
    const bool exists = ::lstat(path.c_str(), &entry) == 0;
    if (exists && S_ISLNK(entry.st_mode))
        return "is a symbolic link (not followed)";
    if (exists && S_ISDIR(entry.st_mode))
        return "is a folder";
    if (exists && kind == Kind::RegularFile && !S_ISREG(entry.st_mode))
        return "is not a regular file";
    return {};
}

std::string OutputFile::dataFolderRefusal(const std::string& path)
{
    std::string data = FileUtils::getInstance().getWritablePath();
    if (data.size() > 1 && data.back() == '/')
        data.pop_back();
    // Resolving both folders makes links and ".." compare equal to the plain spelling. The parent
    // is used because the file itself may not exist yet.
    const std::string dataFolder = resolvedFolder(data);
    if (isWithin(resolvedFolder(parentOf(path)), dataFolder))
        return "is inside the data folder " + dataFolder + " (the player's own files)";
    return {};
}

std::string OutputFile::writeReplacing(const std::string& path, std::string_view bytes)
{
    struct stat entry {};
    const bool replacing = ::lstat(path.c_str(), &entry) == 0;
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temporary = path + ".tmp.XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot create a temporary file beside it: ") + std::strerror(errno);
    std::string failure;
    if (!FileUtils::writeAll(fd, bytes))
        failure = std::string("write failed: ") + std::strerror(errno);
    else if (::fchmod(fd, kFileMode) != 0)
        failure = std::string("cannot set permissions: ") + std::strerror(errno);
    // The descriptor is closed even after an earlier failure, whose message is kept.
    if (::close(fd) != 0 && failure.empty())
        failure = std::string("close failed: ") + std::strerror(errno);
    if (failure.empty()) {
        if (!moveIntoPlace(temporary, path, replacing))
            failure = std::string("cannot move it into place: ") + std::strerror(errno);
    }
    if (!failure.empty())
        ::unlink(temporary.c_str());
    return failure;
}

} // namespace pe
