#include "game/services/ServiceFiles.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

#include <set>
#include <vector>

namespace ServiceFiles {

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

pe::Value readDictionary(const std::string& name, const char* owner)
{
    const std::vector<std::string> candidates = pe::FileUtils::getInstance().allPathsForFilename(name);
    if (candidates.empty()) {
        // Read only for the reader's line naming the missing file.
        (void)pe::PlistReader::readFile(name);
        return {};
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::string& path = candidates[i];
        pe::Value root = pe::PlistReader::readFile(path);
        if (root.isDictionary()) {
            return root;
        }
        if (!root.isNull()) {
            pe::log("%s: %s holds no dictionary at its root; ignored", owner, path.c_str());
        }
        // A damaged file (an --assets folder's, say) must not hide a sound one
        // further down the search: it is skipped, and said once a run.
        static std::set<std::string> said;
        if (said.insert(path).second) {
            const bool next = i + 1 < candidates.size();
            pe::notice("%s is damaged and is skipped%s%s", path.c_str(), next ? "; using " : "",
                       next ? candidates[i + 1].c_str() : "");
        }
    }
    return {};
}

} // namespace ServiceFiles
