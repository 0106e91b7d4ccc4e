/*
 * Packs a level or a proof answer into a flat byte string and unpacks it again. Each read function
 * mirrors its write function field by field, so the order of the put calls is the format, and a
 * change on one side needs the same change on the other. Reader remembers a failure, which lets
 * the read functions run through a row of fixed fields unchecked and test once, before a list is
 * sized or a result is returned.
 */
#include "game/editor/ProofWire.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Appends the low `bytes` bytes of value, lowest first: 0x0102 in 4 bytes becomes 02 01 00 00.
void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Reads little-endian fields off the front of the bytes; once one does not
// fit every later read fails too.
class Reader {
public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}

    // A failed read leaves both value and position as they were.
    bool take(std::uint64_t& value, int bytes)
    {
        // m_at never passes the size, so the subtraction cannot wrap below zero.
        if (!m_good || m_bytes.size() - m_at < static_cast<std::size_t>(bytes))
            return m_good = false;
        value = 0;
        // The cast to unsigned char matters where char is signed: 0xff would otherwise widen to
        // all ones and overwrite the higher bytes.
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
        return true;
    }
    bool int32(std::int32_t& value)
    {
        std::uint64_t raw = 0;
        if (!take(raw, 4))
            return false;
        // Narrowing to 32 bits first brings a negative number back: 0xffffffff becomes -1.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return true;
    }
    bool uint32(std::uint32_t& value)
    {
        std::uint64_t raw = 0;
        if (!take(raw, 4))
            return false;
        value = static_cast<std::uint32_t>(raw);
        return true;
    }
    bool real(float& value)
    {
        std::uint32_t raw = 0;
        if (!uint32(raw))
            return false;
        std::memcpy(&value, &raw, sizeof value);
        return true;
    }
    bool good() const { return m_good; }
    // Zero after a failure too, so zero alone does not prove that everything was read; callers
    // need good() or a successful take as well.
    std::size_t left() const { return m_good ? m_bytes.size() - m_at : 0; }
    // Does not look at m_good: read() calls it only after takeGrid has reported success.
    std::string rest()
    {
        std::string tail = m_bytes.substr(m_at);
        m_at = m_bytes.size();
        return tail;
    }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
    bool m_good = true;
};

constexpr int kSteps = 12; // bytes of one step or cell: x, y, value
constexpr int kCoin = 24;  // bytes of one coin: six fields

void putReal(std::string& out, float value)
{
    std::uint32_t raw = 0;
    static_assert(sizeof raw == sizeof value);
    std::memcpy(&raw, &value, sizeof raw);
    put(out, raw, 4);
}

void putGrid(std::string& out, const std::vector<GridData_>& list)
{
    put(out, list.size(), 4);
    for (const GridData_& item : list) {
        put(out, static_cast<std::uint32_t>(item.x), 4);
        put(out, static_cast<std::uint32_t>(item.y), 4);
        put(out, static_cast<std::uint32_t>(item.value), 4);
    }
}

bool takeGrid(Reader& in, std::vector<GridData_>& list)
{
    std::uint64_t count = 0;
    // The count is held against the bytes present before resize, so a false count cannot ask for a
    // huge list. With 30 bytes left, 30 / 12 allows at most 2 items.
    if (!in.take(count, 4) || count > in.left() / kSteps)
        return false;
    list.resize(static_cast<std::size_t>(count));
    for (GridData_& item : list) {
        in.int32(item.x);
        in.int32(item.y);
        in.int32(item.value);
    }
    return in.good();
}

} // namespace

std::string ProofWire::writeLevel(const _Level_Data_& level)
{
    std::string out;
    put(out, level.id, 4);
    put(out, level.type, 4);
    putReal(out, level.size.width);
    putReal(out, level.size.height);
    putGrid(out, level.cells);
    put(out, level.coins.size(), 4);
    for (const _Coin_Data_& coin : level.coins) {
        // The same six fields in the same order as in readLevel; kCoin is their total size.
        for (std::uint32_t field : {coin.type, coin.direction, coin.auxX, coin.auxY, coin.gridX, coin.gridY})
            put(out, field, 4);
    }
    putGrid(out, level.hints);
    return out;
}

std::optional<_Level_Data_> ProofWire::readLevel(const std::string& bytes)
{
    Reader in(bytes);
    _Level_Data_ level;
    in.uint32(level.id);
    in.uint32(level.type);
    in.real(level.size.width);
    in.real(level.size.height);
    // A header field that did not fit shows up here, because the count read inside takeGrid then
    // fails as well.
    if (!takeGrid(in, level.cells))
        return std::nullopt;
    std::uint64_t coins = 0;
    if (!in.take(coins, 4) || coins > in.left() / kCoin)
        return std::nullopt;
    level.coins.resize(static_cast<std::size_t>(coins));
    for (_Coin_Data_& coin : level.coins) {
        for (std::uint32_t* field : {&coin.type, &coin.direction, &coin.auxX, &coin.auxY, &coin.gridX, &coin.gridY})
            in.uint32(*field);
    }
    // The hints end the format, so bytes left over mean this is not a level. takeGrid has to come
    // first: it rules out the failed state, in which left() is also 0.
    if (!takeGrid(in, level.hints) || in.left() != 0)
        return std::nullopt;
    return level;
}

std::string ProofWire::write(const ProofAnswer& answer)
{
    std::string out;
    std::uint64_t difficulty = 0;
    static_assert(sizeof difficulty == sizeof answer.difficulty);
    // Copied as raw bits, so the value comes back exactly, without rounding through text.
    std::memcpy(&difficulty, &answer.difficulty, sizeof difficulty);
    put(out, static_cast<std::uint32_t>(answer.verdict), 4);
    put(out, static_cast<std::uint32_t>(answer.fewest), 4);
    put(out, static_cast<std::uint32_t>(answer.optimalEnds), 4);
    put(out, static_cast<std::uint32_t>(answer.forceTurnCoins), 4);
    put(out, static_cast<std::uint32_t>(answer.inertForceTurnCoins), 4);
    put(out, difficulty, 8);
    put(out, answer.exact ? 1 : 0, 1);
    put(out, answer.positions, 8);
    putGrid(out, answer.steps);
    // The text has no length of its own and runs to the end of the bytes, so a new field must go
    // before it.
    out += answer.error;
    return out;
}

std::optional<ProofAnswer> ProofWire::read(const std::string& bytes)
{
    Reader in(bytes);
    ProofAnswer answer;
    std::uint64_t verdict = 0, difficulty = 0, exact = 0, positions = 0;
    in.take(verdict, 4);
    in.int32(answer.fewest);
    in.int32(answer.optimalEnds);
    in.int32(answer.forceTurnCoins);
    in.int32(answer.inertForceTurnCoins);
    in.take(difficulty, 8);
    in.take(exact, 1);
    // One test covers all the fixed fields, since a failure in an earlier one makes the read of
    // positions fail too. The verdict test holds only while Stopped has the highest value in its
    // enum.
    if (!in.take(positions, 8) || verdict > static_cast<std::uint64_t>(ProofAnswer::Verdict::Stopped) || exact > 1
        || !takeGrid(in, answer.steps))
        return std::nullopt;
    answer.verdict = static_cast<ProofAnswer::Verdict>(verdict);
    std::memcpy(&answer.difficulty, &difficulty, sizeof difficulty);
    answer.exact = exact == 1;
    answer.positions = static_cast<std::size_t>(positions);
    answer.error = in.rest();
    return answer;
}
