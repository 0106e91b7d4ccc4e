/*
 * Finds, reads and writes the engine's files. Reading by name walks the search paths and resource
 * roots to a regular file, then goes through readPath, which checks type and size before it
 * allocates. Writing resolves relative paths against the writable directory and replaces the
 * target by renaming a finished temporary file over it, so a reader sees the old contents or the
 * new, never a mixture. The writable directory is created when first asked for, and old
 * temporaries in it are swept at that moment. writeStringToFile and renameFile report success to
 * the write observer; writeAtomically and setAside do not.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/io/SaveWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PELMORA_DEFAULT_ASSET_ROOTS
#define PELMORA_DEFAULT_ASSET_ROOTS "assets"
#endif

namespace pe {

namespace {

constexpr const char* kAppFolder = "pelmora/";
constexpr mode_t kDirectoryMode = 0755;
constexpr mode_t kFileMode = 0644;
// A temporary file is "<target>.tmp." followed by mkstemp's six unique characters.
constexpr const char* kTemporaryMarker = ".tmp.";
// Must match the XXXXXX in writeAtomically's template, as the marker must match its ".tmp.";
// otherwise isTemporaryName no longer recognises leftovers.
constexpr std::size_t kTemporaryUniqueChars = 6;
constexpr const char* kAsideSuffix = ".corrupt";
// Copy numbers above this are not ours (and could not be counted past).
constexpr long kMaxAsideNumber = 1000000000L;

bool isAbsolute(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    // An empty folder gives the bare name, without a slash that would make it absolute.
    std::string path(folder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// An empty path stays empty instead of becoming "/". setWritablePath relies on this: an empty
// setting must still read as "not set".
std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts, while a folder of the
    // wanted name is passed over.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Splits at colons and drops empty parts: "a::b" gives "a" and "b".
std::vector<std::string> splitRoots(std::string_view text)
{
    std::vector<std::string> roots;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            roots.emplace_back(text.substr(start, end - start));
        }
        // After the last part end equals the text's size, so this steps beyond it and ends the
        // loop.
        start = end + 1;
    }
    return roots;
}

// mkdir -p; true when the directory exists afterwards.
bool makeDirectories(const std::string& path)
{
    std::string partial;
    std::size_t position = 0;
    while (position != std::string::npos) {
        // Searching from position + 1 skips a leading slash: "/a/b" makes "/a", then "/a/b". On
        // the last round position is npos and substr takes the whole path.
        position = path.find('/', position + 1);
        partial = path.substr(0, position);
        if (partial.empty()) {
            continue;
        }
        if (::mkdir(partial.c_str(), kDirectoryMode) != 0 && errno != EEXIST) {
            return false;
        }
    }
    // mkdir answers EEXIST for a plain file as well, so only this check shows that the path is a
    // directory.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Flushes the folder's entry list so that the rename itself survives a
// crash; false (errno set) when the folder cannot be opened or flushed.
bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    // close may change errno, and the caller prints the one fsync left.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return synced;
}

} // namespace

bool FileUtils::writeAll(int fd, std::string_view bytes)
{
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take only part of the bytes, so the loop goes on from where it stopped; a call
        // interrupted by a signal is simply repeated.
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A result of 0 sets no errno, so EIO is supplied for the message the caller builds
            // from it.
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Returns an empty string on success, otherwise the text of the error. The target's folder must
// already exist. Any failure up to and including the rename leaves the old target untouched.
std::string FileUtils::writeAtomically(std::string_view bytes, const std::string& path, Durability durability)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temporary = path + ".tmp.XXXXXX";
    // mkstemp: a random name, created exclusively (O_EXCL), so no link or
    // other file in its place is ever followed or written over.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot create a temporary file: ") + std::strerror(errno);
    }
    const char* failure = nullptr;
    int failureErrno = 0;
    // Keeps the first failure with its errno; the close and unlink that follow could overwrite
    // both.
    auto fail = [&](const char* what) {
        if (!failure) {
            failure = what;
            failureErrno = errno;
        }
    };
    // Each step runs only if the one before succeeded. mkostemp creates the file readable by its
    // owner alone, hence the fchmod. The flush comes before the rename, so that after a crash the
    // target's name does not lead to contents that never reached the disk.
    if (!FileUtils::writeAll(fd, bytes)) {
        fail("write failed");
    } else if (::fchmod(fd, kFileMode) != 0) {
        fail("cannot set permissions");
    } else if (durability == Durability::Durable && ::fsync(fd) != 0) {
        fail("flush to disk failed");
    }
    // Closed after a failure too, or the descriptor would leak. Some file systems report a write
    // error only here, so the result counts.
    if (::close(fd) != 0) {
        fail("close failed");
    }
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) {
        fail("rename failed");
    }
    if (failure) {
        ::unlink(temporary.c_str());
        return std::string(failure) + ": " + std::strerror(failureErrno);
    }
    // Unlike the failures above, an error from here means the target has already been replaced.
    if (durability == Durability::Durable && !syncFolder(folder)) {
        return std::string("the new contents are in place, but flushing its folder to disk failed: ")
               + std::strerror(errno) + "; they may not survive a power cut";
    }
    return {};
}

namespace {

bool isTemporaryName(const std::string& name)
{
    const std::size_t markerLength = std::strlen(kTemporaryMarker);
    // At least one character must stand before the marker. In "save.tmp.a1B2c3" (15 characters)
    // the unique part starts at 9 and the marker is compared at 4.
    if (name.size() <= markerLength + kTemporaryUniqueChars) {
        return false;
    }
    const std::size_t unique = name.size() - kTemporaryUniqueChars;
    return name.compare(unique - markerLength, markerLength, kTemporaryMarker) == 0
           && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(unique), name.end(),
                          [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Removes the temporary files of writes that never finished (a crash or a
// kill between creating and renaming); they are of no use to anyone.
void removeStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) {
            continue;
        }
        // Plain concatenation: folder must end in a slash, as getWritablePath's result does.
        const std::string path = folder + name;
        struct stat info {};
        // lstat does not follow links, so a link with a matching name is left alone. The age limit
        // spares a recent file that another process may still be writing.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)
            || now - info.st_mtime < FileUtils::kStaleTemporarySeconds) {
            continue;
        }
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    if (removed > 0) {
        log("FileUtils: removed %d temporary file%s left by interrupted writes in %s", removed, removed == 1 ? "" : "s",
            folder.c_str());
    }
}

// The number of name as a set-aside copy of base: "base.corrupt" is 1,
// "base.N.corrupt" is N; 0 for any other name.
long asideNumber(const std::string& name, const std::string& base)
{
    const std::size_t suffixLength = std::strlen(kAsideSuffix);
    // The length test comes first, so base and suffix cannot overlap and the subtraction for
    // middle cannot wrap around.
    if (name.size() < base.size() + suffixLength || name.compare(0, base.size(), base) != 0
        || name.compare(name.size() - suffixLength, suffixLength, kAsideSuffix) != 0) {
        return 0;
    }
    const std::string middle = name.substr(base.size(), name.size() - base.size() - suffixLength);
    if (middle.empty()) {
        return 1;
    }
    // middle is a dot and one to nine digits, so strtol cannot overflow even a 32-bit long. For
    // base "a.dat", "a.dat.12.corrupt" leaves ".12" and gives 12.
    if (middle.size() < 2 || middle.size() > 10 || middle[0] != '.'
        || !std::all_of(middle.begin() + 1, middle.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return 0;
    }
    const long number = std::strtol(middle.c_str() + 1, nullptr, 10);
    // 0 and 1 are refused because the first copy carries no number in its name.
    return number >= 2 && number <= kMaxAsideNumber ? number : 0;
}

// The inverse of asideNumber: 1 gives "a.dat.corrupt", 3 gives "a.dat.3.corrupt".
std::string asideName(const std::string& path, long number)
{
    return number == 1 ? path + kAsideSuffix : path + "." + std::to_string(number) + kAsideSuffix;
}

// rename that fails with EEXIST instead of replacing the target.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
#ifdef __EMSCRIPTEN__
    // The browser's file system has neither the flag nor hard links, and
    // nothing else writes to it while the check and the rename run.
    if (::access(to.c_str(), F_OK) == 0) {
        // Set by hand because setAside tells a taken name from a real failure by this code.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two codes mean that the flag is not supported. Others, EEXIST among them, are the
    // answer the caller needs.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the flag: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
#endif
}

// Chooses the data directory: PELMORA_DATA_DIR as given, then XDG_DATA_HOME if absolute, then the
// home directory, where "/home/x" gives "/home/x/.local/share/pelmora/". The result ends in a
// slash, which getWritablePath and resolveWritePath count on.
std::string environmentWritablePath()
{
    if (const char* dataDir = std::getenv("PELMORA_DATA_DIR"); dataDir && *dataDir) {
        return withTrailingSlash(dataDir);
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && isAbsolute(xdg)) {
        return withTrailingSlash(xdg) + kAppFolder;
    }
    const char* home = std::getenv("HOME");
    // Without HOME the user database is asked, and the root directory is the last resort.
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : "/";
    }
    return withTrailingSlash(home) + ".local/share/" + kAppFolder;
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : m_roots(splitRoots(PELMORA_DEFAULT_ASSET_ROOTS))
{
}

void FileUtils::setResourceRoots(std::vector<std::string> roots)
{
    m_roots = std::move(roots);
}

void FileUtils::setSearchPaths(std::vector<std::string> searchPaths)
{
    m_searchPaths = std::move(searchPaths);
}

std::string FileUtils::fullPathForFilename(std::string_view name) const
{
    // With a limit of 1, consider stops examining files after the first hit, so this is the path
    // of highest priority.
    std::vector<std::string> found = allPathsForFilename(name, 1);
    return found.empty() ? std::string() : std::move(found.front());
}

// Lists matches in order of priority. With search path "hd" and roots "a" and "b", the name "x" is
// tried as a/hd/x, b/hd/x, a/x, b/x. An absolute search path is tried once, without the roots.
std::vector<std::string> FileUtils::allPathsForFilename(std::string_view name, std::size_t limit) const
{
    std::vector<std::string> found;
    if (name.empty()) {
        return found;
    }
    auto consider = [&](std::string path) {
        // The count is tested first, so a full list costs no more stat calls. Duplicates are
        // compared as path text, which covers a root listed twice.
        if (found.size() < limit && isRegularFile(path) && std::find(found.begin(), found.end(), path) == found.end()) {
            found.push_back(std::move(path));
        }
    };
    if (isAbsolute(name)) {
        consider(std::string(name));
        return found;
    }
    for (const std::string& searchPath : m_searchPaths) {
        if (isAbsolute(searchPath)) {
            consider(joinPath(searchPath, name));
            continue;
        }
        for (const std::string& root : m_roots) {
            consider(joinPath(joinPath(root, searchPath), name));
        }
    }
    for (const std::string& root : m_roots) {
        consider(joinPath(root, name));
    }
    return found;
}

bool FileUtils::isFileExist(std::string_view name) const
{
    return !fullPathForFilename(name).empty();
}

bool FileUtils::readFile(std::string_view name, std::string& out, std::size_t maxBytes) const
{
    out.clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        // A string_view need not end in a null character, so its length is passed along.
        log("FileUtils: %.*s: file not found", static_cast<int>(name.size()), name.data());
        return false;
    }
    return readPath(path, out, maxBytes) == ReadStatus::Read;
}

// Reads exactly the file at path, without searching. out holds contents only when the result is
// Read; an empty file is Read with an empty out. Missing is the one failure not logged here.
FileUtils::ReadStatus FileUtils::readPath(const std::string& path, std::string& out, std::size_t maxBytes) const
{
    out.clear();
    struct stat entry {};
    // lstat sees the entry itself, so a dangling link is not Missing: it passes here, fails to
    // open and becomes Unreadable.
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadStatus::Missing;
        }
        log("FileUtils: %s: cannot be examined: %s", path.c_str(), std::strerror(errno));
        return ReadStatus::Unreadable;
    }
    // Non-blocking, so that a named pipe in the file's place cannot stall the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        log("FileUtils: %s: cannot open: %s", path.c_str(), std::strerror(errno));
        return ReadStatus::Unreadable;
    }
    struct stat info {};
    // Asked of the open descriptor, so the answer is about the very file being read, even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        log("FileUtils: %s: %s", path.c_str(), S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file");
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // Checked before the resize, so an oversized file never gets a buffer.
    if (size > maxBytes) {
        log("FileUtils: %s: file is too large (%zu bytes, limit %zu)", path.c_str(), size, maxBytes);
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    out.resize(size);
    std::size_t done = 0;
    int readErrno = 0;
    // read may return less than asked. Bytes added to the file after fstat are not read, as the
    // loop stops at the size seen then.
    while (done < size) {
        const ssize_t got = ::read(fd, out.data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // A result of 0 is an early end of file, which leaves errno meaningless; 0 selects the
            // other message below.
            readErrno = got < 0 ? errno : 0;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done != size) {
        log("FileUtils: %s: read failed after %zu of %zu bytes: %s", path.c_str(), done, size,
            readErrno ? std::strerror(readErrno) : "the file became shorter");
        // Half a file is never handed out.
        out.clear();
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Read;
}

// An empty result can mean a failure or an empty file; call readFile where the difference matters.
std::string FileUtils::getStringFromFile(std::string_view name) const
{
    std::string contents;
    if (!readFile(name, contents)) {
        return {}; // logged by readFile
    }
    return contents;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(std::string_view name) const
{
    std::string contents;
    if (!readFile(name, contents)) {
        return {};
    }
    return std::vector<std::uint8_t>(contents.begin(), contents.end());
}

// A relative path goes through getWritablePath and so may create that directory. Subfolders named
// in the path are not created.
std::string FileUtils::resolveWritePath(std::string_view path) const
{
    return isAbsolute(path) ? std::string(path) : getWritablePath() + std::string(path);
}

bool FileUtils::writeStringToFile(std::string_view contents, std::string_view path, Durability durability) const
{
    const std::string target = resolveWritePath(path);
    const std::string error = writeAtomically(contents, target, durability);
    if (!error.empty()) {
        log("FileUtils: cannot write %s: %s", target.c_str(), error.c_str());
        return false;
    }
    // The observer gets the resolved path, and only after writeAtomically reported no error.
    notifyWritten(target);
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, std::string_view path) const
{
    return writeStringToFile(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), path);
}

void FileUtils::saveStringToFile(std::string contents, std::string_view path) const
{
    // The path is resolved now, so a later setWritablePath does not redirect a save already
    // submitted.
    SaveWriter::getInstance().submit(resolveWritePath(path), std::move(contents));
}

void FileUtils::notifyWritten(const std::string& path) const
{
    if (m_writeObserver)
        m_writeObserver(path);
}

bool FileUtils::renameFile(std::string_view from, std::string_view to) const
{
    const std::string source = resolveWritePath(from);
    const std::string target = resolveWritePath(to);
    // rename replaces an existing target. The observer then hears of the new name only.
    if (::rename(source.c_str(), target.c_str()) != 0) {
        log("FileUtils: cannot rename %s to %s: %s", source.c_str(), target.c_str(), std::strerror(errno));
        return false;
    }
    notifyWritten(target);
    return true;
}

// Moves a file to a numbered ".corrupt" name beside it, deletes the oldest copies beyond the limit
// and returns the new path, or an empty string if the file could not be moved.
std::string FileUtils::setAside(const std::string& path) const
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::pair<long, std::string>> copies;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (const long number = asideNumber(entry->d_name, base); number > 0) {
                copies.emplace_back(number, folder + entry->d_name);
            }
        }
        ::closedir(dir);
    }
    std::sort(copies.begin(), copies.end());
    // One above the highest number, leaving gaps unused, so a higher number means a later copy: 1
    // and 4 lead to 5. If the folder could not be listed, counting starts at 1 and the loop climbs
    // past taken names.
    long number = copies.empty() ? 1 : copies.back().first + 1;
    std::string target;
    for (;; ++number) {
        if (number > kMaxAsideNumber) {
            log("FileUtils: cannot move %s aside: no free copy number", path.c_str());
            return {};
        }
        target = asideName(path, number);
        if (renameWithoutReplacing(path, target)) {
            break;
        }
        // Only a taken name is worth another number; any other error would come back for each one.
        if (errno != EEXIST) {
            log("FileUtils: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
            return {};
        }
    }
    // The new copy counts towards the limit and, having the highest number, stays last in the
    // sorted list.
    copies.emplace_back(number, target);
    const std::size_t kept = static_cast<std::size_t>(kKeptAsideCopies);
    // The size test guards the unsigned subtraction. If three were kept, copies 1, 2, 5 and 6
    // would lose only 1.
    for (std::size_t i = 0; copies.size() > kept && i < copies.size() - kept; ++i) {
        ::unlink(copies[i].second.c_str());
    }
    return target;
}

std::string FileUtils::getWritablePath() const
{
    // Worked out on each call, so without a set path a change in the environment takes effect at
    // the next call.
    const std::string path = m_writablePath.empty() ? environmentWritablePath() : m_writablePath;
    // Creation and sweep run once per directory and again only when the path changes. After a
    // failure each call tries again, and the path is returned all the same.
    if (m_createdWritablePath != path) {
        if (makeDirectories(path.substr(0, path.size() - 1))) {
            m_createdWritablePath = path;
            removeStaleTemporaries(path);
        } else if (m_failedWritablePath != path) {
            // Said once per directory; the writes that follow report their own failures.
            log("FileUtils: cannot create the writable directory %s: %s", path.c_str(), std::strerror(errno));
            m_failedWritablePath = path;
        }
    }
    return path;
}

void FileUtils::setWritablePath(std::string path)
{
    // Nothing is created until getWritablePath is next called. An empty path brings back the
    // choice made from the environment.
    m_writablePath = withTrailingSlash(std::move(path));
}

} // namespace pe
