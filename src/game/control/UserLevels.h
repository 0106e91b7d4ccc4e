#pragma once

#include "game/data/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The player's own levels ("My levels"), kept in the writable directory as
// one file of level source lines ("user_levels.level", the format of the
// shipped level source, hints included) under a header line that holds the
// next id. Each save rewrites the file atomically; the list is read once
// (again when the writable directory changes) and then held in memory.
// Main thread only.
//
// Ids come from a range of their own, so a player's level never shares its
// stars ("LEVEL_STARS_<id>") with a shipped level (1..220), the endless
// ladder (221..999,999) or a daily puzzle (1,000,000 on). An id is never
// given twice, even after its level was removed.
//
// A file that cannot be read whole is never written over: saving is refused
// (with a log line) until it can. Lines that are not a level are logged, the
// file is set aside (FileUtils::setAside keeps it as "<name>.corrupt") and
// the levels that were read are written back at once.
class UserLevels {
public:
    static constexpr std::uint32_t kFirstId = 100'000'000;
    static constexpr std::uint32_t kLastId = 199'999'999;
    static constexpr const char* kFileName = "user_levels.level";
    // A level line is at most a few hundred bytes, so the whole file stays
    // well under kMaxFileBytes.
    static constexpr std::size_t kMaxLevels = 500;
    static constexpr std::size_t kMaxFileBytes = 2u * 1024u * 1024u;

    static UserLevels& getInstance();
    static bool isUserId(std::uint32_t id);

    // In the order they were first saved.
    const std::vector<_Level_Data_>& list();
    // Stores a copy of level (a playable one) under a new id, or under
    // `replace` when that is one of the list's ids (it keeps its place). A
    // replaced level whose puzzle changed loses the stars of the old one.
    // The id, or nothing (with a log line) when the level is not playable,
    // the list is full, `replace` is no level of the list, or the file
    // cannot be written (the list is then as it was).
    [[nodiscard]] std::optional<std::uint32_t> save(const _Level_Data_& level,
                                                    std::optional<std::uint32_t> replace = std::nullopt);
    std::optional<_Level_Data_> find(std::uint32_t id);
    // Its place in the list from 1 (the title "My level N"); 0 when absent.
    std::size_t numberOf(std::uint32_t id);
    // False (with a log line) when the id is no level of the list or the
    // file cannot be written.
    [[nodiscard]] bool remove(std::uint32_t id);
    // Forgets what was read (tests).
    void reset();

private:
    UserLevels() = default;

    void load();
    std::string fileText(const std::vector<_Level_Data_>& levels, std::uint32_t nextId) const;
    // Writes the list; false (with a log line) leaves the file as it was.
    bool write(const std::vector<_Level_Data_>& levels, std::uint32_t nextId);

    bool m_loaded = false;
    std::string m_loadedFrom; // the file's path when it was read
    // Something is there that could not be read: it is never written over.
    bool m_unreadable = false;
    std::uint32_t m_nextId = kFirstId;
    std::vector<_Level_Data_> m_levels;
};
