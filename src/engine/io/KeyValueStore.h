#pragma once

#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace pe {

// Persistent integer settings by string key, kept as a property list
// ("settings.plist") in the writable directory and rewritten atomically on
// every change.
//
// A store file that was read but is not a property list holding a
// dictionary is corrupt: it is set aside (FileUtils::setAside, ".corrupt")
// and the store starts empty. A store file that exists but cannot be read at
// all (no permission, an I/O error, a directory in its place) may hold the
// player's progress: it is left where it is, never written over, and the run
// keeps its settings in memory only; one log line says so. Entries of other
// types found in a readable file are kept and written back untouched.
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    // The stored integer, or defaultValue when the key is absent or does not
    // hold an integer.
    int getIntegerForKey(std::string_view key, int defaultValue = 0);
    // True when the key holds an integer.
    bool hasIntegerForKey(std::string_view key);
    // Stores and writes the file; false when the write failed (with a log
    // line) or writing is off because the file could not be read; the value
    // is still held for this run.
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
    // The file exists but could not be read: nothing is written this run.
    bool m_keepFileUntouched = false;
    std::string m_path;
    ValueDictionary m_entries;
};

} // namespace pe
