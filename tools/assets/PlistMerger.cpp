/*
 * Folds one fragment after another into a single dictionary, descending where both sides hold a
 * dictionary under the same key. Reading a file and checking its root leads into the same
 * recursive merge that an already-read root takes. A collision is recorded and the merge goes on,
 * so one call can report several.
 */
#include "PlistMerger.h"

#include "engine/io/PlistReader.h"

namespace assets {

bool PlistMerger::addFragment(const std::string& path)
{
    const pe::Value root = pe::PlistReader::readFile(path);
    if (!root.isDictionary()) {
        m_errors.push_back(path + ": not a property list with a dictionary at its root");
        return false;
    }
    return addRoot(root, path);
}

bool PlistMerger::addRoot(const pe::Value& root, const std::string& source)
{
    const std::size_t before = m_errors.size();
    mergeInto(m_result.dictionaryRef(), root.asDictionary(), std::string(), source);
    return m_errors.size() == before;
}

void PlistMerger::mergeInto(pe::ValueDictionary& target, const pe::ValueDictionary& source, const std::string& keyPath,
                            const std::string& file)
{
    for (const auto& [key, value] : source) {
        const std::string path = keyPath.empty() ? key : keyPath + ":" + key;
        pe::Value* existing = target.find(key);
        if (!existing) {
            // A new dictionary goes in empty and is filled by the recursion instead of being
            // copied whole, so that its nested keys get their own entries in m_origins.
            target.set(key, value.isDictionary() ? pe::Value(pe::ValueDictionary()) : value);
            if (value.isDictionary()) {
                mergeInto(target.find(key)->dictionaryRef(), value.asDictionary(), path, file);
            }
            m_origins[path] = file;
            continue;
        }
        if (existing->isDictionary() && value.isDictionary()) {
            mergeInto(existing->dictionaryRef(), value.asDictionary(), path, file);
            continue;
        }
        m_errors.push_back("key \"" + path + "\" is set by both " + m_origins[path] + " and " + file);
    }
}

} // namespace assets
