/*
 * Builds file names and reads property lists, turning any root that is not a dictionary into null
 * so that callers have a single failure case to handle.
 */
#include "game/services/ServiceFiles.h"

#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

namespace ServiceFiles {

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

pe::Value readDictionary(const std::string& name, const char* owner)
{
    pe::Value root = pe::PlistReader::readFile(name);
    if (root.isDictionary()) {
        return root;
    }
    if (!root.isNull()) {
        pe::log("%s: %s holds no dictionary at its root; ignored", owner, name.c_str());
    }
    return {};
}

} // namespace ServiceFiles
