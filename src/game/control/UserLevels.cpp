/*
 * Holds the player's levels in memory and mirrors them to a text file with one header line and one
 * line per level. The methods that read or change the list call load first, which returns at once
 * while the file path stays the same. save and remove edit a copy of the list, write it out and
 * only then swap it in, so a failed write leaves memory as it was. m_unreadable blocks every write
 * until reset runs, either directly or because the path changed.
 */
#include "game/control/UserLevels.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/control/Progress.h"
#include "game/data/DataLevel.h"
#include "game/data/StandardUtils.h"
#include "game/model/rules/LevelText.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// fileText writes this prefix and load searches for it; with another text here, load would no
// longer find the next id in files already written.
constexpr const char* kHeaderStart = "# My levels; next id ";

std::string pathOfFile()
{
    return pe::FileUtils::getInstance().getWritablePath() + UserLevels::kFileName;
}

} // namespace

UserLevels& UserLevels::getInstance()
{
    static UserLevels instance;
    return instance;
}

bool UserLevels::isUserId(std::uint32_t id)
{
    return id >= kFirstId && id <= kLastId;
}

void UserLevels::reset()
{
    m_loaded = false;
    m_loadedFrom.clear();
    m_unreadable = false;
    m_nextId = kFirstId;
    m_levels.clear();
}

void UserLevels::load()
{
    // Another writable directory (--data-dir, a test's folder) has its own levels.
    const std::string path = pathOfFile();
    // m_loaded is set before the file is read, so a missing or unreadable file is not tried again
    // on each call either.
    if (m_loaded && path == m_loadedFrom)
        return;
    // This also clears m_unreadable, so trouble in one directory does not block saving in the
    // next.
    reset();
    m_loaded = true;
    m_loadedFrom = path;
    pe::FileUtils& files = pe::FileUtils::getInstance();
    std::string text;
    const pe::FileUtils::ReadStatus read = files.readPath(path, text, kMaxFileBytes);
    // No file means no level was saved yet: the list is empty, ids start at kFirstId and saving is
    // allowed.
    if (read == pe::FileUtils::ReadStatus::Missing)
        return;
    if (read != pe::FileUtils::ReadStatus::Read) {
        // readPath said why; a file too large to read is moved aside whole.
        if (read == pe::FileUtils::ReadStatus::TooLarge && !files.setAside(path).empty())
            return;
        pe::log("My levels: %s cannot be read; the levels are not saved this run", path.c_str());
        m_unreadable = true;
        return;
    }
    std::vector<std::string> lines;
    StandardUtils::split(text, '\n', lines);
    std::size_t bad = 0;
    std::set<std::uint32_t> ids;
    for (std::string& line : lines) {
        // Splitting at the line feed leaves a carriage return behind in files with CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.rfind(kHeaderStart, 0) == 0) {
            const long long next = std::strtoll(line.c_str() + std::string(kHeaderStart).size(), nullptr, 10);
            // A header without a number reads as 0 and is ignored here. kLastId + 1 is accepted
            // because it is the value left once the last id was given; save then refuses new
            // levels.
            if (next >= kFirstId && next <= static_cast<long long>(kLastId) + 1)
                m_nextId = std::max(m_nextId, static_cast<std::uint32_t>(next));
            continue;
        }
        std::optional<_Level_Data_> level = levels::LevelText::parseLine(line);
        // The order matters: an id is noted only after it passed the range test, and the first
        // line with an id wins over later ones. Lines beyond kMaxLevels count as bad too.
        if (!level || !isUserId(level->id) || !ids.insert(level->id).second || m_levels.size() >= kMaxLevels) {
            pe::log("My levels: %s: a line is not one of the player's levels: %.80s", path.c_str(), line.c_str());
            ++bad;
            continue;
        }
        // Covers a header that is missing or too low: a level 100,000,007 raises the next id to at
        // least 100,000,008.
        m_nextId = std::max(m_nextId, level->id + 1);
        m_levels.push_back(std::move(*level));
    }
    if (bad == 0)
        return;
    // The damaged file is kept for a look; the levels read from it go back at once.
    if (files.setAside(path).empty()) {
        // The damaged file still stands at the path, and a write would destroy it.
        m_unreadable = true;
        return;
    }
    pe::log("My levels: %zu lines of %s were not levels; it is kept aside and %zu levels written back", bad,
            path.c_str(), m_levels.size());
    if (!write(m_levels, m_nextId))
        m_unreadable = true;
}

// The reference is to the held list itself, so a later save, remove or reload changes it under the
// caller.
const std::vector<_Level_Data_>& UserLevels::list()
{
    load();
    return m_levels;
}

std::string UserLevels::fileText(const std::vector<_Level_Data_>& levels, std::uint32_t nextId) const
{
    // The next id must be stored: after the newest level is removed, the remaining lines alone
    // would lead to its id again.
    std::string text = kHeaderStart + std::to_string(nextId) + '\n';
    for (const _Level_Data_& level : levels)
        text += levels::LevelText::line(level, level.hints) + '\n';
    return text;
}

bool UserLevels::write(const std::vector<_Level_Data_>& levels, std::uint32_t nextId)
{
    if (m_unreadable) {
        pe::log("My levels: %s could not be read, so it is not written over", pathOfFile().c_str());
        return false;
    }
    return pe::FileUtils::getInstance().writeStringToFile(fileText(levels, nextId), kFileName);
}

std::optional<std::uint32_t> UserLevels::save(const _Level_Data_& level, std::optional<std::uint32_t> replace)
{
    load();
    std::string reason;
    if (!DataLevel::isLevelDataPlayable(level, &reason)) {
        pe::log("My levels: the level is not saved: %s", reason.c_str());
        return std::nullopt;
    }
    std::vector<_Level_Data_> levels = m_levels;
    std::uint32_t nextId = m_nextId;
    _Level_Data_ stored = level;
    bool puzzleChanged = false;
    if (replace) {
        const auto at =
            std::find_if(levels.begin(), levels.end(), [&](const _Level_Data_& held) { return held.id == *replace; });
        if (at == levels.end()) {
            pe::log("My levels: there is no level %u to replace", *replace);
            return std::nullopt;
        }
        stored.id = *replace;
        // Compared before the old record is overwritten on the next line.
        puzzleChanged = levels::LevelText::puzzleKey(*at) != levels::LevelText::puzzleKey(stored);
        *at = stored;
    } else {
        // Ids are not reused, so they can run out while the list itself is short.
        if (levels.size() >= kMaxLevels || nextId > kLastId) {
            pe::log("My levels: the list is full (%zu levels); the level is not saved", levels.size());
            return std::nullopt;
        }
        stored.id = nextId++;
        levels.push_back(stored);
    }
    if (!write(levels, nextId))
        return std::nullopt;
    // Reached only once the file holds the new list.
    m_levels = std::move(levels);
    m_nextId = nextId;
    // Done after the write, so a failed save keeps the old level's stars along with the old level.
    if (puzzleChanged)
        Progress::forgetStars(static_cast<int>(stored.id));
    return stored.id;
}

// Gives a copy, which stays valid when the list changes later.
std::optional<_Level_Data_> UserLevels::find(std::uint32_t id)
{
    load();
    for (const _Level_Data_& level : m_levels)
        if (level.id == id)
            return level;
    return std::nullopt;
}

std::size_t UserLevels::numberOf(std::uint32_t id)
{
    load();
    for (std::size_t i = 0; i < m_levels.size(); ++i)
        if (m_levels[i].id == id)
            return i + 1;
    return 0;
}

bool UserLevels::remove(std::uint32_t id)
{
    load();
    std::vector<_Level_Data_> levels = m_levels;
    const auto at =
        std::find_if(levels.begin(), levels.end(), [id](const _Level_Data_& level) { return level.id == id; });
    if (at == levels.end()) {
        pe::log("My levels: there is no level %u to remove", id);
        return false;
    }
    levels.erase(at);
    // The next id is passed on unchanged, so the removed one is not given again.
    if (!write(levels, m_nextId))
        return false;
    m_levels = std::move(levels);
    Progress::forgetStars(static_cast<int>(id));
    return true;
}
