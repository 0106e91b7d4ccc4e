#pragma once

#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace pe {

// Persistent integer settings by string key, kept as a property list
// ("settings.plist") in the writable directory and rewritten atomically on
// every change. The rewrite is handed to the writer thread (SaveWriter), so
// a change costs the frame the property list's text and nothing of the
// disk; changes made inside one Batch are saved as one write.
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
    // Stores the value and hands the file's new contents to the writer
    // thread (at the end of the Batch, inside one); false when saving is off
    // (the file could not be read, or setSavingOff). The value is held for
    // this run in every case; a write that fails later is logged by the writer.
    bool setIntegerForKey(std::string_view key, int value);

    // While one lives, changes are held back and saved together when the
    // last one ends: settings that belong together (a first install's) never
    // reach the disk one without the other.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Keeps every later change in memory only (another game holds the data
    // folder, or the folder cannot be locked); said by the caller.
    void setSavingOff() { m_savingOff = true; }
    bool isSavingOff() const { return m_savingOff; }

    // Drops what is held and reads the store again from the current
    // writable directory on next use (after --data-dir, and in tests).
    void reload();
    // The store file's path in the current writable directory.
    std::string filePath() const;

    static constexpr const char* kFileName = "settings.plist";

private:
    void ensureLoaded();
    void load();
    void save();

    bool m_loaded = false;
    // The file exists but could not be read: nothing is written this run.
    bool m_keepFileUntouched = false;
    bool m_savingOff = false;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    std::string m_path;
    ValueDictionary m_entries;
};

} // namespace pe
