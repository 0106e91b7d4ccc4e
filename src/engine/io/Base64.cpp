/*
 * Converts between raw bytes and Base64 text. Encoding packs three bytes into a 24-bit group and
 * writes it as four 6-bit alphabet indexes; decoding reverses this through a 256-entry table built
 * at compile time from the same alphabet. Negative table entries mark characters that carry no
 * bits, so one lookup both classifies and converts.
 */
#include "engine/io/Base64.h"

#include <array>
#include <cstdint>

namespace pe {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kSpace = -2;
constexpr std::int8_t kPad = -3;

constexpr std::array<std::int8_t, 256> makeDecodeTable()
{
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) {
        entry = kInvalid;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    for (unsigned char space : {' ', '\t', '\n', '\r', '\f', '\v'}) {
        table[space] = kSpace;
    }
    table['='] = kPad;
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

} // namespace

std::string Base64::encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16
                                    | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8
                                    | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += kAlphabet[group >> 6 & 63];
        out += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left gives two characters and "==", two bytes give three and "=": "M" becomes
    // "TQ==" and "Ma" becomes "TWE=".
    if (rest > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Skips whitespace, so wrapped text decodes, and accepts a last group without its padding. The
// text must not view into out, which is cleared first; on false, out may hold the bytes decoded so
// far.
bool Base64::decode(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;
    bool padded = false;
    for (const char c : text) {
        const std::int8_t code = kDecode[static_cast<unsigned char>(c)];
        if (code == kSpace) {
            continue;
        }
        if (code == kPad) {
            // Padding may only complete a group that holds two or three characters.
            if (!padded && count < 2) {
                return false;
            }
            padded = true;
            continue;
        }
        // After padding, only more padding or whitespace may follow.
        if (code == kInvalid || padded) {
            return false;
        }
        group = group << 6 | static_cast<std::uint32_t>(code);
        if (++count == 4) {
            out += static_cast<char>(group >> 16 & 0xff);
            out += static_cast<char>(group >> 8 & 0xff);
            out += static_cast<char>(group & 0xff);
            group = 0;
            count = 0;
        }
    }
    // A single character carries 6 bits, too few for a byte.
    if (count == 1) {
        return false;
    }
    // Two characters hold 12 bits and three hold 18, so the low 4 or 2 bits are dropped: "TWE"
    // gives group 79236, and 79236 >> 10 is 77, the letter M.
    if (count == 2) {
        out += static_cast<char>(group >> 4 & 0xff);
    } else if (count == 3) {
        out += static_cast<char>(group >> 10 & 0xff);
        out += static_cast<char>(group >> 2 & 0xff);
    }
    return true;
}

} // namespace pe
