/*
 * Turns rows of the SQLite level database into checked level records. getLevelDB supplies the
 * connection, normally to a working copy in the writable directory that is made from the shipped
 * file, and keeps it in m_levelDB for later calls. A row then passes through getDictFromRec as
 * texts, through the parsers as numbers and lists, and through isLevelDataPlayable as a whole. The
 * parsers carry on past a bad piece and count it in a TextFaults, and levelDataFromRow decides: a
 * fault in the level refuses it, a fault in the hints costs only those hints.
 */
#include "game/data/DataLevel.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaveWriter.h"
#include "game/data/BoardLimits.h"
#include "game/data/SQLiteDB.h"
#include "game/data/StandardUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

// A shipped level database is a few hundred kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxLevelDBBytes = 64u * 1024u * 1024u;
// How much of a bad piece a log line quotes.
constexpr std::size_t kLoggedPieceBytes = 48;

// The columns a database must have to be used, tested once on opening and again for each row.
// "Hints" is not among them, so a database without it still passes.
const char* const kLevelColumns[] = {"Id", "Type", "Col", "Row", "Cells", "Coins"};

struct DirectionName {
    const char* name;
    std::uint32_t bit;
};

// Names are compared whole, so "DL" is one diagonal and not D and L together.
constexpr DirectionName kDirectionNames[] = {
    {"U", DIRECTION_U},   {"D", DIRECTION_D},   {"L", DIRECTION_L},   {"R", DIRECTION_R},
    {"DL", DIRECTION_DL}, {"DR", DIRECTION_DR}, {"UL", DIRECTION_UL}, {"UR", DIRECTION_UR},
};

// A piece of level text fit for a log line: cut short, odd bytes escaped.
std::string quoted(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kLoggedPieceBytes; ++i) {
        // The unsigned type matters: a plain char such as 0xff may be negative and would then
        // print as more than two hex digits.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (text.size() > kLoggedPieceBytes) {
        out += "...";
    }
    return out;
}

// One fault of a piece of level text: counted (the first one described)
// when the caller keeps count, so that a row makes one log line; logged
// otherwise.
void fault(DataLevel::TextFaults* faults, const char* format, ...) __attribute__((format(printf, 2, 3)));
void fault(DataLevel::TextFaults* faults, const char* format, ...)
{
    // Only the first fault is described: a text of many bad pieces costs a
    // count per piece, not a formatted line.
    if (faults && faults->count > 0) {
        ++faults->count;
        return;
    }
    // A longer message is cut at 255 characters. The 48 quoted bytes can grow to 192 characters
    // when each is escaped as four.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (!faults) {
        pe::log("%s", line);
        return;
    }
    if (faults->count++ == 0) {
        faults->first = line;
    }
}

bool isDigit(char c)
{
    // Compares directly, so unlike std::isdigit it takes any char value, negative ones included.
    return c >= '0' && c <= '9';
}

// Digits with an optional leading '-' (when allowed) and, when allowed, one
// '.' between digits.
bool isDecimalText(const std::string& text, bool allowMinus, bool allowFraction)
{
    std::size_t i = 0;
    if (allowMinus && i < text.size() && text[i] == '-') {
        ++i;
    }
    const std::size_t firstDigit = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    // A lone "-", an empty text and ".5" end here, as at least one digit must come first.
    if (i == firstDigit) {
        return false;
    }
    if (allowFraction && i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        if (i == fractionStart) {
            return false;
        }
    }
    // The whole text must be used up: "12a" and "12 " stop at the third character and fail.
    return i == text.size();
}

// A decimal integer as the C library reads it (an empty or foreign text
// reads as 0), held inside [low, high].
long long readInteger(const std::string& text, long long low, long long high, DataLevel::TextFaults* faults)
{
    // strtoll sets errno only on failure and never clears it, so a value left by an earlier call
    // would look like an overflow.
    errno = 0;
    const long long read = std::strtoll(text.c_str(), nullptr, 10);
    const bool overflow = errno == ERANGE;
    // For an unsigned 32-bit number, "4294967296" is held at 4294967295 and "-5" at 0, both with a
    // fault.
    const long long number = read < low ? low : (read > high ? high : read);
    // The text is tested as well as the value, because "12a" reads as 12 and an empty text as 0,
    // both inside the range. A lower limit below 0 is what allows the minus sign.
    if (!isDecimalText(text, low < 0, false) || overflow || number != read) {
        fault(faults, "Level text: number \"%s\" read as %lld", quoted(text).c_str(), number);
    }
    return number;
}

std::int32_t readSigned(const std::string& text, DataLevel::TextFaults* faults)
{
    return static_cast<std::int32_t>(
        readInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), faults));
}

std::uint32_t readUnsigned(const std::string& text, DataLevel::TextFaults* faults)
{
    return static_cast<std::uint32_t>(readInteger(text, 0, std::numeric_limits<std::uint32_t>::max(), faults));
}

// A coin position number: read as floating point and truncated toward zero;
// negative (and not-a-number) gives 0, too large gives the largest value.
std::uint32_t readCoinNumber(const std::string& text, DataLevel::TextFaults* faults)
{
    const double read = std::strtod(text.c_str(), nullptr);
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::uint32_t>::max());
    std::uint32_t number = 0;
    // "2.7" is accepted and gives 2, while "1e3" gives 1000 with a fault, since strtod understands
    // exponents but the level format does not.
    bool clean = isDecimalText(text, false, true);
    // Both range tests come before the cast, because converting a double that does not fit the
    // integer type is undefined.
    if (std::isnan(read) || read < 0.0) {
        clean = false;
    } else if (read > kLimit) {
        number = std::numeric_limits<std::uint32_t>::max();
        clean = false;
    } else {
        number = static_cast<std::uint32_t>(read);
    }
    if (!clean) {
        fault(faults, "Level text: coin number \"%s\" read as %u", quoted(text).c_str(), number);
    }
    return number;
}

// "(x,y)" for a log line.
template <class Number>
std::string position(Number x, Number y)
{
    // Two 64-bit numbers of up to 20 characters, two brackets, a comma and the terminator need 44
    // bytes.
    char text[48];
    std::snprintf(text, sizeof text, "(%lld,%lld)", static_cast<long long>(x), static_cast<long long>(y));
    return text;
}

// Whether a parser's whole input is within the level text limit; a larger
// one is one fault and parses as nothing, so no input costs more than a
// level's worth of time and memory.
bool withinTextLimit(std::size_t bytes, const char* what, DataLevel::TextFaults* faults)
{
    if (bytes <= DataLevel::kMaxLevelTextBytes) {
        return true;
    }
    fault(faults, "Level text: refused %s of %zu bytes (at most %zu)", what, bytes, DataLevel::kMaxLevelTextBytes);
    return false;
}

// The bytes of an array of texts, with one separator each; stops counting
// once past the limit.
std::size_t arrayTextBytes(const pe::Value& array)
{
    std::size_t bytes = 0;
    for (const pe::Value& element : array.asArray()) {
        bytes += element.asText().size() + 1;
        // The size logged for a refused list is therefore the point where counting stopped, not
        // its full length.
        if (bytes > DataLevel::kMaxLevelTextBytes) {
            break;
        }
    }
    return bytes;
}

std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    StandardUtils::split(text, separator, pieces);
    return pieces;
}

} // namespace

// These are defined here, where SQLiteDB is a complete type, because destroying the owned
// connection needs its full definition.
DataLevel::DataLevel() = default;
DataLevel::~DataLevel() = default;
DataLevel::DataLevel(DataLevel&&) noexcept = default;
DataLevel& DataLevel::operator=(DataLevel&&) noexcept = default;

// Reuses the connection while it is open. Otherwise it finds or makes the working copy and opens
// it with checks; a damaged copy is moved aside, copied afresh and tried once more. The result may
// be null. This object owns the connection, so the pointer ends with the object or when a later
// call has to reopen.
SQLiteDB* DataLevel::getLevelDB()
{
    if (m_levelDB && m_levelDB->isConnected()) {
        return m_levelDB.get();
    }
    // The dead connection is dropped first, before its file may be moved aside or replaced below.
    m_levelDB.reset();
    const std::string path = getFullPathOfLevelDB(kLevelDBFileName, kLevelDBFolder);
    struct stat entry {};
    // lstat does not follow links, so a link that leads nowhere still counts as something at the
    // path and goes on to the opening check.
    if (::lstat(path.c_str(), &entry) != 0) {
        // No working copy and none could be made (the data folder is
        // read-only, full or cannot be created; the copy said why): the
        // levels are read from the shipped file itself, which is never written.
        m_levelDB = openShipped();
        return m_levelDB.get();
    }
    std::string fault;
    m_levelDB = openChecked(path, fault);
    if (m_levelDB) {
        return m_levelDB.get();
    }
    const std::string aside = pe::FileUtils::getInstance().setAside(path);
    // The move must succeed, because verifyFileFromRes keeps whatever already exists at the path
    // and the damaged file would simply be found again.
    if (aside.empty()) {
        pe::log("Error: the level database %s is damaged (%s) and cannot be replaced", path.c_str(), fault.c_str());
        return nullptr;
    }
    std::string copyFault = "the shipped file cannot be copied";
    // Called again for its side effect: the path is free now, so a fresh copy is made. The initial
    // text of copyFault stays for the log when that fails; otherwise openChecked puts its own
    // reason there.
    if (getFullPathOfLevelDB(kLevelDBFileName, kLevelDBFolder) == path && ::lstat(path.c_str(), &entry) == 0) {
        m_levelDB = openChecked(path, copyFault);
    }
    if (m_levelDB) {
        pe::log("DataLevel: the level database %s was damaged (%s); set aside as %s and copied again from the "
                "shipped file",
                path.c_str(), fault.c_str(), aside.c_str());
    } else {
        pe::log("Error: the level database %s was damaged (%s) and set aside as %s; the fresh copy cannot be used "
                "either (%s)",
                path.c_str(), fault.c_str(), aside.c_str(), copyFault.c_str());
    }
    return m_levelDB.get();
}

std::unique_ptr<SQLiteDB> DataLevel::openShipped()
{
    const std::string shipped =
        pe::FileUtils::getInstance().fullPathForFilename(std::string(kLevelDBFolder) + "/" + kLevelDBFileName);
    std::string fault = "no shipped level database";
    // The shipped file gets the same checks as a working copy. An empty path means the file was
    // not found, and the fault text set above then explains it.
    std::unique_ptr<SQLiteDB> db = shipped.empty() ? nullptr : openChecked(shipped, fault, true);
    if (!db) {
        pe::log("Error: no level can be read: the working copy cannot be made and the shipped database %s cannot "
                "be used (%s)",
                shipped.c_str(), fault.c_str());
        return nullptr;
    }
    // Every level read opens a connection of its own: said once a run.
    static bool said = false;
    if (!said)
        pe::log("DataLevel: no working copy of the level database can be made in %s; reading the shipped %s",
                pe::FileUtils::getInstance().getWritablePath().c_str(), shipped.c_str());
    said = true;
    pe::SaveWriter::getInstance().sayNotSaved("the data folder " + pe::FileUtils::getInstance().getWritablePath()
                                              + " cannot take the level database; levels are read from the "
                                                "shipped file");
    return db;
}

// Opens the database and tests it in order: the opening itself, the integrity check, the "levels"
// table, then its columns. On failure the result is null and fault holds the reason; on success
// fault is empty. Both the working copy and the shipped file pass through here, so later code can
// rely on the columns being there.
std::unique_ptr<SQLiteDB> DataLevel::openChecked(const std::string& path, std::string& fault, bool readOnly)
{
    auto db = std::make_unique<SQLiteDB>();
    // Never create the file here: an empty database in its place would count
    // as the working copy and keep the shipped levels out for good.
    if (!(readOnly ? db->OpenReadOnly(path) : db->OpenConnection(path, false))) {
        fault = db->GetLastError();
        return nullptr;
    }
    // SQLite can open a file without reading its contents, so damage may show only when a
    // statement runs. A sound database answers with a single "ok".
    IResult* check = db->ExcuteSelect("PRAGMA quick_check;");
    if (!check) {
        fault = db->GetLastError();
        return nullptr;
    }
    // A failed step leaves the verdict empty, which is refused below like any text other than
    // "ok". The verdict and the error text are both taken before Release gives the result up.
    const bool stepped = check->Next();
    const std::string verdict = stepped ? check->ColomnData(0) : std::string();
    fault = stepped ? "quick check: " + verdict : db->GetLastError();
    check->Release();
    if (verdict != "ok") {
        return nullptr;
    }
    // Until here fault held the "quick check: ok" text, which must not be left behind on success.
    fault.clear();
    std::set<std::string> present;
    // SQLite gives no rows, rather than an error, for a table that does not exist, so an empty set
    // means there is no such table.
    if (IResult* columns = db->ExcuteSelect("PRAGMA table_info(levels);")) {
        // table_info's second column is the column's name.
        while (columns->Next()) {
            present.insert(columns->ColomnData(1));
        }
        columns->Release();
    }
    if (present.empty()) {
        fault = "no \"levels\" table";
        return nullptr;
    }
    for (const char* column : kLevelColumns) {
        // The comparison respects letter case, unlike SQL itself, where "id" and "Id" name the
        // same column.
        if (present.count(column) == 0) {
            fault = std::string("the \"levels\" table has no \"") + column + "\" column";
            return nullptr;
        }
    }
    return db;
}

// More than a path lookup: it makes the working copy when there is none. An existing copy is left
// as it is, even when the shipped file differs.
std::string DataLevel::getFullPathOfLevelDB(const std::string& fileName, const std::string& folder)
{
    pe::FileUtils& files = pe::FileUtils::getInstance();
    const std::string source = files.fullPathForFilename(folder + "/" + fileName);
    const std::string workingCopy = files.getWritablePath() + fileName;
    // A copy that fails has said why in the log; the path is the working
    // copy's all the same, and opening it then finds no level.
    static_cast<void>(verifyFileFromRes(workingCopy, source, false));
    return workingCopy;
}

bool DataLevel::verifyFileFromRes(const std::string& destination, const std::string& source, bool overwrite)
{
    pe::FileUtils& files = pe::FileUtils::getInstance();
    // Only existence is tested here; whether the file is usable is settled later by openChecked.
    if (!overwrite && files.isFileExist(destination)) {
        return true;
    }
    std::string bytes;
    if (source.empty() || !files.readFile(source, bytes, kMaxLevelDBBytes)) {
        pe::log("DataLevel: cannot copy \"%s\" to %s: no readable source", source.c_str(), destination.c_str());
        return false;
    }
    // Through a temporary file and a rename, but not flushed to disk: the
    // copy holds nothing of the player's, and one a power cut damaged fails
    // the check at its next opening and is copied again. So the first level
    // read does not wait for the disk.
    return files.writeStringToFile(bytes, destination, pe::FileUtils::Durability::Replaceable);
}

// Gives a null value when there is no connection, the query fails, no row has the id, or a text of
// the row is too long. The reasons are told apart only in the log.
pe::Value DataLevel::getDictFromDB(long levelId)
{
    SQLiteDB* db = getLevelDB();
    if (!db || !db->isConnected()) {
        return {};
    }
    // The id is formatted as a number, so no outside text reaches the SQL.
    char sql[64];
    // The fixed text takes 31 characters and a 64-bit id at most 20, so with the terminator 52 of
    // the 64 bytes are used.
    std::snprintf(sql, sizeof sql, "Select * from levels where id=%ld;", levelId);
    IResult* result = db->ExcuteSelect(sql);
    if (!result) {
        pe::log("Error: %s from %s", db->GetLastError().c_str(), kLevelDBFileName);
        return {};
    }
    pe::Value dict = getDictFromRec(result);
    // The dictionary was built from string copies, so it does not depend on the result released
    // here.
    result->Release();
    return dict;
}

pe::Value DataLevel::getDictFromRec(IResult* result)
{
    if (!result) {
        return {};
    }
    const int count = result->GetColumnCount();
    // Moves to the first row, which must happen before column data is read. Further rows with the
    // same id are not looked at.
    if (!result->Next()) {
        return {};
    }
    std::vector<std::pair<std::string, std::string>> columns;
    for (int i = 0; i < count; ++i) {
        columns.emplace_back(result->NextColomnName(i), result->ColomnData(i));
    }
    // Checked before anything is split: a huge text would cost time and
    // memory out of all proportion to any level.
    for (const auto& [name, text] : columns) {
        if (text.size() > kMaxLevelTextBytes) {
            pe::log("Level text: refused a row whose \"%s\" text is %zu bytes (at most %zu)", name.c_str(), text.size(),
                    kMaxLevelTextBytes);
            return {};
        }
    }
    pe::Value dict{pe::ValueDictionary{}};
    pe::ValueDictionary& entries = dict.dictionaryRef();
    for (auto& [name, text] : columns) {
        if (name == "Cells" || name == "Coins") {
            pe::Value::Array pieces;
            // "0:1,2;1:0" becomes the two texts "0:1,2" and "1:0"; the array parsers take them
            // apart further. The other columns stay whole texts, numbers included.
            for (std::string& piece : splitText(text, ';')) {
                pieces.push_back(pe::Value::string(std::move(piece)));
            }
            entries.set(std::move(name), pe::Value(std::move(pieces)));
        } else {
            entries.set(std::move(name), pe::Value::string(std::move(text)));
        }
    }
    return dict;
}

// When this returns false, level is left as the caller passed it.
bool DataLevel::getLevelDataFromDB(long levelId, _Level_Data_& level)
{
    const pe::Value row = getDictFromDB(levelId);
    if (row.isNull()) {
        return false;
    }
    return levelDataFromRow(row, level);
}

// Parses without judging: a bad number is replaced by a value in range, and the record comes back
// in any case. The caller learns of it through faults, or from the log when faults is null. Hints
// are not read here, as their check needs the finished coins and size.
_Level_Data_ DataLevel::levelDataFromDict(const pe::Value& dict, DataLevel::TextFaults* faults)
{
    _Level_Data_ level;
    level.id = readUnsigned(dict["Id"].asText(), faults);
    level.cells = getCellsFromArray(dict["Cells"], faults);
    level.size = pe::Size(static_cast<float>(readSigned(dict["Col"].asText(), faults)),
                          static_cast<float>(readSigned(dict["Row"].asText(), faults)));
    level.type = readUnsigned(dict["Type"].asText(), faults);
    level.coins = getCoinsFromArray(dict["Coins"], faults);
    return level;
}

std::vector<GridData_> DataLevel::getCellsFromArray(const pe::Value& array, DataLevel::TextFaults* faults)
{
    std::vector<GridData_> cells;
    if (!withinTextLimit(arrayTextBytes(array), "a cell list", faults)) {
        return cells;
    }
    for (const pe::Value& element : array.asArray()) {
        const std::vector<std::string> parts = splitText(element.asText(), ':');
        if (parts.size() != 2) {
            fault(faults, "Level text: skipped cell entry \"%s\"", quoted(element.asText()).c_str());
            continue;
        }
        // The row comes first and its columns follow: "2:0,1" gives the cells x 0, y 2 and x 1, y
        // 2. A bad number still adds a cell, at the value it was read as, so the fault count is
        // what reveals it.
        const std::int32_t row = readSigned(parts[0], faults);
        for (const std::string& column : splitText(parts[1], ',')) {
            cells.push_back(GridData_{readSigned(column, faults), row, 0});
        }
    }
    return cells;
}

// An entry is a position, a direction list and an optional mark, parted by colons. "3,4:U,DR:F"
// gives gridX 3, gridY 4, the bits for U and DR, and type 2. Entries without a direction part are
// dropped; smaller mistakes are counted as faults and the coin is kept.
std::vector<_Coin_Data_> DataLevel::getCoinsFromArray(const pe::Value& array, DataLevel::TextFaults* faults)
{
    std::vector<_Coin_Data_> coins;
    if (!withinTextLimit(arrayTextBytes(array), "a coin list", faults)) {
        return coins;
    }
    for (const pe::Value& element : array.asArray()) {
        if (!element.isString()) {
            fault(faults, "Level text: skipped coin entry that is not a text");
            continue;
        }
        const std::string& text = element.asText();
        const std::vector<std::string> parts = splitText(text, ':');
        if (parts.size() < 2) {
            fault(faults, "Level text: skipped coin entry \"%s\"", quoted(text).c_str());
            continue;
        }
        if (parts.size() > 3) {
            fault(faults, "Level text: coin entry \"%s\" has more than three parts; the rest is ignored",
                  quoted(text).c_str());
        }
        _Coin_Data_ coin;
        const std::vector<std::string> numbers = splitText(parts[0], ',');
        if (numbers.size() != 2 && numbers.size() != 4) {
            fault(faults, "Level text: coin position \"%s\" needs 2 or 4 numbers", quoted(parts[0]).c_str());
        }
        // A wrong count does not end the parsing: three numbers still set the grid position from
        // the first two, and a single one leaves it at its default.
        if (numbers.size() >= 2) {
            coin.gridX = readCoinNumber(numbers[0], faults);
            coin.gridY = readCoinNumber(numbers[1], faults);
        }
        if (numbers.size() >= 4) {
            coin.auxX = readCoinNumber(numbers[2], faults);
            coin.auxY = readCoinNumber(numbers[3], faults);
        }
        coin.direction = stringToDirection(parts[1], faults);
        // Only the first letter is looked at. Without the mark the coin keeps its default type.
        if (parts.size() >= 3 && !parts[2].empty() && parts[2][0] == 'F') {
            coin.type = 2;
        }
        coins.push_back(coin);
    }
    return coins;
}

std::uint32_t DataLevel::stringToDirection(const std::string& text, DataLevel::TextFaults* faults)
{
    std::uint32_t directions = DIRECTION_NONE;
    if (!withinTextLimit(text.size(), "a direction list", faults)) {
        return directions;
    }
    for (const std::string& name : splitText(text, ',')) {
        const std::uint32_t bit = getDirectionFromString(name);
        // An unknown name adds no bit, so the rest of the list still counts; "U,X,R" gives U and R
        // with one fault.
        if (bit == DIRECTION_NONE) {
            fault(faults, "Level text: unknown direction \"%s\"", quoted(name).c_str());
        }
        directions |= bit;
    }
    return directions;
}

std::uint32_t DataLevel::getDirectionFromString(const std::string& text)
{
    for (const DirectionName& entry : kDirectionNames) {
        if (text == entry.name) {
            return entry.bit;
        }
    }
    return DIRECTION_NONE;
}

// Reads steps of the form "coin:x,y", so "0:3,4" becomes x 3, y 4 with coin index 0 in the third
// field. The level must already have its coins and size, since each step is tested against them.
// Unlike the coin parser, this one leaves a bad step out instead of replacing its numbers.
std::vector<GridData_> DataLevel::getHintsFromText(const std::string& text, const _Level_Data_& level,
                                                   DataLevel::TextFaults* faults)
{
    std::vector<GridData_> hints;
    if (!withinTextLimit(text.size(), "a hint list", faults)) {
        return hints;
    }
    for (const std::string& piece : splitText(text, ';')) {
        const std::vector<std::string> parts = splitText(piece, ':');
        // A piece without exactly two parts gets an empty position, so the size test below fails
        // first and no missing element is read.
        const std::vector<std::string> position =
            parts.size() == 2 ? splitText(parts[1], ',') : std::vector<std::string>{};
        if (position.size() != 2 || !isDecimalText(parts[0], false, false) || !isDecimalText(position[0], false, false)
            || !isDecimalText(position[1], false, false)) {
            fault(faults, "Level text: skipped hint \"%s\"", quoted(piece).c_str());
            continue;
        }
        // Clean digits, so only their size can be wrong; strtoll saturates.
        const long long coin = std::strtoll(parts[0].c_str(), nullptr, 10);
        const long long x = std::strtoll(position[0].c_str(), nullptr, 10);
        const long long y = std::strtoll(position[1].c_str(), nullptr, 10);
        // Indexes start at 0, so a level of 5 coins accepts 0 to 4. The test is made on the 64-bit
        // values; narrowing them first could turn a huge number into a valid index.
        if (coin >= static_cast<long long>(level.coins.size()) || x >= static_cast<long long>(level.size.width)
            || y >= static_cast<long long>(level.size.height)) {
            fault(faults, "Level text: skipped hint \"%s\": no such coin or cell", quoted(piece).c_str());
            continue;
        }
        hints.push_back(
            GridData_{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(coin)});
    }
    return hints;
}

bool DataLevel::levelDataFromRow(const pe::Value& row, _Level_Data_& level)
{
    // Read loosely, as it only labels the log lines; the record's own id is parsed with fault
    // counting below.
    const long long id = std::strtoll(row["Id"].asText().c_str(), nullptr, 10);
    for (const char* column : kLevelColumns) {
        // Null means the row has no such entry, which differs from a column with an empty text.
        if (row[column].isNull()) {
            pe::log("Level %lld: the row has no \"%s\" column", id, column);
            return false;
        }
    }
    TextFaults faults;
    // Passing a counter keeps a bad row to one log line, however many faults it has.
    _Level_Data_ parsed = levelDataFromDict(row, &faults);
    if (faults.count > 0) {
        pe::log("Level %lld: refused, %zu faults in the level text, the first: %s", id, faults.count,
                faults.first.c_str());
        return false;
    }
    std::string reason;
    // Comes before the hints, which are tested against the coins and the grid size confirmed here.
    if (!isLevelDataPlayable(parsed, &reason)) {
        pe::log("Level %lld: refused, %s", id, reason.c_str());
        return false;
    }
    TextFaults hintFaults;
    parsed.hints = getHintsFromText(row["Hints"].asText(), parsed, &hintFaults);
    // Hints are help and not part of the puzzle, so a bad step is logged and the level is still
    // accepted.
    if (hintFaults.count > 0) {
        pe::log("Level %lld: %zu hint steps skipped, the first: %s", id, hintFaults.count, hintFaults.first.c_str());
    }
    // The only write to the caller's record, made after the last check that can refuse.
    level = std::move(parsed);
    return true;
}

// Tests the rules in turn and stops at the first that fails; reason, when given, is written only
// on refusal. Each step leans on the one before: the grid limits bound the cells, and the set of
// cells decides where coins may stand. UserLevels::save applies the same test to the player's
// levels.
bool DataLevel::isLevelDataPlayable(const _Level_Data_& level, std::string* reason)
{
    auto refuse = [reason](std::string why) {
        if (reason) {
            *reason = std::move(why);
        }
        return false;
    };
    if (level.type > 1) {
        return refuse("board type " + std::to_string(level.type) + " is neither square (0) nor hexagonal (1)");
    }
    const float columns = level.size.width;
    const float rows = level.size.height;
    // Written as the negation of what is allowed, so that a not-a-number size, for which each
    // comparison is false, is refused too.
    if (!(columns >= 1 && columns <= BoardLimits::kMaxColumns && rows >= 1 && rows <= BoardLimits::kMaxRows)) {
        return refuse("the grid must be 1.." + std::to_string(BoardLimits::kMaxColumns) + " columns by 1.."
                      + std::to_string(BoardLimits::kMaxRows) + " rows");
    }
    if (level.cells.empty()) {
        return refuse("no cells");
    }
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (const GridData_& cell : level.cells) {
        // Positions start at 0: a grid of 10 columns takes x from 0 to 9.
        if (cell.x < 0 || cell.y < 0 || cell.x >= columns || cell.y >= rows) {
            return refuse("cell " + position(cell.x, cell.y) + " is outside the grid");
        }
        // insert reports whether the pair was new, so one call both finds a duplicate and fills
        // the set the coins are tested against.
        if (!cells.insert({cell.x, cell.y}).second) {
            return refuse("cell " + position(cell.x, cell.y) + " appears twice");
        }
    }
    if (level.coins.empty()) {
        return refuse("no coins");
    }
    std::set<std::pair<std::int32_t, std::int32_t>> occupied;
    for (const _Coin_Data_& coin : level.coins) {
        // Every cell position fits in int32, so a larger coin number is no cell.
        const bool fits = coin.gridX <= static_cast<std::uint32_t>(BoardLimits::kMaxColumns)
                          && coin.gridY <= static_cast<std::uint32_t>(BoardLimits::kMaxRows);
        const std::pair<std::int32_t, std::int32_t> at{static_cast<std::int32_t>(coin.gridX),
                                                       static_cast<std::int32_t>(coin.gridY)};
        const std::string where = position(coin.gridX, coin.gridY);
        // The range test lets 10 and 12 through, one past the last possible column and row; the
        // lookup among the cells refuses those, along with gaps in the board.
        if (!fits || cells.count(at) == 0) {
            return refuse("coin at " + where + " stands on no cell");
        }
        if (!occupied.insert(at).second) {
            return refuse("two coins stand on " + where);
        }
    }
    return true;
}
