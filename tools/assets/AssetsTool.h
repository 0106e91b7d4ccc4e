#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace assets {

// The commands of pelmora-assets, the build step that turns the sources
// under art/ into what the game loads. Returns the exit status: 0 done,
// 1 bad input (one line per problem on err), 2 usage.
int runAssetsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace assets
