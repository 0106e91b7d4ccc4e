#pragma once

#include <string>
#include <string_view>

namespace pe {

// Files the person running the program names for output (a screenshot, the
// board trace), checked before anything is written to them. Such a name is
// outside input: it must not reach the player's own files nor, through a
// link or a device node, something else.
class OutputFile {
public:
    enum class Kind {
        // Written through a temporary file and a rename: only a new file or
        // an existing regular file may stand at the path (a screenshot).
        RegularFile,
        // Written as a stream: a regular file, a device or a pipe an outside
        // tool reads (the trace).
        Stream,
    };

    // Why path may not be written, or empty when it may: its last component
    // is a symbolic link (never followed) or something other than the kind
    // allows stands there.
    static std::string refusal(const std::string& path, Kind kind);
    // Why a name given on the command line may not be written: it lies
    // inside the writable directory, among the player's settings and
    // progress. Empty when it does not.
    static std::string dataFolderRefusal(const std::string& path);

    // Writes bytes to path as a new or replaced regular file: a temporary
    // file created exclusively under a random name in the same folder
    // (mkstemp: no link or other file in its place is ever followed),
    // every write and the close checked, then renamed over path. Empty on
    // success, else what failed; no temporary file is left behind.
    static std::string writeReplacing(const std::string& path, std::string_view bytes);
};

} // namespace pe
