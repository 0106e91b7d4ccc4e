#pragma once

#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace pe {

// Persistent integer settings by string key, kept as a property list
// ("settings.plist") in the writable directory and rewritten atomically on
// every change. A store file that cannot be read is moved aside with a
// ".corrupt" suffix and the store starts empty; entries of other types found
// in a readable file are kept and written back untouched.
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    // The stored integer, or defaultValue when the key is absent or does not
    // hold an integer.
    int getIntegerForKey(std::string_view key, int defaultValue = 0);
    // Stores and writes the file; false (with a log line) when the write
    // failed, in which case the value is still held for this run.
    bool setIntegerForKey(std::string_view key, int value);

    // Drops what is held and reads the store again from the current
    // writable directory on next use (after --data-dir, and in tests).
    void reload();
    // The store file's path in the current writable directory.
    std::string filePath() const;

    static constexpr const char* kFileName = "settings.plist";

private:
    void ensureLoaded();
    void load();

    bool m_loaded = false;
    std::string m_path;
    ValueDictionary m_entries;
};

} // namespace pe
