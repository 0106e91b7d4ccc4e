#pragma once

#include "engine/base/Value.h"
#include "game/data/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IResult;
class SQLiteDB;

// The level database: puts the working copy in place in the writable
// directory, reads one level row and turns it into a level record. Owns one
// connection, opened on first use and closed with the DataLevel.
//
// The level-text parsers take an optional `faults` record: each piece that
// had to be skipped or read leniently (a number that is not a clean decimal,
// an unknown direction name) is counted there, and the first one described,
// so a faulty row makes one log line whatever its size; without a record each
// such piece logs its own line. The parse itself never stops on bad text,
// but an input longer than kMaxLevelTextBytes (an array: its texts together)
// is one fault and parses as nothing, so every parser runs in time and
// memory linear in at most that much text.
class DataLevel {
public:
    static constexpr const char* kLevelDBFileName = "levels.movegame.db";
    static constexpr const char* kLevelDBFolder = "level";
    // Faults met while reading level text.
    struct TextFaults {
        std::size_t count = 0;
        // The first fault, as a log line would say it.
        std::string first;
    };

    // Level texts longer than this are refused before they are split: the
    // largest board, 10 x 12 with every cell and ten coins, needs a few
    // hundred bytes.
    static constexpr std::size_t kMaxLevelTextBytes = 64u * 1024u;

    DataLevel();
    ~DataLevel();
    DataLevel(DataLevel&&) noexcept;
    DataLevel& operator=(DataLevel&&) noexcept;

    // The open connection to the working copy; null when it cannot be
    // opened, with a log line. The working copy is checked when it is first
    // opened (SQLite's quick check, the "levels" table with its columns); it
    // holds nothing of the player's, so a damaged one is set aside
    // (FileUtils::setAside) and the shipped file copied again, with one log
    // line. A sound working copy is never replaced. When no working copy can
    // be made (a read-only, full or missing data folder), the shipped file is
    // opened read-only instead, and the player told once that progress will
    // not be saved.
    SQLiteDB* getLevelDB();
    // Copies the shipped folder/fileName into the writable directory unless a
    // working copy exists already; returns the working copy's path.
    std::string getFullPathOfLevelDB(const std::string& fileName, const std::string& folder);
    // Copies source to destination when destination is missing, or always
    // with overwrite. The copy is written to a temporary file and renamed into
    // place, so a failed or interrupted copy leaves no destination behind.
    // True when destination holds the file afterwards.
    [[nodiscard]] bool verifyFileFromRes(const std::string& destination, const std::string& source, bool overwrite);

    // The row of levelId as a dictionary, or a null value.
    pe::Value getDictFromDB(long levelId);
    // The first row of result: column name to text, "Cells" and "Coins" split
    // at ";" into arrays. A null value when there is no row, or (with a log
    // line) when a text is longer than kMaxLevelTextBytes.
    static pe::Value getDictFromRec(IResult* result);
    // True with the record filled when the row exists and describes a
    // playable level; false with the record untouched otherwise.
    [[nodiscard]] bool getLevelDataFromDB(long levelId, _Level_Data_& level);

    static _Level_Data_ levelDataFromDict(const pe::Value& dict, TextFaults* faults = nullptr);
    // Elements "row:column,column,..."; array may be null.
    static std::vector<GridData_> getCellsFromArray(const pe::Value& array, TextFaults* faults = nullptr);
    // Elements "column,row[,auxX,auxY]:direction,...[:F]".
    static std::vector<_Coin_Data_> getCoinsFromArray(const pe::Value& array, TextFaults* faults = nullptr);
    // The OR of the comma-separated direction names.
    static std::uint32_t stringToDirection(const std::string& text, TextFaults* faults = nullptr);
    // The bit of one direction name (exact, case-sensitive), or 0.
    static std::uint32_t getDirectionFromString(const std::string& text);

    // Hint steps "coin:column,row" separated by ";" (value = coin index).
    // Pieces that are malformed or name a coin or a cell the level does not
    // have are skipped one by one.
    static std::vector<GridData_> getHintsFromText(const std::string& text, const _Level_Data_& level,
                                                   TextFaults* faults = nullptr);
    // The checks of a level read on one row dictionary: every level column
    // present, level text without faults, a playable board; then the stored
    // hints (a row without any gives an empty list: the reader knows nothing
    // of the solver; the move-game model asks it). False (with a log line)
    // leaves level untouched.
    [[nodiscard]] static bool levelDataFromRow(const pe::Value& row, _Level_Data_& level);
    // Whether a board can be built from the record: type 0 or 1, at least
    // one cell and at most BoardLimits in each direction, distinct cells inside the grid, at least one
    // coin and every coin on a cell of its own. The reason is set on false.
    static bool isLevelDataPlayable(const _Level_Data_& level, std::string* reason = nullptr);

private:
    // A connection to the database at path when it passes the checks of
    // getLevelDB; null with the fault described otherwise.
    [[nodiscard]] static std::unique_ptr<SQLiteDB> openChecked(const std::string& path, std::string& fault,
                                                               bool readOnly = false);
    // The shipped database, read-only and checked; null with a log line.
    [[nodiscard]] static std::unique_ptr<SQLiteDB> openShipped();

    std::unique_ptr<SQLiteDB> m_levelDB;
};
