#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

// Where files are found and written.
//
// Reading: a relative name is looked up below the resource roots (the
// installed asset folders, or the build tree's generated assets followed by
// the repository's assets/). The ordered search paths come first: for each
// search path, each root in order is tried as root/searchPath/name; then each
// root as root/name. An absolute name (or a name below an absolute search
// path) is used as it is. A name that is not found resolves to the empty text.
//
// Writing: every write goes through a temporary file in the target's folder
// that is flushed to disk and then renamed over the target, so a crash or a
// full disk never leaves a half-written file behind.
//
// Used from the main thread only, but for the static writeAtomically.
class FileUtils {
public:
    // The process-wide instance, created on first call with the compiled-in
    // resource roots and no search paths.
    static FileUtils& getInstance();

    // A fresh instance with the compiled-in roots (tests make their own).
    FileUtils();

    // Writes all of bytes to an open descriptor, across short writes and
    // interruptions; false (errno set) when the file refuses any of it.
    [[nodiscard]] static bool writeAll(int fd, std::string_view bytes);

    // Replaces the resource roots (most important first); the --assets flag.
    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getResourceRoots() const { return m_roots; }

    // Replaces the whole search-path list (most important first), for
    // example {"hd", "sd"}. Relative entries are taken below every root.
    void setSearchPaths(std::vector<std::string> searchPaths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The path of the first existing regular file for name (see above);
    // empty when none exists.
    std::string fullPathForFilename(std::string_view name) const;
    // Every existing regular file for name, in the order they are searched
    // (the first is fullPathForFilename's), at most limit of them: where a
    // file found first turns out damaged, the next one stands in for it.
    std::vector<std::string> allPathsForFilename(std::string_view name, std::size_t limit = kUnlimited) const;
    bool isFileExist(std::string_view name) const;

    // Whole-file reads of a name resolved as above. Missing or unreadable
    // files log a line and give empty contents.
    std::string getStringFromFile(std::string_view name) const;
    std::vector<std::uint8_t> getDataFromFile(std::string_view name) const;
    // Reads the file for name into out; false (with a log line) when it is
    // missing, unreadable or larger than maxBytes.
    [[nodiscard]] bool readFile(std::string_view name, std::string& out, std::size_t maxBytes = kUnlimited) const;

    // How a file given by its path (used as it is, no search) could be read.
    enum class ReadStatus {
        Read,       // out holds the whole file
        Missing,    // nothing of that name exists
        Unreadable, // something is there but cannot be read: not a regular file, no permission, I/O error
        TooLarge,   // a regular file larger than maxBytes
    };
    // Whole-file read of exactly path. Every status but Read and Missing logs
    // one line naming the path and the cause; out is empty then.
    ReadStatus readPath(const std::string& path, std::string& out, std::size_t maxBytes = kUnlimited) const;

    // Atomic writes. A relative path is taken below the writable directory.
    // False, with a log line, when anything fails; the old file is then
    // intact, except when only the last step, flushing the folder's entry
    // list, failed: the new contents are then in place but might not survive
    // a power cut, and that is reported as a failure too.
    //
    // Durable (the default) flushes the file and then its folder to disk, so
    // the new contents survive a power cut; Replaceable skips both flushes,
    // for copies of shipped files that are checked when they are opened and
    // made again when damaged.
    enum class Durability {
        Durable,
        Replaceable
    };
    [[nodiscard]] bool writeStringToFile(std::string_view contents, std::string_view path,
                                         Durability durability = Durability::Durable) const;
    [[nodiscard]] bool writeDataToFile(const std::vector<std::uint8_t>& data, std::string_view path) const;

    // The same durable write done off the frame, by the writer thread
    // (SaveWriter): returns at once, reports a failure with a log line a
    // frame or so later. What the player's progress is saved with.
    void saveStringToFile(std::string contents, std::string_view path) const;

    // The atomic write itself, for exactly path: safe on any thread (it
    // touches no state of an instance). Empty on success, else what failed.
    static std::string writeAtomically(std::string_view bytes, const std::string& path,
                                       Durability durability = Durability::Durable);

    // Renames a file (same file system); false with a log line on failure.
    [[nodiscard]] bool renameFile(std::string_view from, std::string_view to) const;

    // Called with the full path after every write and rename above that
    // succeeded (saves: when the writer's result is reported); a browser
    // build stores its file system then. May be empty.
    void setWriteObserver(std::function<void(const std::string&)> observer) { m_writeObserver = std::move(observer); }
    void notifyWritten(const std::string& path) const;

    // Moves a damaged file out of the way as "<path>.corrupt", then
    // "<path>.2.corrupt", "<path>.3.corrupt", ..., numbered after the highest
    // copy present, so no earlier copy is ever overwritten. Only the newest
    // kKeptAsideCopies copies are kept; older ones are removed, so a data
    // directory cannot fill up with them. Returns the copy's path, or empty
    // (with a log line) when the file could not be moved.
    std::string setAside(const std::string& path) const;
    static constexpr int kKeptAsideCopies = 5;

    // The writable directory, always ending with "/": the one set by
    // setWritablePath, else $PELMORA_DATA_DIR, else $XDG_DATA_HOME/pelmora/,
    // else ~/.local/share/pelmora/ (home from $HOME, else the user database).
    // Created (with its parents) on first use; a failure is logged once.
    // On first use, temporary files of interrupted writes ("<name>.tmp.XXXXXX",
    // untouched for kStaleTemporarySeconds) are removed from it.
    std::string getWritablePath() const;
    // Overrides the writable directory (--data-dir, tests); empty restores
    // the environment's choice.
    void setWritablePath(std::string path);

    static constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);
    // A temporary file lives for the milliseconds of one write; one this old
    // was left by a write that never finished (another running instance
    // writing to the same directory is never this slow).
    static constexpr int kStaleTemporarySeconds = 60;

private:
    std::string resolveWritePath(std::string_view path) const;

    std::function<void(const std::string&)> m_writeObserver;

    std::vector<std::string> m_roots;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    // The writable directory last created, and the last one that could not be.
    mutable std::string m_createdWritablePath;
    mutable std::string m_failedWritablePath;
};

} // namespace pe
