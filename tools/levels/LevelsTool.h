#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace levels {

// The pelmora-levels command line:
//   validate [--strict] DB   solve every level, check its stored hints
//   solve DB ID              print a shortest solution of one level
//   generate [options]       write generated levels as level source text
//   stats DB                 figures about the levels of a database
// Results go to `out`, messages and progress to `err`.
class LevelsTool {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUsage = 2;

    // `args` excludes the program name. Returns the exit status.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static void usage(std::ostream& stream);
};

} // namespace levels
