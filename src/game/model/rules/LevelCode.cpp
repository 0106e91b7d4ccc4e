/*
 * Turns a level into a short text code and back. encode packs the fields into a record of varints,
 * and seal puts the version character in front, adds a CRC-32 and writes the bytes as base64url.
 * decode undoes this in reverse: it checks the characters and version, verifies the checksum,
 * reads the fields through Reader, and lets acceptable judge the finished level. Fields carry no
 * tags, so decode must read them in exactly the order encode writes them, and a change on one side
 * needs the same change on the other.
 */
#include "game/model/rules/LevelCode.h"

#include "engine/io/Base64.h"
#include "game/data/BoardLimits.h"
#include "game/data/DataLevel.h"

#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace levels {

namespace {

// Flags of a version 1 record.
constexpr std::uint32_t kCellsAsBitmap = 1; // cells in reading order, one bit per grid place
constexpr std::uint32_t kCoinsCarryAux = 2; // each coin also has its auxX and auxY
// decode turns down a record with a flag outside this mask, so a new flag has to be added here as
// well.
constexpr std::uint32_t kKnownFlags = kCellsAsBitmap | kCoinsCarryAux;
constexpr std::uint32_t kForceTurnKind = 2;
constexpr std::uint32_t kAllDirections = 0xff;
constexpr std::size_t kChecksumBytes = 4;
// A 32-bit value takes at most five 7-bit groups.
constexpr int kMaxVarintBytes = 5;

std::uint32_t crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes) {
        // The cast keeps a byte of 0x80 or more from being sign-extended into the upper bits where
        // char is signed.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives 0 or 0xffffffff, so the polynomial is mixed in just when the
            // bit shifted out is 1.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Writes the low 7 bits first and sets the high bit while more groups follow: 300 becomes 0xac
// 0x02. Zero still takes one byte.
void putVarint(std::string& out, std::uint32_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Signed fields (cells and hint steps) are zigzagged so that a small
// negative number stays short, and every int32 comes back.
void putSigned(std::string& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3. The shift is done on the unsigned copy, where losing the
    // top bit is well defined.
    putVarint(out, (bits << 1) ^ (value < 0 ? 0xffffffffu : 0u));
}

// Drops the fraction, so 5.9 gives 5. Negative, NaN and below-one extents give 0, which keeps a
// negative float out of the unsigned conversion.
std::uint32_t gridCount(float extent)
{
    return extent >= 1 ? static_cast<std::uint32_t>(extent) : 0;
}

// Cells strictly in reading order, each inside the grid: the bit form holds them.
bool inReadingOrder(const _Level_Data_& level, std::uint32_t columns, std::uint32_t rows)
{
    long last = -1;
    for (const GridData_& cell : level.cells) {
        if (cell.x < 0 || cell.y < 0 || static_cast<std::uint32_t>(cell.x) >= columns
            || static_cast<std::uint32_t>(cell.y) >= rows) {
            return false;
        }
        // With 4 columns, (3, 0) is place 3 and (0, 1) is place 4. An equal place fails too,
        // because a bitmap could keep neither a duplicate nor an unusual order.
        const long place = static_cast<long>(cell.y) * static_cast<long>(columns) + cell.x;
        if (place <= last) {
            return false;
        }
        last = place;
    }
    return true;
}

// Reads the packed record front to back; any read past the end marks it cut short.
class Reader {
public:
    // Holds a view and no copy, so the bytes must outlive the Reader.
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    // Reverses putVarint. A failed read returns 0, which is also a valid value, so callers have to
    // ask ok(). Once cleared, m_ok stays false, which lets them read several fields and ask once.
    std::uint32_t varint()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < kMaxVarintBytes; ++i) {
            if (m_at >= m_bytes.size()) {
                m_ok = false;
                return 0;
            }
            const auto byte = static_cast<unsigned char>(m_bytes[m_at++]);
            // The fifth group has room for only four bits of a 32-bit value.
            if (i == kMaxVarintBytes - 1 && byte > 0x0f) {
                m_ok = false;
                return 0;
            }
            value |= static_cast<std::uint32_t>(byte & 0x7f) << (7 * i);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        m_ok = false;
        return 0;
    }

    // Reverses putSigned: 3 has its low bit set, so 1 is inverted and gives -2.
    std::int32_t signedValue()
    {
        const std::uint32_t bits = varint();
        return static_cast<std::int32_t>((bits >> 1) ^ (0u - (bits & 1u)));
    }

    std::string_view take(std::size_t count)
    {
        // Compares with the bytes left instead of adding count to m_at, so a huge count cannot
        // wrap around.
        if (m_bytes.size() - m_at < count) {
            m_ok = false;
            m_at = m_bytes.size();
            return {};
        }
        const std::string_view piece = m_bytes.substr(m_at, count);
        m_at += count;
        return piece;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

LevelCodeResult failure(LevelCodeError error, std::string detail)
{
    LevelCodeResult result;
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

// The checks a level read from text passes, and what only a code can hold
// wrong: a coin kind or direction the level text cannot write, a hint step
// off the board.
bool acceptable(const _Level_Data_& level, std::string& reason)
{
    if (!DataLevel::isLevelDataPlayable(level, &reason)) {
        return false;
    }
    for (const _Coin_Data_& coin : level.coins) {
        if (coin.type != 0 && coin.type != kForceTurnKind) {
            reason = "coin kind " + std::to_string(coin.type) + " is neither ordinary (0) nor force-turn (2)";
            return false;
        }
        // Zero would leave the coin with no line at all, and a bit above the lowest eight, such as
        // 0x100, names no direction.
        if (coin.direction == 0 || (coin.direction & ~kAllDirections) != 0) {
            reason = "direction bits " + std::to_string(coin.direction) + " are not one to eight directions";
            return false;
        }
    }
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (const GridData_& cell : level.cells) {
        cells.insert({cell.x, cell.y});
    }
    for (const GridData_& step : level.hints) {
        // The value is an index into the coins: with 3 coins, 0 to 2 pass. The sign is tested
        // before the cast to an unsigned type.
        if (step.value < 0 || static_cast<std::size_t>(step.value) >= level.coins.size()) {
            reason = "a hint step moves coin " + std::to_string(step.value) + ", which the level does not have";
            return false;
        }
        if (cells.count({step.x, step.y}) == 0) {
            reason = "a hint step goes to (" + std::to_string(step.x) + ", " + std::to_string(step.y)
                     + "), which is no cell";
            return false;
        }
    }
    return true;
}

} // namespace

// None yields nullptr, so a caller must test for it before using the key as text. The return after
// the switch catches a value outside the listed ones.
const char* LevelCodeResult::messageKeyOf(LevelCodeError error)
{
    switch (error) {
    case LevelCodeError::None:
        return nullptr;
    case LevelCodeError::Malformed:
        return "LEVEL_CODE_MALFORMED";
    case LevelCodeError::Checksum:
        return "LEVEL_CODE_CHECKSUM";
    case LevelCodeError::UnknownVersion:
        return "LEVEL_CODE_VERSION";
    case LevelCodeError::OverLimits:
        return "LEVEL_CODE_TOO_BIG";
    case LevelCodeError::Refused:
        return "LEVEL_CODE_REFUSED";
    }
    return "LEVEL_CODE_MALFORMED";
}

// Does not judge the level; that is left to decode, which may refuse the code made here.
std::string LevelCode::encode(const _Level_Data_& level)
{
    const std::uint32_t columns = gridCount(level.size.width);
    const std::uint32_t rows = gridCount(level.size.height);
    // A level that fails these tests is written as a list of coordinates, which keeps its cell
    // order. The limits also keep columns * rows small enough for the bitmap below.
    const bool bitmap =
        columns <= BoardLimits::kMaxColumns && rows <= BoardLimits::kMaxRows && inReadingOrder(level, columns, rows);
    // One coin with a nonzero aux value makes all coins carry both fields, since the flag holds
    // for the whole record. Otherwise they are left out, saving at least two bytes a coin.
    bool aux = false;
    for (const _Coin_Data_& coin : level.coins) {
        aux = aux || coin.auxX != 0 || coin.auxY != 0;
    }

    std::string record;
    putVarint(record, level.id);
    putVarint(record, level.type);
    putVarint(record, columns);
    putVarint(record, rows);
    putVarint(record, (bitmap ? kCellsAsBitmap : 0) | (aux ? kCoinsCarryAux : 0));
    if (bitmap) {
        // Rounds up to whole bytes: a 5 x 5 board has 25 bits and takes 4 bytes.
        std::string bits((columns * rows + 7) / 8, '\0');
        for (const GridData_& cell : level.cells) {
            const std::uint32_t place =
                static_cast<std::uint32_t>(cell.y) * columns + static_cast<std::uint32_t>(cell.x);
            // Lowest bit first: with 4 columns, cell (2, 2) is place 10, which is bit 2 of byte 1.
            // decode counts the same way.
            bits[place / 8] = static_cast<char>(static_cast<unsigned char>(bits[place / 8]) | (1u << (place % 8)));
        }
        record += bits;
    } else {
        putVarint(record, static_cast<std::uint32_t>(level.cells.size()));
        for (const GridData_& cell : level.cells) {
            putSigned(record, cell.x);
            putSigned(record, cell.y);
        }
    }
    putVarint(record, static_cast<std::uint32_t>(level.coins.size()));
    for (const _Coin_Data_& coin : level.coins) {
        putVarint(record, coin.type);
        putVarint(record, coin.direction);
        putVarint(record, coin.gridX);
        putVarint(record, coin.gridY);
        if (aux) {
            putVarint(record, coin.auxX);
            putVarint(record, coin.auxY);
        }
    }
    putVarint(record, static_cast<std::uint32_t>(level.hints.size()));
    for (const GridData_& step : level.hints) {
        putSigned(record, step.value);
        putSigned(record, step.x);
        putSigned(record, step.y);
    }
    return seal(record);
}

std::string LevelCode::seal(std::string_view record)
{
    // The version character is checksummed with the record: a code whose
    // version was mistyped into another known one does not pass.
    std::string bytes(1, kVersion);
    bytes += record;
    const std::uint32_t crc = crc32(bytes);
    // The highest byte goes first, matching how decode shifts the stored checksum together.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((crc >> shift) & 0xff);
    }
    // base64url without padding: safe in an address, a file name and a chat message.
    std::string text = pe::Base64::encode(std::string_view(bytes).substr(1));
    while (!text.empty() && text.back() == '=') {
        text.pop_back();
    }
    for (char& c : text) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    // The version stays outside the base64 text, so decode can tell an unknown version before it
    // unpacks anything.
    return kVersion + text;
}

LevelCodeResult LevelCode::decode(std::string_view code)
{
    constexpr std::string_view kSpaces = " \t\r\n";
    const std::size_t first = code.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return failure(LevelCodeError::Malformed, "the code is empty");
    }
    code = code.substr(first, code.find_last_not_of(kSpaces) - first + 1);
    // Measured after trimming, so pasted spaces do not count, and before the text is copied.
    if (code.size() > kMaxCodeLength) {
        return failure(LevelCodeError::Malformed,
                       "the code is longer than " + std::to_string(kMaxCodeLength) + " characters");
    }
    std::string text;
    text.reserve(code.size() + 3);
    // These characters are checked before the version, so a stray one reports Malformed even in a
    // code of an unknown version.
    for (const char c : code.substr(1)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!plain && c != '-' && c != '_') {
            return failure(LevelCodeError::Malformed, "the code holds a character that no code has");
        }
        text += c == '-' ? '+' : c == '_' ? '/' : c;
    }
    if (code.front() != kVersion) {
        const char c = code.front();
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!plain) {
            return failure(LevelCodeError::Malformed, "the code holds a character that no code has");
        }
        return failure(LevelCodeError::UnknownVersion, std::string("version \"") + c + "\" is not known to this game");
    }
    // Restores the padding seal removed: 10 letters get two signs to make 12.
    while (text.size() % 4 != 0) {
        text += '=';
    }
    std::string bytes;
    // The size test also protects the subtractions of kChecksumBytes below from wrapping around.
    if (!pe::Base64::decode(text, bytes) || bytes.size() < kChecksumBytes) {
        return failure(LevelCodeError::Malformed, "the code is cut short");
    }
    // The last letter of a code carries a few bits beyond the bytes; a code
    // that differs there was mistyped as surely as one whose checksum fails.
    std::string canonical = pe::Base64::encode(bytes);
    while (!canonical.empty() && canonical.back() == '=') {
        canonical.pop_back();
    }
    // Compares just as many letters as canonical has, because text carries its padding again and
    // canonical does not.
    if (text.compare(0, canonical.size(), canonical) != 0) {
        return failure(LevelCodeError::Checksum, "the code's last letter is not the one its record ends with");
    }
    // Rebuilds the bytes seal ran its checksum over: the version character, then the record
    // without the four checksum bytes.
    std::string record(1, kVersion);
    record.append(bytes, 0, bytes.size() - kChecksumBytes);
    std::uint32_t stored = 0;
    for (std::size_t i = bytes.size() - kChecksumBytes; i < bytes.size(); ++i) {
        stored = (stored << 8) | static_cast<unsigned char>(bytes[i]);
    }
    if (crc32(record) != stored) {
        return failure(LevelCodeError::Checksum, "the checksum does not match");
    }

    Reader in(std::string_view(record).substr(1));
    _Level_Data_ level;
    level.id = in.varint();
    level.type = in.varint();
    const std::uint32_t columns = in.varint();
    const std::uint32_t rows = in.varint();
    const std::uint32_t flags = in.varint();
    if (!in.ok()) {
        return failure(LevelCodeError::Malformed, "the record is cut short");
    }
    // Must come before columns * rows is formed: 65536 x 65536 would wrap to 0 in 32 bits. It also
    // bounds the loop over the bitmap.
    if (columns > BoardLimits::kMaxColumns || rows > BoardLimits::kMaxRows) {
        return failure(LevelCodeError::OverLimits,
                       "a board of " + std::to_string(columns) + " x " + std::to_string(rows) + " is larger than "
                           + std::to_string(BoardLimits::kMaxColumns) + " x " + std::to_string(BoardLimits::kMaxRows));
    }
    if ((flags & ~kKnownFlags) != 0) {
        return failure(LevelCodeError::Malformed, "the record has flags no code has");
    }
    level.size = pe::Size(static_cast<float>(columns), static_cast<float>(rows));
    if ((flags & kCellsAsBitmap) != 0) {
        const std::string_view bits = in.take((columns * rows + 7) / 8);
        // ok() is tested before bits is indexed, since a failed take returns an empty view.
        for (std::uint32_t place = 0; in.ok() && place < columns * rows; ++place) {
            if ((static_cast<unsigned char>(bits[place / 8]) >> (place % 8) & 1u) != 0) {
                level.cells.push_back(GridData_{static_cast<std::int32_t>(place % columns),
                                                static_cast<std::int32_t>(place / columns), 0});
            }
        }
    } else {
        // Each entry takes at least one byte per value, so a count beyond what
        // is left stops at the end instead of reserving for it.
        const std::uint32_t count = in.varint();
        for (std::uint32_t i = 0; in.ok() && i < count; ++i) {
            GridData_ cell;
            cell.x = in.signedValue();
            cell.y = in.signedValue();
            level.cells.push_back(cell);
        }
    }
    const std::uint32_t coinCount = in.varint();
    for (std::uint32_t i = 0; in.ok() && i < coinCount; ++i) {
        _Coin_Data_ coin;
        coin.type = in.varint();
        coin.direction = in.varint();
        coin.gridX = in.varint();
        coin.gridY = in.varint();
        // Without the flag the record has no aux bytes, and reading them would consume the fields
        // of the next coin.
        if ((flags & kCoinsCarryAux) != 0) {
            coin.auxX = in.varint();
            coin.auxY = in.varint();
        }
        level.coins.push_back(coin);
    }
    const std::uint32_t hintCount = in.varint();
    for (std::uint32_t i = 0; in.ok() && i < hintCount; ++i) {
        GridData_ step;
        step.value = in.signedValue();
        step.x = in.signedValue();
        step.y = in.signedValue();
        level.hints.push_back(step);
    }
    // One check covers the cells, coins and hints: a failed read ends its loop, and later loops do
    // not start.
    if (!in.ok()) {
        return failure(LevelCodeError::Malformed, "the record is cut short");
    }
    if (!in.atEnd()) {
        return failure(LevelCodeError::Malformed, "the record has bytes after its end");
    }
    // Runs last because hint steps are checked against the finished lists of coins and cells.
    if (std::string reason; !acceptable(level, reason)) {
        return failure(LevelCodeError::Refused, "the level is refused: " + reason);
    }
    LevelCodeResult result;
    result.level = std::move(level);
    return result;
}

} // namespace levels
