#pragma once

#include <cstddef>
#include <cstdint>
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
// Used from the main thread only.
class FileUtils {
public:
    // The process-wide instance, created on first call with the compiled-in
    // resource roots and no search paths.
    static FileUtils& getInstance();

    // A fresh instance with the compiled-in roots (tests make their own).
    FileUtils();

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
    bool isFileExist(std::string_view name) const;

    // Whole-file reads of a name resolved as above. Missing or unreadable
    // files log a line and give empty contents.
    std::string getStringFromFile(std::string_view name) const;
    std::vector<std::uint8_t> getDataFromFile(std::string_view name) const;
    // Reads the file for name into out; false (with a log line) when it is
    // missing, unreadable or larger than maxBytes.
    bool readFile(std::string_view name, std::string& out, std::size_t maxBytes = kUnlimited) const;

    // Atomic writes. A relative path is taken below the writable directory.
    // False, with a log line, when anything fails; the old file is then intact.
    bool writeStringToFile(std::string_view contents, std::string_view path) const;
    bool writeDataToFile(const std::vector<std::uint8_t>& data, std::string_view path) const;

    // Renames a file (same file system); false with a log line on failure.
    bool renameFile(std::string_view from, std::string_view to) const;

    // The writable directory, always ending with "/": the one set by
    // setWritablePath, else $PELMORA_DATA_DIR, else $XDG_DATA_HOME/pelmora/,
    // else ~/.local/share/pelmora/ (home from $HOME, else the user database).
    // Created (with its parents) on first use; a failure is logged once.
    std::string getWritablePath() const;
    // Overrides the writable directory (--data-dir, tests); empty restores
    // the environment's choice.
    void setWritablePath(std::string path);

    static constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

private:
    std::string resolveWritePath(std::string_view path) const;

    std::vector<std::string> m_roots;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    // The writable directory last created, and the last one that could not be.
    mutable std::string m_createdWritablePath;
    mutable std::string m_failedWritablePath;
};

} // namespace pe
