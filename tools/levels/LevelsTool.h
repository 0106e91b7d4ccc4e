#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace levels {

// The pelmora-levels command line:
//   validate [--strict] [--quality] DB
//                            solve every level, check its stored hints (and
//                            the set's quality targets, SetQuality)
//   solve DB ID              print a shortest solution of one level
//   generate [options]       write generated levels as level source text
//   stats [--quality] DB     quality figures of every level, then the sums
//                            (and the set's quality targets)
//   daily FROM TO --db FILE, endless FROM TO --db FILE
//                            write generated levels into a database
//   code encode DB ID        print the level's code (LevelCode)
//   code decode CODE         print the code's level as a level source line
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
