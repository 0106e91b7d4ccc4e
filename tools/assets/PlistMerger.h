#pragma once

#include "engine/base/Value.h"

#include <map>
#include <string>
#include <vector>

namespace assets {

// Deep-merges the root dictionaries of property-list fragments into one
// dictionary: dictionaries present in several fragments merge key by key,
// recursively; any other value may be set by one fragment only. Fragments
// are merged in the order given, which is also the order of the keys in the
// result, so the same fragments always give the same file.
class PlistMerger {
public:
    // False (with one line in errors()) when the file is not a property list
    // with a dictionary at its root, or when one of its values collides with
    // a value another fragment set.
    bool addFragment(const std::string& path);
    // Same, for an already-read root; `source` names it in messages.
    bool addRoot(const pe::Value& root, const std::string& source);

    const pe::Value& result() const { return m_result; }
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    void mergeInto(pe::ValueDictionary& target, const pe::ValueDictionary& source, const std::string& keyPath,
                   const std::string& file);

    pe::Value m_result{pe::ValueDictionary()};
    // Key path ("Game:Cell:Sprite") of every value set so far to the
    // fragment that set it, for collision messages.
    std::map<std::string, std::string> m_origins;
    std::vector<std::string> m_errors;
};

} // namespace assets
